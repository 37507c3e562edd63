#pragma once

#include <QString>

class QIODevice;

// The lines of a text file given to the programs to import (a return's text import, the client
// import): UTF-8, or 8-bit text in the Windows code page, as the mapper writes its output.
enum class ImportLineEncoding { CodePage, Utf8 };

// Decides once how the file's lines are read, from where it stands to its end (IsUtf8Text), and
// steps over a UTF-8 mark there.
ImportLineEncoding BeginImportLines(QIODevice& file);

// One line of the file, in the encoding that BeginImportLines decided: CR LF or LF ends it (the
// CRs before the LF are dropped) and the last line needs no end. False at the end of the file.
bool ReadImportLine(QIODevice& file, QString& line, ImportLineEncoding encoding);

#pragma once

#include <QString>

class QIODevice;

// The lines of a text file given to the programs to import (a return's text import, the client
// import), read as TTextDecoder reads a file: UTF-8, 8-bit text in the Windows code page (as the
// mapper writes its output when the code page holds it), or lines of both.

// Steps over a UTF-8 mark where the file stands (at its start).
void BeginImportLines(QIODevice& file);

// One line of the file: CR LF or LF ends it (the CRs before the LF are dropped) and the last line
// needs no end. False at the end of the file.
bool ReadImportLine(QIODevice& file, QString& line);

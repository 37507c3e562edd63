#pragma once

#include <QString>
#include <QStringList>

class Field;
class QIODevice;
class TTextFileWriter;
class Table;

// The comma text of one output line: values joined by commas, a value holding a blank, a
// control character, a comma or a double quote in double quotes (inner ones doubled), a line of
// one empty value written as two double quotes. Each line ends with CR LF, in a text file of the
// program (TTextFileWriter).
QString ExportLine(const QStringList& values);
// Writes the line; a failed write goes through the user-error path ("Disk may be full"), as does
// one of what the writer held at the end (FinishExportFile).
void WriteExportLine(TTextFileWriter& out, const QStringList& values);
void FinishExportFile(TTextFileWriter& out);

// A field's value as an export writes it: text as stored, whole numbers in decimal, a flag as
// "X" or empty, float and currency in their shortest decimal form with ".", dates as
// "MM/DD/YYYY".
QString ExportValueText(const Field& field);

// Writes one line per row of the table, from its first row in its order, with the named fields
// in order; with header, a first line of the field names. Returns the number of rows written.
int ExportClients(QIODevice& out, Table& clients, const QStringList& fields, bool header);

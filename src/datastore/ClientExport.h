#pragma once

#include <QString>
#include <QStringList>

class Field;
class QIODevice;
class Table;

// The comma text of one output line: values joined by commas, a value holding a blank, a
// control character, a comma or a double quote in double quotes (inner ones doubled), a line of
// one empty value written as two double quotes; each line ends with CR LF.
QByteArray ExportLineBytes(const QStringList& values);
// Writes the line; a failed write goes through the user-error path ("Disk may be full").
void WriteExportLine(QIODevice& out, const QStringList& values);

// A field's value as an export writes it: text as stored, whole numbers in decimal, a flag as
// "X" or empty, float and currency in their shortest decimal form with ".", dates as
// "MM/DD/YYYY".
QString ExportValueText(const Field& field);

// Writes one line per row of the table, from its first row in its order, with the named fields
// in order; with header, a first line of the field names. Returns the number of rows written.
int ExportClients(QIODevice& out, Table& clients, const QStringList& fields, bool header);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One record of the ASCII import file: the fields of one layout in layout order, separated by
// commas, each line ended by CR LF (the last one too), no header line.

inline constexpr char ImportLineEnd[] = "\r\n";

// A value holding a character of code 0-32, a double quote or a comma goes in double quotes,
// each inner double quote doubled; any other value, an empty one too, stays as it is.
QString QuoteImportValue(const QString& value);
// The line of a record, without its line end.
QString WriteImportRecord(const QStringList& values);
// The line alone as a text file of the program holds it (TextFileBytes), with its line end.
QByteArray ImportRecordBytes(const QStringList& values);

// Splits a line (without its line end) with the readers' splitter: quotes dropped, a doubled
// quote inside a quoted field read as one, every field trimmed. False when the line does not
// give exactly the layout's number of fields; fields then holds what it gave.
bool ReadImportRecord(const QString& line, int layout, QStringList& fields);
// The same for a reader of a whole file: a wrong count on line 1 means the file is not one of
// this layout (EBadImportFile), on a later line a bad record (EBadImportData, "Bad schema").
void SplitImportLine(const QString& line, int lineNumber, int layout, const QString& filePath,
                     QStringList& fields);

// What the readers accept of a TIN type field: upper-cased, "SSN", "EIN" or "N/A"; false for
// anything else.
bool ReadImportTinType(const QString& value, QString& tinType);
// A TIN read from the file is empty or nine digits; anything else is refused with its line.
bool IsImportTin(const QString& value);
// What the client import takes of a type of employer: empty, or a value whose first letter in
// upper case is one of A H M Q R X (Regular 944, "F", is set in the client editor only).
bool IsImportEmployerType(const QString& value);
// A TIN type read by ReadImportTinType and the TIN of the same line go together: "N/A" with an
// empty TIN, "SSN" and "EIN" with nine digits.
bool IsImportTinPair(const QString& tinType, const QString& tin);

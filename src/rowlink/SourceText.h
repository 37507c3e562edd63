#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// A line of the user's delimited source file as the mapper reads it. The Delimiter choice: its
// value is what a mapping file stores (-1 when none is chosen).
enum class SourceDelimiter { None = -1, Tab = 0, Comma = 1, Pipe = 2 };

// The character that splits a line; a tab when none is chosen.
QChar DelimiterChar(SourceDelimiter delimiter);
// "Tab", "Comma" or "Pipe"; empty for None.
QString DelimiterName(SourceDelimiter delimiter);
// The choice of a stored value; None for anything outside -1..2.
SourceDelimiter DelimiterOfValue(int value);

// The Header choice: Read keeps the file's first line as record 1, Skip drops it.
enum class HeaderMode { Read = 0, Skip = 1 };

// The longest source line the mapper takes, and the highest source field number a mapping can
// hold (a mapping file keeps three digits).
constexpr int MaxSourceLineLength = 65535;
constexpr int MaxSourceField = 999;

// Splits a line into trimmed field values: the delimiter outside double quotes ends a field,
// double quotes are dropped, and a doubled double quote inside a quoted field stands for one
// (as the main program's reader takes it). Non-breaking spaces become blanks. An empty line
// gives no fields; n delimiters give n + 1 fields.
void SplitDelimitedLine(const QString& line, SourceDelimiter delimiter, QStringList& fields);
QStringList SplitDelimitedLine(const QString& line, SourceDelimiter delimiter);

// The choice for a first line: counts its tabs, commas and pipes. All three zero, or tabs equal
// to commas and more than pipes, keep the current choice; pipes win ties with either.
SourceDelimiter DetectDelimiter(const QString& firstLine, SourceDelimiter current);

// A record's values as one line again after an edit, so that splitting gives them back: for
// Comma as comma text (a value with a blank, control character, comma or double quote in double
// quotes, inner ones doubled); else joined by tabs (Tab or None) or "|", a value holding the
// delimiter or a double quote in double quotes.
QString JoinSourceLine(const QStringList& values, SourceDelimiter delimiter);

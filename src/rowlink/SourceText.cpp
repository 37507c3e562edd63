/*
 * Splits and rebuilds lines of the delimited source file, and converts the Delimiter choice to its
 * character, its name and its stored value. SplitDelimitedLine walks a line with a single
 * in-quotes flag. JoinSourceLine quotes values so that splitting gives them back, and
 * DetectDelimiter picks a choice from the counts in a first line.
 */
#include "SourceText.h"

#include "core/TextFields.h"
#include "importfile/ImportRecord.h"

QChar DelimiterChar(SourceDelimiter delimiter)
{
    switch (delimiter) {
    case SourceDelimiter::Comma:
        return QLatin1Char(',');
    case SourceDelimiter::Pipe:
        return QLatin1Char('|');
    // None, and any value outside the enum, falls to a tab.
    default:
        return QLatin1Char('\t');
    }
}

QString DelimiterName(SourceDelimiter delimiter)
{
    switch (delimiter) {
    case SourceDelimiter::Tab:
        return QStringLiteral("Tab");
    case SourceDelimiter::Comma:
        return QStringLiteral("Comma");
    case SourceDelimiter::Pipe:
        return QStringLiteral("Pipe");
    default:
        return QString();
    }
}

SourceDelimiter DelimiterOfValue(int value)
{
    // 1 gives Comma; -1 or 3 give None.
    return value >= 0 && value <= 2 ? SourceDelimiter(value) : SourceDelimiter::None;
}

void SplitDelimitedLine(const QString& line, SourceDelimiter delimiter, QStringList& fields)
{
    // Cleared first so that a reused list holds only this line's fields.
    fields.clear();
    if (line.isEmpty())
        return;
    QString text = line;
    // Non-breaking spaces are replaced in a copy, so the caller's line is unchanged.
    ReplaceNbsp(text);
    const QChar split = DelimiterChar(delimiter);
    const QChar quote = QLatin1Char('"');
    bool inQuotes = false;
    QString field;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == split) {
            if (inQuotes) {
                field += ch;
            } else {
                fields << TrimText(field);
                field.clear();
            }
        } else if (ch == quote) {
            // What the comma text doubles comes back as one quote.
            if (inQuotes && i + 1 < text.size() && text.at(i + 1) == quote) {
                field += ch;
                ++i;
            } else {
                // A quote that is not doubled inside a quoted field only flips the flag and is
                // dropped, even in the middle of a field: with Comma, a"b,c gives the one field
                // ab,c.
                inQuotes = !inQuotes;
            }
        } else {
            field += ch;
        }
    }
    // The last field is added after the loop, so "a,b," gives three fields, the last one empty.
    fields << TrimText(field);
}

QStringList SplitDelimitedLine(const QString& line, SourceDelimiter delimiter)
{
    QStringList fields;
    SplitDelimitedLine(line, delimiter, fields);
    return fields;
}

SourceDelimiter DetectDelimiter(const QString& firstLine, SourceDelimiter current)
{
    const qsizetype pipes = firstLine.count(QLatin1Char('|'));
    const qsizetype commas = firstLine.count(QLatin1Char(','));
    const qsizetype tabs = firstLine.count(QLatin1Char('\t'));
    // With no delimiter character at all, the current choice stays.
    if (pipes == 0 && commas == 0 && tabs == 0)
        return current;
    if (tabs > commas && tabs > pipes)
        return SourceDelimiter::Tab;
    if (commas > tabs && commas > pipes)
        return SourceDelimiter::Comma;
    // Pipes win any tie they are part of: "a,b|c" has one comma and one pipe and gives Pipe;
    // "a,b\tc" has one comma, one tab and no pipe, so every test fails and the current choice
    // stays.
    if (pipes >= tabs && pipes >= commas)
        return SourceDelimiter::Pipe;
    return current;
}

QString JoinSourceLine(const QStringList& values, SourceDelimiter delimiter)
{
    switch (delimiter) {
    case SourceDelimiter::Comma:
        // Comma uses the import's own comma text writer, which quotes more cases than the branch
        // below.
        return WriteImportRecord(values);
    default: {
        // A value holding the delimiter or a double quote is quoted, so that it splits back.
        const QChar split = DelimiterChar(delimiter);
        QStringList quoted;
        quoted.reserve(values.size());
        for (QString value : values) {
            // With Pipe, the value a|"b" becomes "a|""b""", which the splitter reads back as
            // a|"b".
            if (value.contains(split) || value.contains(QLatin1Char('"')))
                value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                        QLatin1Char('"');
            quoted << value;
        }
        return quoted.join(split);
    }
    }
}

/*
 * Writes and reads single records of the comma-separated import file. Values are quoted only where
 * needed and joined by commas. A line that is read is split and checked against its layout's field
 * count from ImportSchemaTable, and the whole-file form throws instead of returning false. The
 * small checks at the end test TIN types, TINs and employer types the way the readers accept them.
 */
#include "ImportRecord.h"

#include "ImportSchemaTable.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TextFileWriter.h"

#include <QRegularExpression>

namespace {

bool needsQuotes(const QString& value)
{
    // Code 32 and below covers blank, tab, CR and LF, so a value holding any of them is quoted.
    for (QChar ch : value)
        if (ch.unicode() <= 32 || ch == QLatin1Char('"') || ch == QLatin1Char(','))
            return true;
    return false;
}

} // namespace

QString QuoteImportValue(const QString& value)
{
    if (!needsQuotes(value))
        return value;
    QString quoted = value;
    // Example: say "hi" becomes "say ""hi""" once it is wrapped.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString WriteImportRecord(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& value : values)
        quoted << QuoteImportValue(value);
    return quoted.join(QLatin1Char(','));
}

QByteArray ImportRecordBytes(const QStringList& values)
{
    return TextFileBytes(WriteImportRecord(values)) + ImportLineEnd;
}

bool ReadImportRecord(const QString& line, int layout, QStringList& fields)
{
    SplitCSV(line, fields);
    // An unknown layout counts 0 fields, so no line matches it.
    return ImportFieldCount(layout) > 0 && fields.size() == ImportFieldCount(layout);
}

void SplitImportLine(const QString& line, int lineNumber, int layout, const QString& filePath,
                     QStringList& fields)
{
    if (ReadImportRecord(line, layout, fields))
        return;
    if (lineNumber <= 1)
        throw EBadImportFile(FormatText(LoadStr(1010), {filePath, ImportReaderName(layout)}));
    throw EBadImportData(
        FormatText(LoadStr(1011), {filePath, LoadStr(1022), QString::number(lineNumber)}));
}

bool ReadImportTinType(const QString& value, QString& tinType)
{
    // The value is trimmed and upper-cased first, so " ssn " is stored as "SSN"; on false, tinType
    // is left untouched.
    const QString upper = value.trimmed().toUpper();
    if (upper != QLatin1String("SSN") && upper != QLatin1String("EIN") &&
        upper != QLatin1String("N/A"))
        return false;
    tinType = upper;
    return true;
}

bool IsImportTin(const QString& value)
{
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    return value.isEmpty() || nineDigits.match(value).hasMatch();
}

bool IsImportEmployerType(const QString& value)
{
    // Only the first character is tested, so "Regular" passes as R.
    return value.isEmpty() || QStringLiteral("AHMQRX").contains(value.at(0).toUpper());
}

bool IsImportTinPair(const QString& tinType, const QString& tin)
{
    // Example: ("SSN", "") fails, since only "N/A" may go with an empty TIN.
    return IsImportTin(tin) && (tinType == QLatin1String("N/A")) == tin.isEmpty();
}

/*
 * Turns return-table fields into comma-separated text and reads backups back. ReturnFileValue
 * formats one field for the export, print-and-mail or backup kind, and CsvLine quotes and joins a
 * record's values. WriteReturnFile drives both over the table, adding a header line, filtering
 * voids and honouring a cancel callback. BackupColumns decides which stored fields a backup
 * carries and in what order. TReturnBackupReader::load reads and checks a whole backup before
 * restore appends anything; restore undoes the TIN scrambling, the "X" booleans and the MM/dd/yyyy
 * dates that the writer produced.
 */
#include "ReturnFiles.h"

#include "FormDescriptor.h"
#include "ReturnRules.h"
#include "core/AnsiCodePage.h"
#include "core/Money.h"
#include "core/TextDecoder.h"
#include "core/TextFields.h"
#include "core/TextFileWriter.h"
#include "db/Field.h"
#include "db/Table.h"

#include <QIODevice>
#include <cmath>

namespace {

QString usDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Shortest general form of an amount: "1250", "1234.5", "-0.0125".
QString generalAmount(const Money& amount)
{
    // Trailing zeros are stripped only after a decimal point, so a plain text of "1250.00" goes to
    // "1250." and then "1250", while "1250" keeps its zero.
    QString text = amount.toPlainText();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A negative amount whose digits are all zero, "-0.00", would end as "-0", so it is written as
    // "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString generalFloat(double value)
{
    // Fifteen significant digits in 'g' form: 0.1 gives "0.1", and very large or very small values
    // switch to exponent notation.
    return QString::number(value, 'g', 15);
}

bool needsQuotes(const QString& value)
{
    // Code points up to 0x20 cover the blank and every C0 control, CR and LF included, so a
    // multi-line value is quoted rather than splitting its record.
    for (const QChar ch : value)
        if (ch.unicode() <= 0x20 || ch.unicode() == 0x7F || ch == QLatin1Char(',') ||
            ch == QLatin1Char('"'))
            return true;
    return false;
}

} // namespace

bool IsScrambledColumn(const QString& name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("TIN") || upper == QLatin1String("TINTYPE") ||
           upper == QLatin1String("SSN") || upper == QLatin1String("INSTIN");
}

QString CsvQuoted(const QString& value)
{
    if (!needsQuotes(value))
        return value;
    // Example: a"b becomes "a""b", and Smith, John is quoted whole because of its comma.
    return QLatin1Char('"') + QString(value).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString CsvLine(const QStringList& values)
{
    // A single empty value would give an empty line, which load drops when it trails the file; the
    // two quotes keep the record.
    if (values.size() == 1 && values.constFirst().isEmpty())
        return QStringLiteral("\"\"");
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& value : values)
        quoted << CsvQuoted(value);
    return quoted.join(QLatin1Char(','));
}

QString ReturnFileValue(Field& field, TReturnFileKind kind, bool suppressZero)
{
    const bool empty = field.isNull();
    switch (field.type()) {
    case FieldType::Text: {
        QString text = field.asString();
        if (kind == TReturnFileKind::PrintAndMail)
            return TrimText(text).toUpper();
        if (kind == TReturnFileKind::Backup) {
            // Scrambled columns pass through the ANSI code page and the one-byte key untrimmed,
            // and restore reverses this with UnscrambleText. Other backup text has its
            // non-breaking spaces replaced and is trimmed.
            if (IsScrambledColumn(field.name()))
                return fromAnsi(ScrambleText(toAnsi(text), BackupScrambleKey));
            ReplaceNbsp(text);
            return TrimText(text);
        }
        return text;
    }
    case FieldType::Integer:
    case FieldType::SmallInt:
        // A null integer is written as 0, so a restore gives it back as 0, not null.
        return empty ? QStringLiteral("0") : QString::number(field.asInteger());
    case FieldType::Boolean:
        // Restore reads only "X" as true, so anything else comes back false.
        return field.asBool() ? QStringLiteral("X") : QString();
    case FieldType::Float:
        return empty ? QStringLiteral("0.00") : generalFloat(field.asFloat());
    case FieldType::Currency: {
        if (empty)
            return QStringLiteral("0.00");
        const Money amount = field.asMoney();
        if (kind != TReturnFileKind::PrintAndMail)
            return generalAmount(amount);
        // Only print-and-mail uses the display text, and suppressZero leaves a zero amount empty.
        // A null amount is still "0.00" there, because the null test comes first.
        return amount.isZero() && suppressZero ? QString() : amount.toDisplayText();
    }
    case FieldType::Date:
        return empty ? QString() : usDate(field.asDate());
    case FieldType::DateTime:
        // Only the date of a date-time is written, so restore brings the value back at midnight.
        return empty ? QString() : usDate(field.asDateTime().date());
    case FieldType::AutoInc:
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    // Auto-increment, memo and blob fields come out as "?".
    return QStringLiteral("?");
}

TReturnFileCounts WriteReturnFile(Table& table, QIODevice& out, const TReturnFileOptions& options)
{
    TReturnFileCounts counts;
    std::vector<Field*> fields;
    for (const QString& name : options.fields)
        fields.push_back(&table.fieldByName(name));
    // The print-and-mail service reads the code page only.
    TTextFileWriter writer(out, options.kind == TReturnFileKind::PrintAndMail
                                    ? TTextFileWriter::Encoding::CodePage
                                    : TTextFileWriter::Encoding::Chosen);
    // A failed line and a failed finish raise the same error, and the counts gathered so far are
    // lost with it.
    const auto refused = [] {
        throw EQyError(QStringLiteral("Unable to write record. Disk may be full"));
    };
    const auto write = [&writer, &refused](const QStringList& values) {
        if (!writer.writeLine(CsvLine(values)))
            refused();
    };
    // A backup always gets a header of upper-cased field names, without filer or client columns,
    // whatever header says. The other kinds write a header only when asked.
    if (options.kind == TReturnFileKind::Backup) {
        QStringList names;
        for (const QString& name : options.fields)
            names << name.toUpper();
        write(names);
    } else if (options.header) {
        QStringList names = options.filerHeader + options.fields;
        if (options.kind == TReturnFileKind::Export)
            names << QStringLiteral("ClientID");
        write(names);
    }
    Field& voidField = table.fieldByName(QStringLiteral("Void"));
    for (table.first(); !table.eof(); table.next()) {
        // step is asked before each record, with the lines written so far, so a cancel stops
        // before the record at hand. finish still runs on what was written.
        if (options.step && !options.step(counts.exported)) {
            counts.cancelled = true;
            break;
        }
        // A backup keeps the void returns too, so that a restore gives back every return.
        const bool includeVoid = options.kind == TReturnFileKind::Backup ||
                                 (options.kind == TReturnFileKind::Export && options.includeVoids);
        if (voidField.asBool() && !includeVoid) {
            ++counts.excluded;
            continue;
        }
        ++counts.exported;
        // filerValues lead every record, whatever the kind; when left empty, they add no column.
        QStringList values = options.filerValues;
        for (Field* field : fields)
            values << ReturnFileValue(*field, options.kind, options.suppressZero);
        if (options.kind == TReturnFileKind::Export)
            values << options.clientId;
        write(values);
    }
    if (!writer.finish())
        refused();
    return counts;
}

QStringList BackupColumns(Table& table, const std::vector<TBackupPlace>& places)
{
    QStringList columns;
    for (int i = 0; i < table.fieldCount(); ++i) {
        Field& field = table.field(i);
        if (!field.isCalculated() && field.type() != FieldType::AutoInc)
            columns << field.name();
    }
    for (const TBackupPlace& place : places) {
        // A place's fields are taken out first. A field the list lacks, or one named twice, throws
        // before anything of that place is inserted.
        for (const QString& field : place.fields)
            if (!columns.removeOne(field))
                throw EQyError(QStringLiteral("The backup has no column ") + field);
        qsizetype at = 0;
        // An empty after puts the fields first. Since the place's own fields were removed above,
        // naming one of them as after throws.
        if (!place.after.isEmpty()) {
            at = columns.indexOf(place.after) + 1;
            if (at == 0)
                throw EQyError(QStringLiteral("The backup has no column ") + place.after);
        }
        // Example: columns A, B, C, D and a place moving D after A leave A, B, C with at = 1,
        // giving A, D, B, C. The fields keep their listed order.
        for (const QString& field : place.fields)
            columns.insert(at++, field);
    }
    return columns;
}

QStringList BackupColumns(Table& table, const TFormDescriptor& form)
{
    QStringList columns =
        BackupColumns(table, form.files ? form.files->backupPlaces : std::vector<TBackupPlace>());
    // Last columns go to the end in their listed order; a name that is not among the columns is
    // skipped without error.
    if (form.files)
        for (const QString& field : form.files->backupLast)
            if (columns.removeOne(field))
                columns << field;
    return columns;
}

// --- restore -------------------------------------------------------------------------------

void TReturnBackupReader::load(QIODevice& file, Table& table)
{
    m_columns.clear();
    m_lines.clear();
    QByteArray bytes = file.readAll();
    // A backup saved again by an editor may begin with the UTF-8 mark.
    DropUtf8Mark(bytes);
    // Splitting on LF and then dropping a trailing CR makes LF and CR LF endings read the same.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Only trailing empty lines are dropped; an empty line between records stays and is checked
    // like any other.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // A file holding only a header, or nothing, is refused as empty, with the number of lines
    // found as its line.
    if (lines.size() < 2)
        throw EBackupRestoreRefused(QStringLiteral("File is empty"), lines.size(), true);
    const TOwnFileDecoder decoder(bytes);
    m_columns = SplitCSV(decoder.decode(lines.constFirst()));
    for (const QString& column : m_columns) {
        Field* field = table.findField(column);
        if (!field || field->isCalculated() || field->type() == FieldType::AutoInc)
            throw EBackupRestoreRefused(QStringLiteral("Unknown column ") + column, 1);
    }
    for (int i = 1; i < lines.size(); ++i) {
        QStringList values = SplitCSV(decoder.decode(lines.at(i)));
        if (values.size() < m_columns.size())
            throw EBackupRestoreRefused(QStringLiteral("The line has fewer values than line 1"),
                                        i + 1);
        m_lines.push_back(std::move(values));
    }
}

int TReturnBackupReader::restore(Table& table, const QString& clientId,
                                 const std::function<bool(int restored)>& step) const
{
    std::vector<Field*> fields;
    for (const QString& column : m_columns)
        fields.push_back(&table.fieldByName(column));
    int restored = 0;
    for (const QStringList& values : m_lines) {
        table.append();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Field& field = *fields[i];
            const QString& value = values.at(qsizetype(i));
            switch (field.type()) {
            case FieldType::Text:
                field.setAsString(IsScrambledColumn(m_columns.at(qsizetype(i)))
                                      ? fromAnsi(UnscrambleText(toAnsi(value), BackupScrambleKey))
                                      : value);
                break;
            case FieldType::Integer:
            case FieldType::SmallInt: {
                bool number = false;
                const qint64 whole = value.toLongLong(&number);
                // A value that is not a whole number, the empty one included, is stored as 0.
                field.setAsInteger(number ? whole : 0);
                break;
            }
            case FieldType::Boolean:
                field.setAsBool(value == QLatin1String("X"));
                break;
            case FieldType::Float: {
                bool number = false;
                const double amount = value.toDouble(&number);
                field.setAsFloat(number ? amount : 0);
                break;
            }
            case FieldType::Currency: {
                Money amount;
                // An amount that Money::parse rejects is stored as a default Money.
                field.setAsMoney(Money::parse(value, amount) ? amount : Money());
                break;
            }
            case FieldType::Date:
            case FieldType::DateTime: {
                // Four-digit years are tried first. A two-digit year parses into 1900 to 1999 and
                // moves a century on when below 1950, so "03/15/24" gives 2024 and "07/01/85"
                // gives 1985.
                QDate date = QDate::fromString(value, QStringLiteral("MM/dd/yyyy"));
                if (!date.isValid()) {
                    date = QDate::fromString(value, QStringLiteral("MM/dd/yy"));
                    if (date.isValid() && date.year() < 1950)
                        date = date.addYears(100);
                }
                // Text that fits neither format, the empty text included, clears the field.
                if (!date.isValid())
                    field.clear();
                else if (field.type() == FieldType::Date)
                    field.setAsDate(date);
                else
                    field.setAsDateTime(QDateTime(date, QTime(0, 0)));
                break;
            }
            case FieldType::AutoInc:
            case FieldType::Memo:
            case FieldType::Blob:
                break;
            }
        }
        // Any Id column in the backup is overwritten, so the restored returns belong to the
        // window's client.
        table.fieldByName(QStringLiteral("Id")).setAsString(clientId);
        // Two returns of one table under one id would share a TIN-matching answer.
        if (Field* id = table.findField(QStringLiteral("BulkTinId"));
            id && !id->isNull() && table.holdsValue(QStringLiteral("BulkTinId"), id->value()))
            id->setAsInteger(NewBulkTinId(table));
        // Each return is posted before step runs, so after an EAbort the caller's transaction must
        // drop the returns already written.
        table.post();
        ++restored;
        if (step && !step(restored))
            throw EAbort();
    }
    return restored;
}

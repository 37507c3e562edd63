#include "forms/ReturnTextImport.h"

#include "core/MessageFormat.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FieldKinds.h"
#include "forms/FormDescriptor.h"
#include "importfile/ImportRecord.h"

#include <QDate>
#include <QIODevice>
#include <QRegularExpression>

namespace {

constexpr int BadSchemaText = 1022;
constexpr int UnknownTinTypeText = 1024;
constexpr int TinMismatchText = 1025;
constexpr int UnknownText = 1023;

// The recipient block, positions 1 to 13.
enum Recipient {
    Name1,
    Name2,
    Street,
    Street2,
    City,
    State,
    Zip,
    DeliveryPoint,
    Foreign,
    Street3,
    TinType,
    Tin,
    NameControl,
    RecipientCount
};

void setText(Table& row, const QString& field, const QString& value)
{
    row.fieldByName(field).setAsString(value);
}

bool isWholeNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

QString clientIdOf(const QStringList& fields)
{
    return fields.last().trimmed().toUpper();
}

[[noreturn]] void refuse(const QString& reason, int line)
{
    throw ETextImportRefused(false, reason, line);
}

// What a refusal of a position calls its value.
QString captionOf(const TImportPosition& position)
{
    return position.caption.isEmpty() ? position.field : position.caption;
}

// A count of a line: empty, or a whole number within the position's range.
void checkCount(const TImportPosition& position, const QString& value, int line)
{
    qint64 count = 0;
    if (!value.isEmpty() &&
        (!ReadCount(value, count) || count < position.low || count > position.high))
        refuse(QStringLiteral("%1: \"%2\"").arg(captionOf(position), value), line);
}

} // namespace

bool ReadImportLine(QIODevice& file, QString& line)
{
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = QString::fromLatin1(bytes);
    return true;
}

void CheckImportAmount(const QString& value, const QString& box, int line)
{
    // Twelve digits of cents, the widest payment amount of the IRS file; the SSA's carry eleven.
    static const Money widest = Money::fromCents(999999999999);
    Money amount;
    if (value.isEmpty())
        return;
    if (!Money::parse(value, amount))
        refuse(QStringLiteral("\"%1\" is not an amount for %2").arg(value, box), line);
    if (amount > widest || amount < -widest)
        refuse(QStringLiteral("\"%1\" is larger than the largest amount (%2) for %3")
                   .arg(value, widest.toDisplayText(), box),
               line);
}

void AddImportAmount(Field& target, Money amount, int line)
{
    const std::optional<Money> sum = target.asMoney().checkedPlus(amount);
    if (!sum)
        refuse(QStringLiteral("The sum of %1 is larger than the largest amount").arg(target.name()),
               line);
    target.setAsMoney(*sum);
}

TReturnTextImport::TReturnTextImport(const TFormDescriptor& descriptor) : m_descriptor(descriptor)
{
}

bool TReturnTextImport::parseDate(const QString& text, QDate& date)
{
    const QString value = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (value.size() == 6 && digits.match(value).hasMatch())
        date =
            QDate(2000 + value.mid(4, 2).toInt(), value.left(2).toInt(), value.mid(2, 2).toInt());
    else if (value.size() == 8 && digits.match(value).hasMatch())
        date = QDate(value.mid(4, 4).toInt(), value.left(2).toInt(), value.mid(2, 2).toInt());
    else
        date = QDate::fromString(value, QStringLiteral("M/d/yyyy"));
    return date.isValid();
}

void TReturnTextImport::checkLine(const QStringList& fields, int line) const
{
    const TTextImport& layout = *m_descriptor.textImport;
    if (fields.size() != layout.fieldCount()) {
        if (line == 1)
            throw ETextImportRefused(true, LoadStr(UnknownText), line);
        refuse(LoadStr(BadSchemaText), line);
    }
    // Only the three TIN types are read, in any letter case; a TIN is nine digits, and N/A has
    // none.
    QString type;
    const QString tin = fields.at(Tin);
    if (!ReadImportTinType(fields.at(TinType), type))
        refuse(FormatText(LoadStr(UnknownTinTypeText), {fields.at(TinType)}), line);
    if (!IsImportTin(tin) || (type == QLatin1String("N/A")) != tin.isEmpty())
        refuse(FormatText(LoadStr(TinMismatchText), {fields.at(TinType), tin}), line);

    for (int i = 0; i < int(layout.positions.size()); ++i) {
        const TImportPosition& position = layout.positions[std::size_t(i)];
        const QString value = fields.at(RecipientCount + i);
        int number = 0;
        switch (position.rule) {
        case TImportPosition::Rule::Amount:
            // Checked here, not on writing, so that a bad amount leaves the table untouched.
            CheckImportAmount(value, position.field, line);
            break;
        case TImportPosition::Rule::TaxYear: {
            const QString year = value.isEmpty() ? QString::number(position.high) : value;
            if (!isWholeNumber(year, number))
                refuse(QStringLiteral("Cannot validate tax year: ") + value, line);
            if (number != 0 && (number < position.low || number > position.high))
                refuse(QStringLiteral("Tax year %1 is out of range %2 - %3")
                           .arg(year)
                           .arg(position.low)
                           .arg(position.high),
                       line);
            break;
        }
        case TImportPosition::Rule::Count:
        case TImportPosition::Rule::CountAdded:
            checkCount(position, value, line);
            break;
        case TImportPosition::Rule::Code:
            if (position.grammar && !position.grammar->accepts(value))
                refuse(position.grammar->refusal(value, captionOf(position)), line);
            break;
        case TImportPosition::Rule::Decimal: {
            double decimal = 0;
            if (!ReadDecimal(value, decimal))
                refuse(
                    QStringLiteral("\"%1\" is not a number for %2").arg(value, captionOf(position)),
                    line);
            break;
        }
        case TImportPosition::Rule::Date: {
            QDate date;
            if (!value.isEmpty() && !parseDate(value, date))
                refuse(QStringLiteral("\"%1\" is not a date for %2").arg(value, position.field),
                       line);
            break;
        }
        case TImportPosition::Rule::Ssn:
            if (!IsImportTin(value))
                refuse(QStringLiteral("\"%1\" is not a social security number for %2")
                           .arg(value, position.field),
                       line);
            break;
        default:
            break;
        }
    }

    // A second mark of a group that refuses one, as the line's columns would set them.
    const auto marked = [&](const QString& field) {
        for (int i = 0; i < int(layout.positions.size()); ++i) {
            const TImportPosition& position = layout.positions[std::size_t(i)];
            const QString value = fields.at(RecipientCount + i);
            if ((position.rule == TImportPosition::Rule::Indicator && position.field == field &&
                 value == QLatin1String("X")) ||
                (position.rule == TImportPosition::Rule::Code12 &&
                 ((position.field == field && value == QLatin1String("1")) ||
                  (position.second == field && value == QLatin1String("2")))))
                return true;
        }
        return false;
    };
    for (const TMarkGroup& group : m_descriptor.markGroups)
        if (!group.secondMarkRefused.isEmpty() && MarkCount(group, marked) > 1)
            refuse(group.secondMarkRefused, line);
}

TTextImportScan TReturnTextImport::scan(QIODevice& file, const QString& clientId) const
{
    TTextImportScan scan;
    ForEachImportLine(file, {}, [&](const QStringList& fields, int number) {
        scan.lines = number;
        checkLine(fields, number);
        const QString id = clientIdOf(fields);
        if (!id.isEmpty())
            scan.carriesClientIds = true;
        if (id == clientId.toUpper())
            ++scan.clientLines;
    });
    return scan;
}

TReturnTextImport::Targets TReturnTextImport::targetsIn(Table& table) const
{
    Targets targets;
    for (const TImportPosition& position : m_descriptor.textImport->positions) {
        targets.first.push_back(&table.fieldByName(position.field));
        targets.second.push_back(position.second.isEmpty() ? nullptr
                                                           : &table.fieldByName(position.second));
    }
    return targets;
}

void TReturnTextImport::writeNew(const QStringList& fields, Table& row, const Targets& targets,
                                 const TTextImportOptions& options) const
{
    const auto text = [&](const char* field, int position) {
        setText(row, QString::fromLatin1(field), fields.at(position));
    };
    text("Name1", Name1);
    text("Name2", Name2);
    text("Street", Street);
    text("Street2", Street2);
    text("City", City);
    text("State", State);
    const QString zip = fields.at(Zip);
    if (zip.size() >= 5)
        setText(row, QStringLiteral("Zip"), zip.left(5));
    setText(row, QStringLiteral("ZipExt"), zip.size() >= 9 ? zip.right(4) : QString());
    text("DeliveryPoint", DeliveryPoint);
    row.fieldByName(QStringLiteral("Foreign")).setAsBool(fields.at(Foreign) == QLatin1String("X"));
    text("Street3", Street3);
    QString type;
    ReadImportTinType(fields.at(TinType), type); // checked when the file was scanned
    setText(row, QStringLiteral("TINType"), type);
    text("TIN", Tin);
    text("NameControl", NameControl);
    setText(row, QStringLiteral("Apartment"), QString());
    for (const char* flag : {"CorrectedG", "CorrectedC", "Void", "Printed"})
        row.fieldByName(QString::fromLatin1(flag)).setAsBool(false);
    for (const char* flag : {"Summary", "Mag"})
        row.fieldByName(QString::fromLatin1(flag)).setAsBool(true);

    const std::vector<TImportPosition>& positions = m_descriptor.textImport->positions;
    for (int i = 0; i < int(positions.size()); ++i) {
        const TImportPosition& position = positions[std::size_t(i)];
        const QString value = fields.at(RecipientCount + i);
        Field& target = *targets.first[std::size_t(i)];
        switch (position.rule) {
        case TImportPosition::Rule::Text:
        case TImportPosition::Rule::TaxYear:
        case TImportPosition::Rule::Ssn:
            target.setAsString(value);
            break;
        case TImportPosition::Rule::Indicator:
            target.setAsBool(value == QLatin1String("X"));
            break;
        case TImportPosition::Rule::Cfsp:
            if (options.isCfspState && options.isCfspState(value))
                target.setAsString(value);
            break;
        case TImportPosition::Rule::Count: {
            qint64 count = 0;
            ReadCount(value, count); // checked when the file was scanned; empty is none
            target.setAsInteger(count);
            break;
        }
        case TImportPosition::Rule::Code: {
            const QString code = position.grammar ? position.grammar->normalised(value) : value;
            // A percentage is kept as its number; an empty one is none.
            if (target.type() == FieldType::Integer || target.type() == FieldType::SmallInt)
                target.setAsInteger(code.toInt());
            else
                target.setAsString(code);
            break;
        }
        case TImportPosition::Rule::Decimal: {
            double decimal = 0;
            ReadDecimal(value, decimal); // checked when the file was scanned
            target.setAsFloat(decimal);
            break;
        }
        case TImportPosition::Rule::Code12:
            target.setAsBool(value == QLatin1String("1"));
            targets.second[std::size_t(i)]->setAsBool(value == QLatin1String("2"));
            break;
        case TImportPosition::Rule::Date: {
            QDate date;
            if (value.isEmpty() || !parseDate(value, date))
                target.clear();
            else
                target.setAsDate(date);
            break;
        }
        case TImportPosition::Rule::EveryLine:
        case TImportPosition::Rule::Amount:
        case TImportPosition::Rule::CountAdded:
            break;
        }
    }
}

void TReturnTextImport::addAmounts(const QStringList& fields, Table& row, const Targets& targets,
                                   int line) const
{
    const std::vector<TImportPosition>& positions = m_descriptor.textImport->positions;
    for (int i = 0; i < int(positions.size()); ++i) {
        const TImportPosition& position = positions[std::size_t(i)];
        const QString value = fields.at(RecipientCount + i);
        Field& target = *targets.first[std::size_t(i)];
        if (position.rule == TImportPosition::Rule::EveryLine) {
            target.setAsString(value);
        } else if (position.rule == TImportPosition::Rule::Amount && !value.isEmpty()) {
            Money amount;
            Money::parse(value, amount);
            AddImportAmount(target, amount, line);
        } else if (position.rule == TImportPosition::Rule::CountAdded && !value.isEmpty()) {
            qint64 count = 0;
            ReadCount(value, count); // checked when the file was scanned
            const qint64 sum = target.asInteger() + count;
            if (sum < position.low || sum > position.high)
                refuse(QStringLiteral("%1: the sum %2 is out of range %3 - %4")
                           .arg(captionOf(position))
                           .arg(sum)
                           .arg(position.low)
                           .arg(position.high),
                       line);
            target.setAsInteger(sum);
        }
    }
    if (m_descriptor.textImport->afterLine)
        m_descriptor.textImport->afterLine(row);
}

int TReturnTextImport::import(QIODevice& file, Table& table,
                              const TTextImportOptions& options) const
{
    int taken = 0;
    bool byTin = false;
    const Targets targets = targetsIn(table);
    ForEachImportLine(file, options.progress, [&](const QStringList& fields, int line) {
        if (fields.size() != m_descriptor.textImport->fieldCount())
            return; // the scan refused such a file before
        if (options.filterByClient && clientIdOf(fields) != options.clientId.toUpper())
            return;
        bool found = false;
        const QString tin = fields.at(Tin);
        if (options.rollup && !tin.isEmpty()) {
            if (!byTin) {
                table.setIndexName(QStringLiteral("IX_TIN"));
                byTin = true;
            }
            found = table.findKey({tin});
        }
        if (found) {
            table.edit();
        } else {
            table.append();
            if (options.newReturn)
                options.newReturn(table);
            writeNew(fields, table, targets, options);
        }
        addAmounts(fields, table, targets, line);
        table.post();
        ++taken;
    });
    return taken;
}

/*
 * Imports the returns of one form type from a delimited text file into a table, in two passes.
 * scan runs checkLine over every line first and throws ETextImportRefused with the line number at
 * the first fault, so a bad file writes nothing. import then appends a new return per line, or
 * edits the return a merging line finds. Each line starts with the recipient block in the shape
 * the descriptor gives (m_front), then one column per import position, and its last field is the
 * client id. writeNew fills the recipient block and fixed flags of a new return, and writeColumns
 * writes the positions, adding amounts to what an edited return already holds.
 */
#include "forms/ReturnTextImport.h"
#include "forms/CodeGrammar.h"
#include "forms/FieldKinds.h"

#include "core/MessageFormat.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "importfile/ImportRecord.h"

#include <QDate>
#include <QIODevice>
#include <algorithm>

namespace {

// Ids of texts in the string table, read with LoadStr when a line is refused.
constexpr int BadSchemaText = 1022;
constexpr int UnknownTinTypeText = 1024;
constexpr int TinMismatchText = 1025;
constexpr int UnknownText = 1023;

using Front = TReturnTextImport::FrontColumn;

// The recipient block of a type's lines, in the shape the type's layout gives it.
std::vector<Front> frontColumnsOf(TRecipientShape shape)
{
    using How = Front::How;
    // The full block in column order, thirteen columns; the entries without a How take the default
    // one.
    std::vector<Front> front = {
        {QStringLiteral("Name1")},
        {QStringLiteral("Name2")},
        {QStringLiteral("Street")},
        {QStringLiteral("Street2")},
        {QStringLiteral("City")},
        {QStringLiteral("State")},
        {QStringLiteral("Zip"), How::Zip},
        {QStringLiteral("DeliveryPoint")},
        {QStringLiteral("Foreign"), How::Flag},
        {QStringLiteral("Street3")},
        {QStringLiteral("TINType"), How::TinType},
        {QStringLiteral("TIN")},
        {QStringLiteral("NameControl")},
    };
    // Each name looked up is in the list above, so the iterator is a real column and never end().
    const auto at = [&](const char* field) {
        return std::find_if(front.begin(), front.end(),
                            [&](const Front& c) { return c.field == QLatin1String(field); });
    };
    // With the apartment the block has fourteen columns, Apartment sitting between Street3 and
    // TINType.
    if (shape == TRecipientShape::WithApartment)
        front.insert(at("TINType"), {QStringLiteral("Apartment")});
    // The narrow block drops two columns, leaving eleven, so every position column starts two
    // places earlier.
    if (shape == TRecipientShape::Narrow) {
        front.erase(at("Street2"));
        front.erase(at("DeliveryPoint"));
    }
    return front;
}

// The index of the named column in the block, or -1 where this shape has no such column.
int columnOf(const std::vector<Front>& front, const char* field)
{
    for (std::size_t i = 0; i < front.size(); ++i)
        if (front[i].field == QLatin1String(field))
            return int(i);
    return -1;
}

void setText(Table& row, const QString& field, const QString& value)
{
    row.fieldByName(field).setAsString(value);
}

// toInt sets ok false on any text that is not a whole number, so "20a4" is refused while "2024"
// gives 2024.
bool isWholeNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The client id is the line's last field, compared trimmed and upper-cased, so " abc " matches
// client "ABC".
QString clientIdOf(const QStringList& fields)
{
    return fields.last().trimmed().toUpper();
}

// Every refusal here passes false as the first argument; only a first line of the wrong width in
// checkLine passes true.
[[noreturn]] void refuse(const QString& reason, int line)
{
    throw ETextImportRefused(false, reason, line);
}

// A date column as the file writes it, rewritten and read; no date for an empty column.
QDate importedDate(const QString& value)
{
    // An empty column gives an invalid QDate, which the callers treat as no date.
    return value.isEmpty() ? QDate() : ReadImportDate(NormaliseImportDate(value));
}

// A blank column clears the field unless the position keeps the start date, in which case the date
// a new return started with stays.
void writeDate(Field& target, const TImportPosition& position, const QString& value)
{
    const QDate date = importedDate(value);
    if (!IsNoDate(date))
        target.setAsDate(date);
    else if (!position.date.import.blankKeepsStart)
        target.clear();
}

// What a refusal of a position calls its value.
QString captionOf(const TImportPosition& position)
{
    // Falls back to the field name where the position gives no caption.
    return position.caption.isEmpty() ? position.field : position.caption;
}

// A count of a line: empty, or a whole number within the position's range.
void checkCount(const TImportPosition& position, const QString& value, int line)
{
    // An empty count passes; with low 1 and high 99, "150" is refused as caption: "150", and so is
    // any text ReadCount cannot read.
    qint64 count = 0;
    if (!value.isEmpty() &&
        (!ReadCount(value, count) || count < position.low || count > position.high))
        refuse(QStringLiteral("%1: \"%2\"").arg(captionOf(position), value), line);
}

} // namespace

// Refuses an unreadable amount or one beyond 9,999,999,999.99 either way; an empty column passes
// as no amount.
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

// Adds a line's amount to what the field holds, as a merged return gathers several lines;
// checkedPlus gives no value where the sum overflows, and that refuses the line.
void AddImportAmount(Field& target, Money amount, int line)
{
    const std::optional<Money> sum = target.asMoney().checkedPlus(amount);
    if (!sum)
        refuse(QStringLiteral("The sum of %1 is larger than the largest amount").arg(target.name()),
               line);
    target.setAsMoney(*sum);
}

// The block is built once from the type's recipient shape, and the TIN type and TIN columns are
// found in it; every shape keeps both, so neither index is -1.
TReturnTextImport::TReturnTextImport(const TFormDescriptor& descriptor, const TRuleContext& context)
    : m_descriptor(descriptor), m_context(context),
      m_front(frontColumnsOf(descriptor.recipientShape)),
      m_tinTypeColumn(columnOf(m_front, "TINType")), m_tinColumn(columnOf(m_front, "TIN"))
{
}

// An empty date passes unless required; a filled one is rewritten by NormaliseImportDate, read,
// and checked against the position's earliest and latest days in the tax year.
void TReturnTextImport::checkDate(const TImportPosition& position, const QString& value,
                                  int line) const
{
    const TDateFacts::Import& rules = position.date.import;
    if (value.isEmpty()) {
        if (rules.required)
            refuse(QStringLiteral("A date is required for %1").arg(position.field), line);
        return;
    }
    const QString rewritten = NormaliseImportDate(value);
    const QDate date = ReadImportDate(rewritten);
    // A date that cannot be read is refused with the position's own text where it has one, given
    // the rewritten date.
    if (!date.isValid())
        refuse(rules.badText.isEmpty()
                   ? QStringLiteral("\"%1\" is not a date for %2").arg(rewritten, position.field)
                   : FormatText(rules.badText, {rewritten}),
               line);
    const int year = TaxYearNumber();
    const std::optional<TYearDay>& earliest = position.date.earliest;
    const std::optional<TYearDay>& latest = position.date.latest;
    // The range test with outsideText comes first, so its wording wins over the record message
    // below when both apply.
    if (!rules.outsideText.isEmpty() &&
        ((earliest && date < earliest->in(year)) || (latest && date > latest->in(year))))
        refuse(FormatText(rules.outsideText, {rewritten, QString::number(year)}), line);
    if (rules.latestChecked && latest && date > latest->in(year))
        throw ETextImportRefused::plain(
            QStringLiteral("Date %1 on record %2 exceeds maximum %3")
                .arg(rewritten, QString::number(line),
                     latest->in(year).toString(QStringLiteral("MM/dd/yyyy"))),
            line);
}

// The checks run in a fixed order and the first that fails refuses the line: width, TIN type and
// TIN, each position by its rule, the type's line check, mark groups, then ordered limits.
void TReturnTextImport::checkLine(const QStringList& fields, int line) const
{
    const TTextImport& layout = *m_descriptor.textImport;
    // The width is checked first because every column index below relies on it; a first line of
    // the wrong width is refused as a file of unknown layout, and any later one as a bad schema.
    if (fields.size() != layout.fieldCount()) {
        if (line == 1)
            throw ETextImportRefused(true, LoadStr(UnknownText), line);
        refuse(LoadStr(BadSchemaText), line);
    }
    // Only the three TIN types are read, in any letter case; a TIN is nine digits, and N/A has
    // none.
    QString type;
    const QString typeText = fields.at(m_tinTypeColumn);
    const QString tin = fields.at(m_tinColumn);
    if (!ReadImportTinType(typeText, type))
        refuse(FormatText(LoadStr(UnknownTinTypeText), {typeText}), line);
    if (!IsImportTinPair(type, tin))
        refuse(FormatText(LoadStr(TinMismatchText), {typeText, tin}), line);

    // Position i reads column front + i; with the narrow block of eleven columns, position 0 is
    // column 11.
    const int front = int(m_front.size());
    for (int i = 0; i < int(layout.positions.size()); ++i) {
        const TImportPosition& position = layout.positions[std::size_t(i)];
        const QString value = fields.at(front + i);
        int number = 0;
        switch (position.rule) {
        // Both amount rules get the same check, since both parse the column with Money when
        // written.
        case TImportPosition::Rule::Amount:
        case TImportPosition::Rule::AmountSet:
            // Checked here, not on writing, so that a bad amount leaves the table untouched.
            CheckImportAmount(value, position.field, line);
            break;
        case TImportPosition::Rule::TaxYear: {
            // An empty tax year reads as the position's high, so it passes; with low 2019 and high
            // 2023, "2030" is refused and "0" passes.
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
            // A code with a needed text is refused with that text when blank; otherwise the
            // grammar judges the value, empty included.
            if (!position.needed.isEmpty() && value.trimmed().isEmpty())
                refuse(position.needed, line);
            if (position.grammar && !position.grammar->accepts(value))
                refuse(position.codeRefusal.isEmpty()
                           ? position.grammar->refusal(value, captionOf(position))
                           : position.codeRefusal.arg(value),
                       line);
            break;
        case TImportPosition::Rule::Decimal: {
            double decimal = 0;
            if (!ReadDecimal(value, decimal))
                refuse(
                    QStringLiteral("\"%1\" is not a number for %2").arg(value, captionOf(position)),
                    line);
            break;
        }
        case TImportPosition::Rule::Date:
            checkDate(position, value, line);
            break;
        // The column must read as a TIN for this rule, whatever the line's TIN type.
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

    // The type's own check of the line, over its columns by field.
    if (layout.lineRefusal) {
        // The type's check looks columns up by field name; a field that is no position reads as an
        // empty string.
        const QString refusal = layout.lineRefusal([&](const QString& field) {
            for (int i = 0; i < int(layout.positions.size()); ++i)
                if (layout.positions[std::size_t(i)].field == field)
                    return fields.at(front + i);
            return QString();
        });
        if (!refusal.isEmpty())
            refuse(refusal, line);
    }

    // A second mark of a group that refuses one, as the line's columns would set them.
    const auto marked = [&](const QString& field) {
        for (int i = 0; i < int(layout.positions.size()); ++i) {
            const TImportPosition& position = layout.positions[std::size_t(i)];
            const QString value = fields.at(front + i);
            if ((position.rule == TImportPosition::Rule::Indicator && position.field == field &&
                 value == QLatin1String("X")) ||
                (position.rule == TImportPosition::Rule::Code12 &&
                 ((position.field == field && value == QLatin1String("1")) ||
                  (position.second == field && value == QLatin1String("2")))))
                return true;
        }
        return false;
    };
    // Only groups with a refusal text are checked, and one mark is allowed; two or more refuse the
    // line.
    for (const TMarkGroup& group : m_descriptor.markGroups)
        if (!group.secondMarkRefused.isEmpty() && MarkCount(group, marked) > 1)
            refuse(group.secondMarkRefused, line);
    checkLimits(fields, line);
}

// Builds each side of an ordered limit from the line's columns and refuses the line with the first
// limit that fails.
void TReturnTextImport::checkLimits(const QStringList& fields, int line) const
{
    using Rule = TImportPosition::Rule;
    const std::vector<TImportPosition>& positions = m_descriptor.textImport->positions;
    const int front = int(m_front.size());
    // A side's value as the line would write it: a blank date is the day a new return starts
    // with where the column keeps it.
    const auto valueOf = [&](const QString& field) {
        TLimitOperand operand;
        // The loop does not stop at a match, so where a field has two positions the last one gives
        // the operand.
        for (int i = 0; i < int(positions.size()); ++i) {
            const TImportPosition& position = positions[std::size_t(i)];
            if (position.field != field)
                continue;
            const QString value = fields.at(front + i);
            operand.text = value;
            switch (position.rule) {
            // A date that cannot be read, or a blank one without a start date, keeps only its text
            // and the kind the operand was built with.
            case Rule::Date: {
                QDate date;
                if (!value.isEmpty()) {
                    operand.text = NormaliseImportDate(value);
                    date = ReadImportDate(operand.text);
                } else if (position.date.import.blankKeepsStart) {
                    // A blank date the column keeps is compared as the day a new return starts
                    // with in the context's tax year, the value the row will be saved with.
                    date = StartDate(position.date, std::nullopt, m_context.taxYear);
                    operand.text = DateText(date, QStringLiteral("MM/dd/yyyy"));
                }
                if (!IsNoDate(date)) {
                    operand.kind = TLimitOperand::Kind::Date;
                    operand.date = date;
                }
                break;
            }
            case Rule::Decimal:
            case Rule::Count:
            case Rule::CountAdded:
                // Counts and decimals are compared as numbers, and amounts as their double value,
                // so a limit can set an amount against another amount.
                if (ReadDecimal(value, operand.number))
                    operand.kind = TLimitOperand::Kind::Number;
                break;
            case Rule::Amount:
            case Rule::AmountSet: {
                Money amount;
                if (Money::parse(value, amount)) {
                    operand.kind = TLimitOperand::Kind::Amount;
                    operand.number = amount.toDouble();
                }
                break;
            }
            default:
                break;
            }
        }
        return operand;
    };
    for (const TOrderedLimit& limit : m_descriptor.limits) {
        const QString refusal = LineLimitRefusal(limit, valueOf, m_context);
        if (!refusal.isEmpty())
            refuse(refusal, line);
    }
}

// Reads the whole file, checking each line and throwing at the first bad one; lines holds the last
// line number seen.
TTextImportScan TReturnTextImport::scan(QIODevice& file, const QString& clientId) const
{
    TTextImportScan scan;
    ForEachImportLine(file, {}, [&](const QStringList& fields, int number) {
        scan.lines = number;
        checkLine(fields, number);
        // Any non-empty client id marks the file as carrying ids; clientLines counts the lines
        // whose id matches clientId in any letter case.
        const QString id = clientIdOf(fields);
        if (!id.isEmpty())
            scan.carriesClientIds = true;
        if (id == clientId.toUpper())
            ++scan.clientLines;
    });
    return scan;
}

// Looks up the target fields once per import, one per position, with a second field only where the
// position names one; a null second is never written, since only Code12 uses it.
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

// Writes the recipient block and the fixed state of a return the line creates; an edited return
// keeps its own.
void TReturnTextImport::writeNew(const QStringList& fields, Table& row,
                                 const TTextImportOptions&) const
{
    using How = FrontColumn::How;
    for (std::size_t i = 0; i < m_front.size(); ++i) {
        const FrontColumn& column = m_front[i];
        const QString& value = fields.at(qsizetype(i));
        switch (column.how) {
        case How::Text:
            setText(row, column.field, value);
            break;
        case How::Zip:
            // "123456789" gives Zip "12345" and ZipExt "6789"; a column of five to eight
            // characters clears ZipExt, and one shorter than five leaves Zip as it was.
            if (value.size() >= 5)
                setText(row, QStringLiteral("Zip"), value.left(5));
            setText(row, QStringLiteral("ZipExt"), value.size() >= 9 ? value.right(4) : QString());
            break;
        case How::Flag:
            row.fieldByName(column.field).setAsBool(value == QLatin1String("X"));
            break;
        case How::TinType: {
            QString type;
            ReadImportTinType(value, type); // checked when the file was scanned
            setText(row, column.field, type);
            break;
        }
        }
    }
    // A block without the apartment number leaves none.
    if (columnOf(m_front, "Apartment") < 0)
        if (Field* apartment = row.findField(QStringLiteral("Apartment")))
            apartment->setAsString(QString());
    // Literal names, which the cursor knows again without a look-up.
    for (const QString& flag : {QStringLiteral("CorrectedG"), QStringLiteral("CorrectedC"),
                                QStringLiteral("Void"), QStringLiteral("Printed")})
        row.fieldByName(flag).setAsBool(false);
    // A new return from a file starts summarised on the transmittal and filed electronically.
    for (const QString& flag : {QStringLiteral("Summary"), QStringLiteral("Mag")})
        row.fieldByName(flag).setAsBool(true);
    // The type's fixed values are written last, so they win over anything above that names the
    // same field.
    for (const TFieldValue& fixed : m_descriptor.textImport->fixedValues)
        WriteFixedValue(row.fieldByName(fixed.field), fixed.value);
}

// Writes the position columns of a line into the current row, new or edited, then runs the type's
// after-line step.
void TReturnTextImport::writeColumns(const QStringList& fields, Table& row, const Targets& targets,
                                     const TTextImportOptions& options, int line,
                                     bool newReturn) const
{
    using Rule = TImportPosition::Rule;
    const std::vector<TImportPosition>& positions = m_descriptor.textImport->positions;
    const int front = int(m_front.size());
    for (int i = 0; i < int(positions.size()); ++i) {
        const TImportPosition& position = positions[std::size_t(i)];
        const QString value = fields.at(front + i);
        Field& target = *targets.first[std::size_t(i)];
        // Amounts reach every return a line is written into; the other columns a new one, or
        // every one where the type says so.
        const bool amount = position.rule == Rule::Amount || position.rule == Rule::AmountSet ||
                            position.rule == Rule::CountAdded;
        // An edited return takes only amount and added-count columns, EveryLine columns and those
        // flagged everyLine; anything else would overwrite the first line's values with a later
        // line's.
        if (!amount && position.rule != Rule::EveryLine && !newReturn && !position.everyLine)
            continue;
        // A whenNotBlank position leaves the field as it was when its column is blank.
        if (position.whenNotBlank && value.trimmed().isEmpty())
            continue;
        switch (position.rule) {
        case Rule::Text:
        case Rule::TaxYear:
        case Rule::Ssn:
        case Rule::EveryLine:
            target.setAsString(value);
            break;
        case Rule::Indicator:
            target.setAsBool(value == QLatin1String("X"));
            break;
        case Rule::Cfsp:
            // A Cfsp value is written only when the options give a test that accepts it; otherwise
            // the field keeps what it held.
            if (options.isCfspState && options.isCfspState(value))
                target.setAsString(value);
            break;
        case Rule::Count: {
            // Whether the line makes a new return shows only now, so an empty count that such
            // a return needs is refused here; the caller's transaction keeps nothing of the file.
            if (position.neededWhenNew && newReturn && value.isEmpty())
                refuse(QStringLiteral("A number is required for %1").arg(captionOf(position)),
                       line);
            // ReadCount is expected to leave count at 0 for an empty column, so the field is
            // written as 0.
            qint64 count = 0;
            ReadCount(value, count); // checked when the file was scanned; empty is none
            target.setAsInteger(count);
            break;
        }
        case Rule::Code: {
            // The grammar's normalised form is stored; an integer field takes its number through
            // toInt, so an empty code becomes 0.
            const QString code = position.grammar ? position.grammar->normalised(value) : value;
            // A percentage is kept as its number; an empty one is none.
            if (target.type() == FieldType::Integer || target.type() == FieldType::SmallInt)
                target.setAsInteger(code.toInt());
            else
                target.setAsString(code);
            break;
        }
        case Rule::Decimal: {
            double decimal = 0;
            ReadDecimal(value, decimal); // checked when the file was scanned
            target.setAsFloat(decimal);
            break;
        }
        case Rule::CountAdded:
            if (!value.isEmpty()) {
                qint64 count = 0;
                ReadCount(value, count); // checked when the file was scanned
                // Counts add up across the lines merged into one return: 3 held plus "4" gives 7,
                // refused when outside low to high.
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
            break;
        case Rule::Code12:
            // "1" sets the first field and clears the second, "2" the reverse, and any other value
            // clears both.
            target.setAsBool(value == QLatin1String("1"));
            targets.second[std::size_t(i)]->setAsBool(value == QLatin1String("2"));
            break;
        case Rule::Date:
            writeDate(target, position, value);
            break;
        case Rule::Amount:
            if (!value.isEmpty()) {
                Money amount;
                // The parse cannot fail here, since the scan refused an unreadable amount; the sum
                // can still overflow and refuse the line.
                Money::parse(value, amount);
                AddImportAmount(target, amount, line);
            }
            break;
        case Rule::AmountSet:
            if (!value.isEmpty()) {
                Money amount;
                // AmountSet replaces the held amount instead of adding to it, so on an edited
                // return the last line's amount stands.
                Money::parse(value, amount);
                target.setAsMoney(amount);
            }
            break;
        }
    }
    // The type's step runs after every line written, new or merged.
    if (m_descriptor.textImport->afterLine)
        m_descriptor.textImport->afterLine(row);
}

// Writes each line of the file into the table and returns how many were written, new and merged
// alike; lines left out or filtered away are not counted.
int TReturnTextImport::import(QIODevice& file, Table& table,
                              const TTextImportOptions& options) const
{
    using Merge = TTextImport::Merge;
    const TTextImport& layout = *m_descriptor.textImport;
    // The column a merging line is looked up by, and the index that finds it.
    const bool merging = options.rollup && layout.merge != Merge::Never;
    int keyColumn = m_tinColumn;
    QString keyIndex = QStringLiteral("IX_TIN");
    if (layout.merge == Merge::ByKey) {
        // If no position names the merge key, the TIN column stays the key column.
        for (std::size_t i = 0; i < layout.positions.size(); ++i)
            if (layout.positions[i].field == layout.mergeKey)
                keyColumn = int(m_front.size() + i);
        keyIndex = layout.mergeIndex;
    }
    int taken = 0;
    bool onKeyIndex = false;
    const Targets targets = targetsIn(table);
    // New returns draw their TIN-matching ids against the table's, read once.
    const TBulkTinIdBatch bulkTinIds(table);
    ForEachImportLine(file, options.progress, [&](const QStringList& fields, int line) {
        // A line of another width cannot reach here after a scan, which refuses the whole file.
        if (fields.size() != layout.fieldCount())
            return; // the scan refused such a file before
        if (options.filterByClient && clientIdOf(fields) != options.clientId.toUpper())
            return;
        bool found = false;
        const QString key = fields.at(keyColumn);
        // A line with an empty key never merges; the index is switched once, on the first line
        // that needs a look-up.
        if (merging && !key.isEmpty()) {
            if (!onKeyIndex) {
                table.setIndexName(keyIndex);
                onKeyIndex = true;
            }
            found = table.findKey({key});
        }
        // Merging by key leaves a line whose key is already in the table out, reporting its
        // number; a TIN merge edits the found return.
        if (found && layout.merge == Merge::ByKey) {
            if (options.leftOut)
                options.leftOut(line);
            return;
        }
        if (found) {
            table.edit();
        } else {
            // The caller's newReturn step runs before writeNew, so the line's columns override
            // what it sets.
            table.append();
            if (options.newReturn)
                options.newReturn(table);
            writeNew(fields, table, options);
        }
        // Only a new return takes every column; a found one takes what writeColumns lets through
        // for an edit.
        writeColumns(fields, table, targets, options, line, !found);
        table.post();
        ++taken;
    });
    return taken;
}

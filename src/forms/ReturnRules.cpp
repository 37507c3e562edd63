/*
 * Applies a return type's descriptor to a return row. It sets the defaults of a new return, the
 * address and dates that a new return repeats from the previous save, the audit stamp, and the
 * checks a row must pass before it is saved. insertDefaults builds on commonDefaults and
 * startDates and reads a TLastAddress that lastAddressAfter and lastDatesAfter fill from the row
 * just saved. check runs its tests in a fixed order and returns the first refusal. Bulk TIN ids
 * come from one process-wide generator; a TBulkTinIdBatch loads a table's used ids once, so that
 * draws for that table need no look-up each.
 */
#include "ReturnRules.h"

#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FieldKinds.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// A string-table id, passed as the caption of each TIN refusal.
constexpr int TinErrorCaption = 516;

// Field names come as literals, whose characters stay in one place: the cursor knows them again
// without a look-up by name, which matters for the defaults of every line of a large import.
QString textAt(Table& row, const QString& field)
{
    return row.fieldByName(field).asString();
}

bool flagAt(Table& row, const QString& field)
{
    return row.fieldByName(field).asBool();
}

void setTextAt(Table& row, const QString& field, const QString& value)
{
    row.fieldByName(field).setAsString(value);
}

} // namespace

void TReturnRules::commonDefaults(Table& row, const QString& clientId) const
{
    setTextAt(row, QStringLiteral("Id"), clientId);
    setTextAt(row, QStringLiteral("BulkTinResult"), QString());
    // A fresh id is drawn for every new return, checked against the table's current batch or,
    // without one, against the table.
    row.fieldByName(QStringLiteral("BulkTinId")).setAsInteger(NewBulkTinId(row));
    for (const QString& name :
         {QStringLiteral("Void"), QStringLiteral("Printed"), QStringLiteral("Foreign")})
        row.fieldByName(name).setAsBool(false);
    // Summary and Mag start set, while Void, Printed and Foreign start cleared. The descriptor's
    // insert flags and amounts are then cleared to false and zero.
    row.fieldByName(QStringLiteral("Summary")).setAsBool(true);
    row.fieldByName(QStringLiteral("Mag")).setAsBool(true);
    for (const QString& name : m_descriptor.insertFlags)
        row.fieldByName(name).setAsBool(false);
    for (const QString& name : m_descriptor.insertAmounts)
        row.fieldByName(name).setAsMoney(Money());
}

void TReturnRules::insertDefaults(Table& row, const QString& clientId, const TLastAddress& last,
                                  bool repeat, const TRuleContext& context) const
{
    commonDefaults(row, clientId);
    // With repeat on, City, State, Zip, ZipExt and Street3 always take the last values, even empty
    // ones; Street follows only when the type's repeatsStreet says so.
    if (repeat) {
        if (m_descriptor.repeatsStreet && m_descriptor.repeatsStreet(context))
            setTextAt(row, QStringLiteral("Street"), last.street);
        setTextAt(row, QStringLiteral("City"), last.city);
        setTextAt(row, QStringLiteral("State"), last.state);
        setTextAt(row, QStringLiteral("Zip"), last.zip);
        setTextAt(row, QStringLiteral("ZipExt"), last.zipExt);
        setTextAt(row, QStringLiteral("Street3"), last.street3);
    }
    for (const QString& name : {QStringLiteral("CorrectedG"), QStringLiteral("CorrectedC")})
        row.fieldByName(name).setAsBool(false);
    // The last TIN type is repeated only when the descriptor asks for it and it is not blank;
    // otherwise a new return starts as SSN.
    const QString lastType = m_descriptor.repeatsTinType ? last.tinType.trimmed() : QString();
    setTextAt(row, QStringLiteral("TINType"),
              lastType.isEmpty() ? QStringLiteral("SSN") : lastType);
    startDates(row, last);
    // A carried field takes its value only when one was saved. A check box is ticked for any
    // non-empty saved text, which lastDatesAfter stores as "1" or empty. Other fields take the
    // trimmed text unless it is blank.
    for (const TFormField& f : m_descriptor.fields) {
        const auto saved = last.savedValues.constFind(f.field);
        if (!f.carried || saved == last.savedValues.constEnd())
            continue;
        if (f.kind == TFormField::Kind::Check)
            row.fieldByName(f.field).setAsBool(!saved->isEmpty());
        else if (!saved->trimmed().isEmpty())
            row.fieldByName(f.field).setAsString(saved->trimmed());
    }
    // ownDefaults runs last, so it may override any default set above.
    if (m_descriptor.ownDefaults)
        m_descriptor.ownDefaults(row, context);
}

void TReturnRules::startDates(Table& row, const TLastAddress& last) const
{
    for (const TFormField& f : m_descriptor.fields) {
        if (f.kind != TFormField::Kind::Date || f.date.start == TDateFacts::Start::Empty)
            continue;
        const auto saved = last.savedDates.constFind(f.field);
        const QDate start =
            StartDate(f.date, saved == last.savedDates.constEnd() ? std::nullopt
                                                                  : std::optional<QDate>(*saved));
        Field& field = row.fieldByName(f.field);
        if (IsNoDate(start))
            field.clear();
        else
            field.setAsDate(start);
    }
}

TLastAddress TReturnRules::lastDatesAfter(Table& row, TLastAddress last) const
{
    for (const TFormField& f : m_descriptor.fields)
        if (f.kind == TFormField::Kind::Date && f.date.start == TDateFacts::Start::LastSaved) {
            const Field& field = row.fieldByName(f.field);
            // A no-date field is saved as an invalid QDate, which still counts as saved when
            // startDates looks it up.
            last.savedDates[f.field] = IsNoDate(field) ? QDate() : field.asDate();
        }
    for (const TFormField& f : m_descriptor.fields)
        if (f.carried) {
            const Field& field = row.fieldByName(f.field);
            last.savedValues[f.field] = f.kind == TFormField::Kind::Check
                                            ? (field.asBool() ? QStringLiteral("1") : QString())
                                            : field.asString();
        }
    return last;
}

RuleResult TReturnRules::checkRequiredFirst(Table& row) const
{
    for (const TFormField& f : m_descriptor.fields) {
        if (f.requiredFirst.isEmpty())
            continue;
        const Field& field = row.fieldByName(f.field);
        // A date counts as empty by IsNoDate; any other field counts as empty when its text is
        // blank after trimming.
        const bool empty = f.kind == TFormField::Kind::Date ? IsNoDate(field)
                                                            : field.asString().trimmed().isEmpty();
        if (empty)
            return TRefusal{f.requiredFirst, f.field};
        // A required code is checked whole where it is required: a code outside its grammar is
        // refused before the fields after it.
        if (f.grammar)
            if (std::optional<QString> refusal = KindRefusal(f, KindValueText(field)))
                return TRefusal{*refusal, f.field};
    }
    return std::nullopt;
}

TLastAddress TReturnRules::lastAddressAfter(Table& row, TLastAddress last)
{
    // The wage statements keep their employees in fields of their own, without a TIN type or a
    // third street line; their windows remember what a new one repeats by their own rules.
    if (!row.findField(QStringLiteral("TINType")) || !row.findField(QStringLiteral("Street3")))
        return last;
    last.tinType = textAt(row, QStringLiteral("TINType"));
    last.street = textAt(row, QStringLiteral("Street"));
    // A foreign address updates only the TIN type, Street and Street3. A domestic one updates
    // City, State, Zip and ZipExt but keeps the earlier Street3. Everything else stays from the
    // earlier save.
    if (flagAt(row, QStringLiteral("Foreign"))) {
        last.street3 = textAt(row, QStringLiteral("Street3"));
        return last;
    }
    last.city = textAt(row, QStringLiteral("City"));
    last.state = textAt(row, QStringLiteral("State"));
    last.zip = textAt(row, QStringLiteral("Zip"));
    last.zipExt = textAt(row, QStringLiteral("ZipExt"));
    return last;
}

void TReturnRules::stamp(Table& row, const QString& user, const QDateTime& now)
{
    const QString name = user.left(15);
    // Create fields are set only while inserting, so an edit keeps the original creator; every
    // save sets the Update fields.
    if (row.state() == TableState::Insert) {
        row.fieldByName(QStringLiteral("CreateDate")).setAsDateTime(now);
        setTextAt(row, QStringLiteral("CreateUser"), name);
    }
    row.fieldByName(QStringLiteral("UpdateDate")).setAsDateTime(now);
    setTextAt(row, QStringLiteral("UpdateUser"), name);
}

void TReturnRules::normalise(Table& row)
{
    if (!row.findField(QStringLiteral("DeliveryPoint")))
        return;
    // A blank delivery point is left as it is; any other is trimmed and passed to ZeroPadLeft with
    // width 2.
    const QString deliveryPoint = textAt(row, QStringLiteral("DeliveryPoint")).trimmed();
    if (!deliveryPoint.isEmpty())
        setTextAt(row, QStringLiteral("DeliveryPoint"), ZeroPadLeft(2, deliveryPoint));
}

RuleResult TReturnRules::check(Table& row, const TRuleContext& context) const
{
    const bool clientFilesCorrections = context.correctsReturns;
    // For a client that files corrections, a return must be marked CORR(G) or CORR(C) before
    // anything else is checked.
    if (clientFilesCorrections && !flagAt(row, QStringLiteral("CorrectedG")) &&
        !flagAt(row, QStringLiteral("CorrectedC")))
        return TRefusal{LoadStr(1046), QStringLiteral("CorrectedG")};
    if (RuleResult refusal = checkRequiredFirst(row))
        return refusal;

    const QString tin = textAt(row, QStringLiteral("TIN")).trimmed();
    const QString tinType = textAt(row, QStringLiteral("TINType")).trimmed();
    // The TIN and the N/A type must agree: a TIN is required unless the type is N/A, and an N/A
    // type must leave the TIN empty.
    const bool notAvailable = tinType == QLatin1String("N/A");
    if (tin.isEmpty() && !notAvailable)
        return TRefusal{LoadStr(517), QStringLiteral("TIN"), LoadStr(TinErrorCaption)};
    if (!tin.isEmpty() && notAvailable)
        return TRefusal{LoadStr(518), QStringLiteral("TINType"), LoadStr(TinErrorCaption)};
    if (RuleResult refusal = checkTinDigits(row))
        return refusal;
    // The descriptor's required inputs are not checked for a client that files corrections.
    if (!clientFilesCorrections)
        if (RuleResult refusal = checkRequired(row))
            return refusal;
    // Mark groups, ordered limits, field kinds and the type's own rule follow in that order, and
    // the first refusal wins.
    for (const TMarkGroup& group : m_descriptor.markGroups)
        if (RuleResult refusal = CheckMarks(row, group, context))
            return refusal;
    for (const TOrderedLimit& limit : m_descriptor.limits)
        if (RuleResult refusal = CheckLimit(row, limit, context))
            return refusal;
    if (RuleResult refusal = CheckFieldKinds(m_descriptor, row, context))
        return refusal;
    return m_descriptor.ownRule(row, context);
}

RuleResult TReturnRules::checkTinDigits(Table& row)
{
    const QString tin = textAt(row, QStringLiteral("TIN")).trimmed();
    const QString tinType = textAt(row, QStringLiteral("TINType")).trimmed();
    // A short TIN would be printed zero-padded and filed as another taxpayer's number.
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    // Only SSN and EIN are held to nine plain digits: "12-3456789" or an eight-digit TIN is
    // refused, while an empty TIN or another type passes here.
    if (!tin.isEmpty() && (tinType == QLatin1String("SSN") || tinType == QLatin1String("EIN")) &&
        !nineDigits.match(tin).hasMatch())
        return TRefusal{
            QStringLiteral("The Taxpayer ID of an %1 must be nine digits; \"%2\" is not.")
                .arg(tinType, tin),
            QStringLiteral("TIN"), LoadStr(TinErrorCaption)};
    return std::nullopt;
}

RuleResult TReturnRules::checkRequired(Table& row) const
{
    const bool foreign = flagAt(row, QStringLiteral("Foreign"));
    for (const TRequiredInput& required : m_descriptor.required) {
        // Domestic-only inputs are not required on a foreign return.
        if (required.domesticOnly && foreign)
            continue;
        if (row.fieldByName(required.field).asString().trimmed().isEmpty())
            return TRefusal{FormatText(LoadStr(1006), {required.label}), required.field};
    }
    return std::nullopt;
}

QRandomGenerator& ProcessRandom()
{
    // Seeded once, on the first call, from the low 32 bits of the current time in milliseconds;
    // every caller then shares its one sequence.
    static QRandomGenerator generator{quint32(QDateTime::currentMSecsSinceEpoch())};
    return generator;
}

namespace {

// The batch of the innermost run; a draw for another cursor asks its table.
TBulkTinIdBatch* currentBatch = nullptr;

qint64 drawBulkTinId()
{
    // bounded gives 0 to Highest - 1, so ids run from 1 to Highest and 0 is never drawn.
    return qint64(ProcessRandom().bounded(quint32(TBulkTinIdSet::Highest))) + 1;
}

} // namespace

// One bit per id: id n lives in word n / 64 at bit n % 64, so id 130 is bit 2 of word 2. Highest /
// 64 + 1 words cover 0 to Highest.
TBulkTinIdSet::TBulkTinIdSet() : m_words(std::size_t(Highest / 64 + 1), 0) {}

bool TBulkTinIdSet::take(qint64 id)
{
    // An out-of-range id is reported as free but is not recorded.
    if (id < 1 || id > Highest)
        return true;
    quint64& word = m_words[std::size_t(id / 64)];
    const quint64 bit = quint64(1) << (id % 64);
    // Returns false for an id already taken; otherwise records the id and returns true.
    if (word & bit)
        return false;
    word |= bit;
    return true;
}

bool TBulkTinIdSet::taken(qint64 id) const
{
    return id >= 1 && id <= Highest && (m_words[std::size_t(id / 64)] >> (id % 64) & 1) != 0;
}

TBulkTinIdBatch::TBulkTinIdBatch(Table& table) : m_table(table), m_outer(currentBatch)
{
    // A table without the column registers no batch.
    if (!table.findField(QStringLiteral("BulkTinId")))
        return; // its returns draw none
    Query used(table.database(), QStringLiteral("SELECT BulkTinId FROM \"%1\" WHERE BulkTinId "
                                                "IS NOT NULL")
                                     .arg(table.tableName()));
    used.exec();
    // The query leaves null ids out; take absorbs duplicates and out-of-range values.
    while (used.next())
        m_used.take(used.value(0).toLongLong());
    // This batch becomes the innermost one, and m_outer keeps the one before it, so batches must
    // end in the reverse order of their start.
    currentBatch = this;
}

TBulkTinIdBatch::~TBulkTinIdBatch()
{
    currentBatch = m_outer;
}

qint64 NewBulkTinId(Table& table)
{
    // Batches are matched by the Table object's address, innermost first. take both tests and
    // records an id, so the ids drawn within a batch stay unique even before their returns are
    // posted.
    for (TBulkTinIdBatch* batch = currentBatch; batch; batch = batch->m_outer)
        if (&batch->m_table == &table)
            for (;;) {
                const qint64 id = drawBulkTinId();
                if (batch->m_used.take(id))
                    return id;
            }
    // Without a batch for the table, each draw asks the table whether it holds the id, and an id
    // handed out but not yet posted is not remembered.
    for (;;) {
        const qint64 id = drawBulkTinId();
        if (!table.holdsValue(QStringLiteral("BulkTinId"), id))
            return id;
    }
}

/*
 * Fills new returns of a window's table from another return table: one source return copied for a
 * correction, every non-void return of another client, or last year's returns rolled forward. Each
 * path copies through copyByName, which pairs fields by name and skips calculated and
 * auto-increment fields. The window's client id is then stamped, and the correction flags are set
 * or cleared. The two single-return fillers work on the current record of each table and leave
 * posting to the caller. The two bulk copies walk the source from its first record, append and
 * post each return, and report progress to a step callback; a false answer from it throws EAbort
 * after the latest post.
 */
#include "forms/ReturnCorrection.h"

#include "core/Exceptions.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"

namespace {

// Names compare case-insensitively, so "FOREIGN" in a table still matches the literal "Foreign";
// an empty list matches nothing.
bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Copies each stored field of the source that `take` accepts into the target's field of the
// same name, when the target has one.
template <typename Take> void copyByName(Table& source, Table& target, Take take)
{
    for (int i = 0; i < source.fieldCount(); ++i) {
        Field& from = source.field(i);
        // Calculated and auto-increment source fields are never copied, whatever take says, so the
        // target keeps its own counter.
        if (from.isCalculated() || from.type() == FieldType::AutoInc || !take(from))
            continue;
        // A target field that is missing or calculated is passed over silently, so tables of
        // different layouts exchange only the stored names they share.
        if (Field* to = target.findField(from.name()); to && !to->isCalculated())
            to->assign(from);
    }
}

// A return brought in from last year or from another client is an original of this client
// that was never printed: no print loop skips it and no file reports it as a correction.
void startAsNewOriginal(Table& target)
{
    // Each flag is cleared only when the table has it, so a type without a Corrected field is
    // still handled.
    for (const char* name : {"Printed", "CorrectedG", "CorrectedC", "Corrected"})
        if (Field* flag = target.findField(QLatin1String(name)))
            flag->setAsBool(false);
}

// Exactly one of CorrectedG and CorrectedC ends up true. Unlike the helpers above, this looks its
// fields up with fieldByName rather than findField, so it expects the target to have Id,
// CorrectedG and CorrectedC.
void finish(Table& target, const QString& clientId, bool correctedG)
{
    target.fieldByName(QStringLiteral("Id")).setAsString(clientId);
    target.fieldByName(QStringLiteral("CorrectedG")).setAsBool(correctedG);
    target.fieldByName(QStringLiteral("CorrectedC")).setAsBool(!correctedG);
}

} // namespace

void FillIdentifyingReturn(Table& source, Table& target, const QString& clientId)
{
    // Text and Date are matched by type, so a DateTime stamp is left out. Foreign is the one field
    // taken by name; every other flag and amount keeps the target's insert default.
    copyByName(source, target, [](const Field& from) {
        return from.type() == FieldType::Text || from.type() == FieldType::Date ||
               isOneOf(from.name(), {"Foreign"});
    });
    finish(target, clientId, true);
}

void CopyOriginalForCorrection(Table& source, Table& target, const QString& clientId,
                               bool correctedG)
{
    // A copied bulk TIN id would name two returns of the table in a TIN-matching response.
    copyByName(source, target, [](const Field& from) {
        // Every other name is copied whatever its type, amounts and other flags included; the
        // listed ones keep what the target already holds, such as the BulkTinId drawn at insert.
        return !isOneOf(from.name(), {"Counter", "CorrectedG", "CorrectedC", "Printed", "Summary",
                                      "Mag", "BulkTinId"});
    });
    finish(target, clientId, correctedG);
}

int CopyClientReturns(Table& source, Table& target, const QString& clientId,
                      const std::function<bool(int copied)>& step)
{
    int copied = 0;
    // Walks the source from its first record and leaves it at its end, or at the return where step
    // stopped the copy.
    for (source.first(); !source.eof(); source.next()) {
        // Void returns are skipped without being counted, so copied counts only appended returns.
        if (source.fieldByName(QStringLiteral("Void")).asBool())
            continue;
        target.append();
        // Every stored field is taken here; startAsNewOriginal then overrides the printed and
        // correction flags that came across.
        copyByName(source, target, [](const Field&) { return true; });
        startAsNewOriginal(target);
        target.fieldByName(QStringLiteral("Id")).setAsString(clientId);
        // Two returns of one table under one id would share a TIN-matching answer.
        if (Field* id = target.findField(QStringLiteral("BulkTinId"));
            id && target.holdsValue(QStringLiteral("BulkTinId"), id->value()))
            id->setAsInteger(NewBulkTinId(target));
        // Each return is posted before step runs, so an EAbort leaves the returns posted so far
        // for the caller's transaction to undo.
        target.post();
        ++copied;
        if (step && !step(copied))
            throw EAbort();
    }
    return copied;
}

TRollForwardCounts RollReturnsForward(Table& prior, Table& target,
                                      const TFormDescriptor& descriptor,
                                      const TRollForwardChoices& choices,
                                      const std::function<bool(const QString& code)>& isCfspState,
                                      const std::function<void(Table& row)>& newReturn,
                                      const std::function<bool(int record)>& step)
{
    QStringList recipient{QStringLiteral("TINType"),      QStringLiteral("TIN"),
                          QStringLiteral("Name1"),        QStringLiteral("Name2"),
                          QStringLiteral("NameControl"),  QStringLiteral("Street"),
                          QStringLiteral("Street2"),      QStringLiteral("Street3"),
                          QStringLiteral("Foreign"),      QStringLiteral("Apartment"),
                          QStringLiteral("City"),         QStringLiteral("State"),
                          QStringLiteral("Zip"),          QStringLiteral("ZipExt"),
                          QStringLiteral("DeliveryPoint")};
    // The narrow shape has no second street line and no delivery point, so these two names are
    // dropped before either table is read.
    if (descriptor.recipientShape == TRecipientShape::Narrow) {
        recipient.removeOne(QStringLiteral("Street2"));
        recipient.removeOne(QStringLiteral("DeliveryPoint"));
    }
    const TRollForward& plan = *descriptor.rollForward;
    // With recipientBlock off, only the plan's own always fields are copied, and a fresh year
    // drops every yearly field. Example: a Narrow shape with plan.always {Account} copies the 13
    // remaining recipient names plus Account.
    QStringList always = plan.recipientBlock ? recipient + plan.always : plan.always;
    QStringList yearly = choices.freshYear ? QStringList() : plan.yearly;
    const std::optional<TRollForward::ThirdBox>& third = plan.thirdBox;
    // The third box takes its fields out of both copy lists only when the user ticked it and the
    // type says it leaves them out; a Sets box is applied to each return further down.
    if (third && choices.thirdBox && third->meaning == TRollForward::ThirdBox::Meaning::LeavesOut)
        for (const QString& name : third->fields) {
            always.removeAll(name);
            yearly.removeAll(name);
        }
    // The tax year is read once for the whole run, so the source filter and every fixed value use
    // the same year.
    const int year = TaxYearNumber();
    TRollForwardCounts counts;
    int record = 0;
    for (prior.first(); !prior.eof(); prior.next()) {
        // record counts every prior return, taken or not, so step sees a position in last year's
        // table rather than an import count.
        ++record;
        const bool taken =
            !(choices.excludeVoids && prior.fieldByName(QStringLiteral("Void")).asBool()) &&
            (!plan.sourceFilter || prior.fieldByName(plan.sourceFilter->field).asDate() ==
                                       plan.sourceFilter->day.in(year));
        if (!taken) {
            ++counts.excluded;
        } else {
            target.append();
            // Insert defaults come first, so every copy below overwrites them. Later steps also
            // win over earlier ones on a shared field: a yearly field beats a fixed value of the
            // same name.
            if (newReturn)
                newReturn(target);
            // A field last year's table lacks stops the run: all of it or none.
            for (const QString& name : always)
                target.fieldByName(name).assign(prior.fieldByName(name));
            for (const TFieldValue& fixed : plan.fixedValues)
                WriteFixedValue(target.fieldByName(fixed.field), fixed.value, year);
            if (third && third->meaning == TRollForward::ThirdBox::Meaning::Sets)
                for (const QString& name : third->fields)
                    target.fieldByName(name).setAsBool(choices.thirdBox);
            for (const QString& name : yearly)
                target.fieldByName(name).assign(prior.fieldByName(name));
            // This runs after all the copies, so a printed or correction flag named in an always
            // or yearly list is still cleared.
            startAsNewOriginal(target);
            if (plan.cfsp) {
                // The code is trimmed before the test. When isCfspState is unset or refuses the
                // code, CFSP keeps whatever newReturn gave it.
                const QString code = prior.fieldByName(QStringLiteral("CFSP")).asString().trimmed();
                if (isCfspState && isCfspState(code))
                    target.fieldByName(QStringLiteral("CFSP")).setAsString(code);
            }
            target.post();
            ++counts.imported;
        }
        // step also runs for excluded records. EAbort is thrown only after the current return has
        // been posted.
        if (step && !step(record))
            throw EAbort();
    }
    return counts;
}

/*
 * Counts, codes, clears and checks a mark group's check boxes on a return's row, reading each mark
 * from its Boolean field. The entry window clears marks through KeepOneMark and ClearMarksAtZero.
 * The save uses CheckMarks and the imports use SecondMarkRefused, and both rely on
 * refusedSecondMark.
 */
#include "forms/MarkGroup.h"

#include "core/Money.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/RuleContext.h"

namespace {

bool markedIn(Table& row, const QString& field)
{
    return row.fieldByName(field).asBool();
}

// A second mark that the group refuses, with the field of that mark for the focus.
RuleResult refusedSecondMark(Table& row, const TMarkGroup& group)
{
    // Counting first returns at once for fewer than two marks. The loop then finds the second mark
    // set in group order, so with marks 1 and 3 set, the focus goes to mark 3.
    if (group.secondMarkRefused.isEmpty() || MarkCount(row, group) < 2)
        return std::nullopt;
    int count = 0;
    for (const TMark& mark : group.marks)
        if (markedIn(row, mark.field) && ++count == 2)
            return TRefusal{group.secondMarkRefused, mark.field};
    return std::nullopt;
}

} // namespace

int MarkCount(const TMarkGroup& group, const std::function<bool(const QString& field)>& marked)
{
    int count = 0;
    for (const TMark& mark : group.marks)
        if (marked(mark.field))
            ++count;
    return count;
}

int MarkCount(Table& row, const TMarkGroup& group)
{
    return MarkCount(group, [&row](const QString& field) { return markedIn(row, field); });
}

QString MarkCode(Table& row, const TMarkGroup& group)
{
    QString code;
    // Each later mark that is set overwrites the code, so marks 1 and 3 set give "3". The i + 1
    // makes the codes start at 1.
    for (std::size_t i = 0; i < group.marks.size(); ++i)
        if (markedIn(row, group.marks[i].field))
            code = QString::number(i + 1);
    return code;
}

bool KeepOneMark(Table& row, const TMarkGroup& group, const QString& ticked)
{
    // A mark that was just unticked clears nothing.
    if (!group.oneMark || !markedIn(row, ticked))
        return false;
    bool cleared = false;
    for (const TMark& mark : group.marks)
        if (mark.field != ticked && markedIn(row, mark.field)) {
            row.fieldByName(mark.field).setAsBool(false);
            cleared = true;
        }
    return cleared;
}

bool ClearMarksAtZero(Table& row, const TMarkGroup& group)
{
    // The marks are cleared only when the amount is exactly 0. A group without an amount field is
    // left alone.
    if (group.amount.isEmpty() || !row.fieldByName(group.amount).asMoney().isZero())
        return false;
    bool cleared = false;
    for (const TMark& mark : group.marks)
        if (markedIn(row, mark.field)) {
            row.fieldByName(mark.field).setAsBool(false);
            cleared = true;
        }
    return cleared;
}

// A missing needed mark is reported before, and instead of, a refused second mark. A client that
// files corrections skips the needed-mark check.
RuleResult CheckMarks(Table& row, const TMarkGroup& group, const TRuleContext& context)
{
    // A negative amount is reported as much as a positive one.
    if (!group.markNeeded.isEmpty() && !context.correctsReturns && !group.amount.isEmpty() &&
        !group.marks.empty() && !row.fieldByName(group.amount).asMoney().isZero() &&
        MarkCount(row, group) == 0)
        return TRefusal{group.markNeeded, group.marks.front().field};
    return refusedSecondMark(row, group);
}

RuleResult SecondMarkRefused(Table& row, const std::vector<TMarkGroup>& groups)
{
    // The first group with a refused second mark is returned, and the later groups are not
    // checked.
    for (const TMarkGroup& group : groups)
        if (RuleResult refusal = refusedSecondMark(row, group))
            return refusal;
    return std::nullopt;
}

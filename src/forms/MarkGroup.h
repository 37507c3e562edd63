#pragma once

#include "core/Refusal.h"

#include <QString>
#include <functional>
#include <vector>

class Table;
struct TRuleContext;

// A check box of a group: its Boolean field (the box's control of that field shows it) and
// where it stands in its box.
struct TMark
{
    QString field;
    QString caption; // the text beside the check box
    int left = 0;    // its pixel column within the box; the group's captions shrink together
};

// The check boxes of one box of the form (1099-LTC box 3: per diem, reimbursed), of which the
// form asks at most one: ticking one on the entry window clears the others. Whether a second
// mark that arrives otherwise (an import, a restore) is refused or reported, and what an amount
// of the box asks of the marks, is the type's to say; the count of marks is one check, shared
// by the save rules, the imports and Verify.
struct TMarkGroup
{
    QString box;              // the paper form's box ("3")
    std::vector<TMark> marks; // in the order of their codes: "1" the first, "2" the second ...
    // Ticking one on the entry window clears the others; false for a box whose check boxes are
    // independent on entry (1099-SA box 5), which Verify may still hold to one.
    bool oneMark = true;
    // The check boxes stand side by side at their columns; false: one under the other, as the
    // box's controls stand (1099-SA box 5).
    bool sideBySide = true;
    // Its captions stand in the box's caption colour and turn black and underlined while their
    // check box has the focus; false: as every check box's text.
    bool captionsLitOnFocus = false;
    // A second mark refused by the save and by the imports, with this text; empty: they keep it.
    QString secondMarkRefused;
    // Verify's finding of a second mark ("More than one item is checked in box 5"); empty: none.
    QString secondMarkFinding;
    // An amount the marks qualify (1099-B box 2, gross proceeds): leaving its box at 0 clears
    // the marks; empty for none.
    QString amount;
    // While that amount is not 0, the save of a client that files originals needs a mark:
    // refused with this text; empty: no mark is needed.
    QString markNeeded;
};

// How many marks of the group are set, as `marked` tells for each of its fields: the one count
// of the save rules, the imports (over a line's columns) and Verify (over the row).
int MarkCount(const TMarkGroup& group, const std::function<bool(const QString& field)>& marked);
int MarkCount(Table& row, const TMarkGroup& group);
// The group's code: the number of its last mark set ("2" when the first and the second are,
// as the file and the copies print it); empty for none.
QString MarkCode(Table& row, const TMarkGroup& group);
// A tick of one mark on the entry window: with `ticked` set, a one-mark group's other marks are
// cleared. Whether anything was cleared.
bool KeepOneMark(Table& row, const TMarkGroup& group, const QString& ticked);
// The group's amount box was left: at 0 its marks are cleared. Whether anything was cleared.
bool ClearMarksAtZero(Table& row, const TMarkGroup& group);
// The save's check of a group, in order: a mark needed while the amount is not 0 (not for a
// client that files corrections; focus on the first mark), then a second mark refused (focus
// on the second).
RuleResult CheckMarks(Table& row, const TMarkGroup& group, const TRuleContext& context);
// A second mark of a group that refuses one: its text and the field of that second mark, for
// an import to refuse the record with its line; nothing when every group holds.
RuleResult SecondMarkRefused(Table& row, const std::vector<TMarkGroup>& groups);

// The 1099-G's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

// Fills one TControlReportLayout field by field and returns it by value, so each call builds a
// fresh layout and no state is shared between calls.
TControlReportLayout Form1099GControlReport()
{
    TControlReportLayout l;
    l.formType = ftG;
    l.className = "TrptG";
    l.formName = "rptG";
    l.title = "1099-G Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    // The header stacks three caption rows: plain captions, captions passed to Below with 0.18,
    // and captions passed to Below with 0.36. Its first value is 0.57, not the 0.18 used by the
    // single-row headers in the other forms.
    l.columnHeader = {
        0.57,
        {CaptionAt(3.98, "Box 1"), CaptionAt(4.88, "Tax Year"), CaptionAt(5.78, "Box 5"),
         CaptionAt(6.68, "Box 7"), Below(CaptionAt(3.98, "Box 2"), 0.18),
         Below(CaptionAt(4.88, "Box 4"), 0.18), Below(CaptionAt(5.78, "Box 6"), 0.18),
         Below(CaptionAt(6.68, "Box 9"), 0.18), Below(CaptionAt(0.01, "Name"), 0.36),
         Below(CaptionAt(0.60, "Name and Address"), 0.36),
         Below(CaptionAt(3.11, "Taxpayer ID"), 0.36), Below(CaptionAt(3.98, "State"), 0.36),
         Below(CaptionAt(4.88, "State WH"), 0.36), Below(CaptionAt(6.68, "* Filer's Use"), 0.36)}};
    // Trims Box3 only to test whether it is blank, then wraps the untrimmed text. For example,
    // Box3 holding " 21 " prints "[  21  ]".
    const TReportValue taxYear = [](TReturnReport& r) {
        const QString year = r.text(QStringLiteral("Box3")).trimmed();
        // A blank or whitespace-only Box3 yields an empty string, so the centred cell prints
        // nothing instead of a pair of empty brackets.
        return year.isEmpty()
                   ? QString()
                   : QStringLiteral("[ ") + r.text(QStringLiteral("Box3")) + QStringLiteral(" ]");
    };
    // Each right-aligned amount ends about 0.78 inch past the start of its header caption (4.77
    // against 3.98, 5.65 against 4.88, 6.56 against 5.78, 7.45 against 6.68), which keeps figures
    // under their captions. Column 0 carries the name control, void, correction, foreign and
    // delivery-point marks in that order, while column 0.60 walks Address(1) through Address(5).
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.11, Tin())),
              one(RightAt(4.77, Amount("Box1"))), one(Centred(5.16, 5.44, taxYear)),
              one(RightAt(6.56, Amount("Box5"))), one(RightAt(7.45, Amount("Box7")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.11, Text("Apt. "))),
                    one(At(3.40, Value("Apartment"))), one(RightAt(4.77, Amount("Box2"))),
                    one(RightAt(5.65, Amount("Box4"))), one(RightAt(6.56, Amount("Box6"))),
                    one(RightAt(7.45, Amount("Box9")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.11, Cfsp())), one(At(4.27, Value("State1"))),
                    one(RightAt(5.65, Amount("State1IncomeTax", true))),
                    one(RightAt(7.45, Amount("BlankBox", true)))}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.60, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account())),
                    one(At(3.11, Flag("Box8", "Box 2 is trade or business income.")))}),
    };
    l.separator = 0.08;
    // Totals reuse the detail amounts' right edges, so each sum lines up under its column. Row
    // offsets 0.03, 0.21 and 0.39 step by 0.18, like the detail lines. The footnote at 0.39 sits
    // on the third row beside the state tax and BlankBox totals.
    l.summary = line(0.59, {countAndHash(0.60, 2.10, 0.03, 0.21), one(totalAt(4.77, "Box1", 0.03)),
                            one(totalAt(6.56, "Box5", 0.03)), one(totalAt(7.45, "Box7", 0.03)),
                            one(totalAt(4.77, "Box2", 0.21)), one(totalAt(5.65, "Box4", 0.21)),
                            one(totalAt(6.56, "Box6", 0.21)), one(totalAt(7.45, "Box9", 0.21)),
                            one(Below(At(0.51, Text("* Reflects interest payments of less than "
                                                    "$600")),
                                      0.39)),
                            one(totalAt(5.65, "State1IncomeTax", 0.39)),
                            one(totalAt(7.45, "BlankBox", 0.39))});
    return l;
}

// Only the fields named in this designated initializer are set; every other TRegisterRow member
// keeps its default.
TRegisterRow Form1099GRegisterRow()
{
    return {.formType = ftG,
            .className = "TrptGRegister",
            .formName = "rptGRegister",
            .title = "1099-G Register Listing",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

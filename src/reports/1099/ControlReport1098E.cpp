// The 1098-E's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

// A single-row header 0.18 tall sits over six detail lines. The Box1 amount ends at 5.31, under
// the Student Loan Interest caption that starts at 4.24. The Box2 flag sits at 6.61, under the
// Does NOT Include Fees caption at 5.94.
TControlReportLayout Form1098EControlReport()
{
    TControlReportLayout l;
    l.formType = ft1098E;
    l.className = "TrptT98E";
    l.formName = "rptT98E";
    l.title = "1098-E Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 545}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 14),
                       CaptionAt(3.16, "Taxpayer ID"), CaptionAt(4.24, "Student Loan Interest"),
                       CaptionAt(5.94, "Does NOT Include Fees")}};
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.16, Tin())),
              one(RightAt(5.31, AmountWithDollar("Box1"))), one(At(6.61, Flag("Box2", "[ X ]")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.16, Text("Apt. "))),
                    one(At(3.45, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3)))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // The count and hash sit on rows at 0.03 and 0.21. The one total, Box1, ends at 5.31 like the
    // detail amount it sums, on the first row.
    l.summary = line(0.40, {countAndHash(0.60, 2.12, 0.03, 0.21, QStringLiteral("borrowers")),
                            one(totalAt(5.31, "Box1", 0.03))});
    return l;
}

// Sets no countAt or column positions, so those keep TRegisterRow's defaults. Its name sort uses
// 545, as the control report does.
TRegisterRow Form1098ERegisterRow()
{
    return {.formType = ft1098E,
            .className = "TrptT98ERegister",
            .formName = "rptT98ERegister",
            .title = "1098-E Register Listing",
            .nameCaption = "               Borrower's Name                ",
            .countCaption = "Total borrowers recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 545}}};
}

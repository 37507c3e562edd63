// The 1099-A's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

#include <QDate>

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099AControlReport()
{
    TControlReportLayout l;
    l.formType = ftA;
    l.className = "TrptA";
    l.formName = "rptA";
    l.title = "1099-A Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 545}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.06, "Taxpayer ID"), CaptionAt(3.97, "Date"),
                       CaptionAt(4.69, "Balance Outstanding"), CaptionAt(6.09, "Fair Market"),
                       CaptionAt(7.04, "Liable")}};
    // The acquisition date with a two-digit year; nothing for a return without one.
    const TReportValue acquired = [](TReturnReport& r) {
        // findField can return null, and a field can hold a date that is not valid. Both cases end
        // as an invalid QDate and so as an empty cell.
        const Field* date = r.returns().findField(QStringLiteral("Acquired"));
        const QDate day = date ? date->asDate() : QDate();
        return day.isValid() ? day.toString(QStringLiteral("MM/dd/yy")) : QString();
    };
    // Both answers are seven characters: YES with two blanks on each side, and NO with two before
    // and three after. The text that starts at 7.04 therefore fills the same width either way.
    const TReportValue liable = [](TReturnReport& r) {
        return r.flag(QStringLiteral("Responsible")) ? QStringLiteral("  YES  ")
                                                     : QStringLiteral("  NO   ");
    };
    // The date starts at 3.98, just inside its 3.97 caption. Balance ends at 5.70 and FairMarket
    // at 6.89, each right of its caption's start.
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.06, Tin())),
              one(At(3.98, acquired)), one(RightAt(5.70, AmountWithDollar("Balance"))),
              one(RightAt(6.89, AmountWithDollar("FairMarket"))), one(At(7.04, liable))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.06, Text("Apt. "))),
                    one(At(3.35, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(4.69, Value("Description1")))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))),
                    one(At(4.69, Value("Description2")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // The count and hash sit on rows 0.03 and 0.21, and the Balance and FairMarket totals share
    // the first row. The date and the Liable answer are not totalled.
    l.summary =
        line(0.40, {countAndHash(0.60, 2.12, 0.03, 0.21, QStringLiteral("borrowers")),
                    one(totalAt(5.70, "Balance", 0.03)), one(totalAt(6.88, "FairMarket", 0.03))});
    return l;
}

// Lists IX_NAME1 before IX_DEFAULT, the reverse of the other register rows in this document. The
// count goes at 1.86.
TRegisterRow Form1099ARegisterRow()
{
    return {.formType = ftA,
            .className = "TrptARegister",
            .formName = "rptARegister",
            .title = "1099-A Register Listing",
            .nameCaption = "             Borrower's Name            ",
            .countCaption = "Total borrowers recorded:",
            .countAt = 1.86,
            .ownSortSubtitles = {{"IX_NAME1", 545}, {"IX_DEFAULT", 529}}};
}

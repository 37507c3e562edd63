// The 3921's control report and register rows. Positions are inches from the left margin; a
// right-aligned value names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/3921/StockReportCells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;
using namespace StockCells;

// Builds the 3921 layout: two caption rows, six record lines whose first carries every date,
// amount and share count, and a summary with the count, the hash and the total shares.
TControlReportLayout Form3921ControlReport()
{
    TControlReportLayout l;
    l.formType = ft3921;
    l.className = "Trpt3921";
    l.formName = "rpt3921";
    l.title = "3921 Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 552}});
    // A foreign address's third street line prints trimmed too.
    l.address.trimFifth = true;
    // Captions at offsets 0 and 0.19 in a 0.39 header; each x stacks two words over one record
    // column, e.g. Option over Granted at 3.44.
    l.columnHeader = {
        0.39,
        {CaptionAt(0.01, "Name"), CaptionAt(3.44, "Option"), CaptionAt(4.10, "Option"),
         CaptionAt(6.77, "Shares"), Below(CaptionAt(0.01, "CTRL"), 0.19),
         Below(CaptionAt(0.59, "Name and Address", 9), 0.19),
         Below(CaptionAt(2.58, "Taxpayer ID"), 0.19), Below(CaptionAt(3.44, "Granted"), 0.19),
         Below(CaptionAt(4.10, "Exercised"), 0.19), Below(CaptionAt(4.88, "Price / Share"), 0.19),
         Below(CaptionAt(5.83, "FMV / Share"), 0.19), Below(CaptionAt(6.77, "Transferred"), 0.19)}};
    // OptionGranted prints at 3.44 and OptionExercised at 4.15 under the two Option columns, and
    // Other1 to Other4 stack down the following lines in the Option Granted column.
    l.lines = {
        line(0.20, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(2.58, Tin())), one(At(3.44, ShortDate("OptionGranted"))),
                    one(At(4.15, ShortDate("OptionExercised"))),
                    one(RightAt(5.62, AmountWithDollar("SharePrice"))),
                    one(RightAt(6.58, AmountWithDollar("FMV"))), one(RightAt(7.43, Shares()))}),
        line(0.20, {one(At(0, VoidMark())), one(At(0.59, Address(2)))}),
        line(0.20, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3))),
                    one(At(3.44, Value("Other1")))}),
        line(0.20, {one(At(0, ForeignMark(), 10)), one(At(0.59, Address(4))),
                    one(At(3.44, Value("Other2")))}),
        line(0.20, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5))),
                    one(At(3.44, Value("Other3")))}),
        line(0.20, {one(At(0.59, Account())), one(At(3.44, Value("Other4")))}),
    };
    l.separator = 0.04;
    // The total shares end at 7.43, the same edge as Shares() on the first record line.
    l.summary = line(0.40, {countAndHash(0.59, 2.20, 0.03, 0.21, QStringLiteral("employees")),
                            one(Below(RightAt(7.43, SharesTotal()), 0.03))});
    return l;
}

// Designated initializers must follow TRegisterRow's member order; members not named keep their
// defaults, and the register adds an IX_NAME1 sort after the default one.
TRegisterRow Form3921RegisterRow()
{
    return {.formType = ft3921,
            .className = "Trpt3921Register",
            .formName = "rpt3921Register",
            .title = "3921 Register Listing",
            .nameCaption = "              Employee's Name                    ",
            .countCaption = "Total employees recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 552}}};
}

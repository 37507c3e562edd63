// The 3922's control report and register rows. Positions are inches from the left margin; a
// right-aligned value names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/3921/StockReportCells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;
using namespace StockCells;

// Builds the 3922 layout: three caption rows over six columns, six record lines whose first two
// carry the grant and exercise values, and a summary with the count, the hash and the total
// shares.
TControlReportLayout Form3922ControlReport()
{
    TControlReportLayout l;
    l.formType = ft3922;
    l.className = "Trpt3922";
    l.formName = "rpt3922";
    l.title = "3922 Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 552}});
    // A foreign address's third street line prints trimmed too.
    l.address.trimFifth = true;
    // Captions read down in rows at 0, 0.19 and 0.37 of a 0.57 header; at 4.06, for instance,
    // FMV/Sh, on Grant and Exercise label FMVG on line one and FMVE on line two, both ending at
    // 4.57.
    l.columnHeader = {0.57,
                      {CaptionAt(3.41, "Option"),
                       CaptionAt(4.06, "FMV/Sh"),
                       CaptionAt(6.15, "Legal"),
                       CaptionAt(6.78, "Exercise"),
                       Below(CaptionAt(0.01, "Name"), 0.19),
                       Below(CaptionAt(3.41, "Granted"), 0.19),
                       Below(CaptionAt(4.06, "on Grant"), 0.19),
                       Below(CaptionAt(4.73, "Exercise"), 0.19),
                       Below(CaptionAt(5.35, "Shares"), 0.19),
                       Below(CaptionAt(6.15, "Title"), 0.19),
                       Below(CaptionAt(6.78, "Price/Sh"), 0.19),
                       Below(CaptionAt(0.01, "CTRL"), 0.37),
                       Below(CaptionAt(0.59, "Name and Address", 9), 0.37),
                       Below(CaptionAt(2.58, "Taxpayer ID"), 0.37),
                       Below(CaptionAt(3.41, "Exercise"), 0.37),
                       Below(CaptionAt(4.06, "Exercise"), 0.37),
                       Below(CaptionAt(4.73, "Price/Sh"), 0.37),
                       Below(CaptionAt(5.35, "Transferred"), 0.37),
                       Below(CaptionAt(6.15, "Transfer"), 0.37),
                       Below(CaptionAt(6.78, "Determined"), 0.37)}};
    // Granted values go on the first line and exercised ones on the second under the same columns;
    // SharePrice and SharePriceDetermined use NonZeroDollars while FMVG and FMVE use
    // AmountWithDollar, and only the first line is 0.20 high.
    l.lines = {
        line(0.20, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(2.58, Tin())), one(At(3.44, ShortDate("OptionGranted"))),
                    one(RightAt(4.57, AmountWithDollar("FMVG"))),
                    one(RightAt(5.23, NonZeroDollars("SharePrice"))), one(RightAt(5.99, Shares())),
                    one(At(6.16, ShortDate("TransferDate"))),
                    one(RightAt(7.42, NonZeroDollars("SharePriceDetermined")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))),
                    one(At(3.44, ShortDate("OptionExercised"))),
                    one(RightAt(4.57, AmountWithDollar("FMVE")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3)))}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.59, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5)))}),
        line(0.18, {one(At(0.59, Account()))}),
    };
    l.separator = 0.07;
    // The shares total ends at 5.99 to match Shares() on the first line, not at 7.43 as in the
    // 3921 layout.
    l.summary = line(0.40, {countAndHash(0.59, 2.20, 0.03, 0.21, QStringLiteral("employees")),
                            one(Below(RightAt(5.99, SharesTotal()), 0.03))});
    return l;
}

// Same shape as the 3921 register row, with the 3922 form type, names and title; unnamed members
// keep TRegisterRow's defaults.
TRegisterRow Form3922RegisterRow()
{
    return {.formType = ft3922,
            .className = "Trpt3922Register",
            .formName = "rpt3922Register",
            .title = "3922 Register Listing",
            .nameCaption = "              Employee's Name                    ",
            .countCaption = "Total employees recorded:",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 552}}};
}

// The 1098's control report and register rows. Positions are inches from the left margin; a
// right-aligned value names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1098/Report1098Cells.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;
using namespace Cells1098;

namespace {

TReportCell rightCaption(double right, const char* caption)
{
    // The header captions right-aligned at a column's right edge are underlined.
    TReportCell cell = RightAt(right, Text(QString::fromLatin1(caption)), 10);
    cell.underline = true;
    return cell;
}

QString padded(const char* caption, int blanks)
{
    // The same blanks go on both sides: padded("To", 2) is "  To  ".
    const QString pad(blanks, QLatin1Char(' '));
    return pad + QString::fromLatin1(caption) + pad;
}

// The display text of a number field ("50", "12.5").
TReportValue NumberText(const char* field, const char* suffix = "")
{
    const QString name = QString::fromLatin1(field);
    const QString tail = QString::fromLatin1(suffix);
    // The lambda captures its own QString copies, so each report row reads the field anew: a
    // MntPaidPct shown as "50" with suffix "% Mnt" prints "50% Mnt".
    return [name, tail](TReturnReport& r) { return r.text(name) + tail; };
}

} // namespace

TControlReportLayout Form1098ControlReport()
{
    TControlReportLayout l;
    l.formType = ft1098;
    l.className = "TrptT98";
    l.formName = "rptT98";
    l.title = "1098 Control Report";
    l.clientInfo = ClientTin();
    l.address.trimFifth = true;
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 549}});
    l.columnHeader = {
        0.18,
        {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 9),
         CaptionAt(2.58, "Taxpayer ID"), rightCaption(4.01, "Shares"),
         CaptionOver(4.06, 4.41, QStringLiteral("From")), CaptionOver(4.45, 4.80, padded("To", 2)),
         CaptionOver(4.88, 5.59, padded("Interest", 3)),
         CaptionOver(5.66, 6.22, padded("Points", 2)), CaptionOver(6.28, 6.88, padded("Refund", 2)),
         rightCaption(7.46, "Ins Prem")}};
    // Six rows 0.18 inch apart for each record. Right-aligned values end at the right edge of
    // their header caption: Shares at 4.01, From and To at 4.41 and 4.80, Interest at 5.59, Refund
    // at 6.88 and Ins Prem at 7.46.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(2.58, Tin())), one(RightAt(4.01, NumberText("TotalShares"))),
                    one(RightAt(4.41, DateOf("OwnedFrom", "MM/dd"))),
                    one(RightAt(4.80, DateOf("OwnedTo", "MM/dd"))),
                    one(RightAt(5.59, PlainAmount("Interest"))),
                    one(RightAt(6.88, PlainAmount("Refund")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))), one(At(2.58, Text("Apt. "))),
                    one(At(2.86, Value("Apartment"))), one(At(3.59, Value("Desc1"))),
                    one(RightAt(6.24, PlainAmount("PointsPaid"))),
                    one(RightAt(7.46, PlainAmount("Insurance")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3))),
                    one(At(2.58, NumberText("MntPaidPct", "% Mnt"))), one(At(3.59, Value("Desc2"))),
                    one(RightAt(6.46, Text("Amortization ="))),
                    one(RightAt(7.46, PlainAmount("Amortization")))}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.59, Address(4))),
                    one(At(3.59, Value("Desc3"))), one(RightAt(6.46, Text("R/E Taxes ="))),
                    one(RightAt(7.46, PlainAmount("RETax")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5))),
                    one(At(3.59, Value("Desc4"))), one(RightAt(6.46, Text("Capital Fund ="))),
                    one(RightAt(7.46, PlainAmount("CapitalReserve")))}),
        line(0.18, {one(At(0.59, Account()))}),
    };
    l.separator = 0.12;
    l.summedFields = {"Interest",     "Refund", "Insurance",     "PointsPaid",
                      "Amortization", "RETax",  "CapitalReserve"};
    // The totals under the columns take two rows, 0.03 and 0.21 below, which is one record row of
    // 0.18 apart. They follow the record's first two rows: Interest and Refund above, Points and
    // Insurance below. The captioned totals step down 0.39, 0.57 and 0.76.
    l.summary = line(
        0.95, {countAndHash(0.59, 1.99, 0.03, 0.21, QStringLiteral("payers")),
               captionTotal(0.59, "Total Amortization:", 2.89, PlainTotal("Amortization"), 0.39),
               captionTotal(0.59, "Total R/E Taxes:", 2.89, PlainTotal("RETax"), 0.57),
               captionTotal(0.59, "Total Capital Fund:", 2.89, PlainTotal("CapitalReserve"), 0.76),
               one(Below(RightAt(4.02, RoundedDecimalTotal("WeightedShares")), 0.03)),
               one(Below(RightAt(5.57, PlainTotal("Interest")), 0.03)),
               one(Below(RightAt(6.88, PlainTotal("Refund")), 0.03)),
               one(Below(RightAt(6.24, PlainTotal("PointsPaid")), 0.21)),
               one(Below(RightAt(7.47, PlainTotal("Insurance")), 0.21))});
    return l;
}

TRegisterRow Form1098RegisterRow()
{
    // The designated initializers must follow the declaration order of TRegisterRow's members. The
    // name caption is padded with blanks on both sides, in the way padded pads the column
    // captions.
    return {.formType = ft1098,
            .className = "TrptT98Register",
            .formName = "rptT98Register",
            .title = "1098 Register Listing",
            .nameCaption = "                    Payer's Name                    ",
            .countCaption = "Total payers recorded:",
            .countAt = 1.76,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 549}}};
}

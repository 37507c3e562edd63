// The 1099-H's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099HControlReport()
{
    TControlReportLayout l;
    l.formType = ftH;
    l.className = "TrptH";
    l.formName = "rptH";
    l.title = "1099-H Control Report";
    l.clientInfo = ClientTin();
    // Unlike the 1099-G, which calls ControlReportSorts with no arguments, this passes one extra
    // pair, {"IX_ACCOUNT", 0}.
    l.sortSubtitles = ControlReportSorts({{"IX_ACCOUNT", 0}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.02, "Taxpayer ID"), CaptionAt(3.85, "Total"),
                       CaptionAt(4.73, "Mos"), CaptionAt(5.08, "Monthly Distribution")}};
    // The month names also serve as the field names given to Amount and Total. monthPair reads
    // entries m and m + 6, so m must stay in 0..5 to remain inside the twelve entries.
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Returns four cells, one per half of the year. For example, m = 2 puts "Mar" at 5.09 with its
    // amount ending at 6.22, then "Sep" at 6.29 with its amount ending at 7.43.
    const auto monthPair = [](int m) {
        return std::vector<TReportCell>{At(5.09, Text(QString::fromLatin1(months[m])), 10),
                                        RightAt(6.22, Amount(months[m])),
                                        At(6.29, Text(QString::fromLatin1(months[m + 6])), 10),
                                        RightAt(7.43, Amount(months[m + 6]))};
    };
    // The six lines call monthPair(0) through monthPair(5), so all twelve months print. The sixth
    // line holds only the month pair because the address stops at Address(5).
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.02, Tin())), one(RightAt(4.64, AmountWithDollar("HCTCAdvance"))),
                    one(At(4.78, Value("Months"))), monthPair(0)}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.02, Text("Apt. "))),
                    one(At(3.31, Value("Apartment"))), monthPair(1)}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    monthPair(2)}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.60, Address(4))), monthPair(3)}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))), monthPair(4)}),
        line(0.18, {monthPair(5)}),
    };
    l.separator = 0.12;
    // The summary is built in a local so the loop below can append the month totals before it is
    // assigned to l.summary.
    TReportLine summary =
        line(1.15, {countAndHash(0.60, 2.12, 0.04, 0.22), one(totalAt(4.64, "HCTCAdvance", 0.04))});
    // These offsets step by about 0.18, the detail line height. Index m picks one row for both
    // month m and month m + 6.
    const double rows[6] = {0.04, 0.22, 0.40, 0.59, 0.77, 0.95};
    for (int m = 0; m < 6; ++m) {
        // Month totals end at 6.24 and 7.45, which is 0.02 right of the detail month amounts at
        // 6.22 and 7.43.
        for (const TReportCell& cell :
             captionTotal(5.09, months[m], 6.24, Total(months[m]), rows[m]))
            summary.cells.push_back(cell);
        for (const TReportCell& cell :
             captionTotal(6.29, months[m + 6], 7.45, Total(months[m + 6]), rows[m]))
            summary.cells.push_back(cell);
    }
    l.summary = summary;
    return l;
}

TRegisterRow Form1099HRegisterRow()
{
    // The apartment and delivery point share x position 6.43. This register overrides more column
    // positions than the other forms do.
    return {.formType = ftH,
            .className = "TrptHRegister",
            .formName = "rptHRegister",
            .title = "1099-H Register Listing",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}},
            .tinAt = 2.94,
            .streetAt = 3.71,
            .apartmentAt = 6.43,
            .deliveryPointAt = 6.43,
            .monthsColumn = true};
}

// The 1098-C's control report and register rows. Positions are inches from the left margin; a
// right-aligned value names where it ends. The report runs over the dates of contribution and
// of sale that its window's dialog takes, which its page header shows.
#include "core/FormTypeTable.h"
#include "reports/1098/Report1098Cells.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;
using namespace Cells1098;

namespace {

// Surrounds the caption with the given numbers of blanks. The donor column passes 7 before and 6
// after, so its 24 characters become 37. With zero counts the caption comes back unchanged.
QString padded(const char* caption, int before, int after)
{
    return QString(before, QLatin1Char(' ')) + QString::fromLatin1(caption) +
           QString(after, QLatin1Char(' '));
}

// There are two date groups, and each field ties its group to a date the detail lines print. Box1
// is the contribution date on the first line and Box4b the sale date on the second. Each group
// carries its own invalid-range message, and the ampersand in each caption marks its keyboard
// accelerator in the Qt manner.
TDateRanges donationDates()
{
    return {.caption = "1098-C Date Range Options",
            .groups = {{.caption = " Date of &Contribution ",
                        .field = "Box1",
                        .subtitle = "Contributions ",
                        .invalid = "Date of Contribution: Invalid Range"},
                       {.caption = " Date of &Sale ",
                        .field = "Box4b",
                        .subtitle = "Sales ",
                        .invalid = "Date of Sale: Invalid Range"}},
            .noneFound = "There are no records satisfying the specified date range",
            .help = 3060};
}

} // namespace

// Fills the layout member by member: a two-row column header, five address lines of 0.18, a taller
// line of check boxes and a two-row summary. It is the one layout in this document that sets
// dateRanges and shows RangeSubtitle() where the others show ClientTin().
TControlReportLayout Form1098CControlReport()
{
    TControlReportLayout l;
    l.formType = ft1098C;
    l.className = "TrptT98C";
    l.formName = "rptT98C";
    l.title = "1098-C Control Report";
    l.clientInfo = RangeSubtitle();
    // The VIN order brings its own subtitle text and 0 where the name order has a number. The
    // register row below repeats both entries after IX_DEFAULT.
    l.sortSubtitles = ControlReportSorts(
        {{"IX_NAME1", 586}, {"IX_VIN", 0, "Sorted by Vehicle Identification Number"}});
    // The header is 0.38 tall, with three captions on the top row and six pushed 0.18 down. Each
    // column stacks the caption for its first-line value over the one for its second-line value.
    // So 3.68 carries Cont Date over Sale Date (Box1, Box4b), and 4.43 carries the make over the
    // VIN (Box2, Box3). The captions at 6.43 head the amounts that end at 7.43 (Box4c, Box6b).
    l.columnHeader = {0.38,
                      {At(3.68, Text("Cont Date"), 10), At(4.43, Text("Make, Model, Year"), 10),
                       At(6.43, Text("Gross Proceeds"), 10), Below(CaptionAt(0.01, "Name"), 0.18),
                       Below(CaptionAt(0.56, padded("Donor's Name and Address", 7, 6)), 0.18),
                       Below(CaptionAt(2.86, "Taxpayer ID"), 0.18),
                       Below(CaptionAt(3.68, "Sale Date"), 0.18),
                       Below(CaptionAt(4.43, "Vehicle Identification Number"), 0.18),
                       Below(CaptionAt(6.43, "Goods/Services"), 0.18)}};
    // Builds one row of the check-box line: two labelled boxes, a caption and a description. All
    // six are pushed down by the same top, so the row moves as a unit. The description starts at
    // 2.57 with width 4.88, so it ends at 7.45, just past the 7.43 right edge of the amounts.
    const auto marks = [](double top, const char* firstLabel, const char* firstField,
                          const char* secondLabel, const char* secondField, const char* caption,
                          const char* text) {
        TReportCell description = Below(At(2.57, Value(text)), top);
        description.width = 4.88;
        return std::vector<TReportCell>{
            Below(At(0.56, Text(QString::fromLatin1(firstLabel))), top),
            Below(At(0.77, BoxMark(firstField)), top),
            Below(At(1.11, Text(QString::fromLatin1(secondLabel))), top),
            Below(At(1.32, BoxMark(secondField)), top),
            Below(At(1.58, Text(QString::fromLatin1(caption))), top),
            description};
    };
    // On the first five lines the address runs down the 0.56 column. Column 0 carries the name
    // control, then the void, correction, foreign and delivery-point marks. The sixth line is 0.40
    // tall so that the 5a/5b/5c row at 0.01 and the 6a/6c row at 0.21 both fit inside it.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.56, Address(1))),
                    one(At(2.86, Tin())), one(At(3.68, DateOf("Box1", "MM/dd/yyyy"))),
                    one(At(4.43, Value("Box2"))), one(RightAt(7.43, AmountWithDollar("Box4c")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.56, Address(2))), one(At(2.86, Text("Apt. "))),
                    one(At(3.14, Value("Apartment"))), one(At(3.68, DateOf("Box4b", "MM/dd/yyyy"))),
                    one(At(4.43, Value("Box3"))), one(RightAt(7.43, AmountWithDollar("Box6b")))}),
        line(0.18,
             {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.56, Address(3))),
              one(At(4.43, WhenSet("Box4a", QStringLiteral("** ARM'S LENGTH TRANSACTION"))))}),
        line(0.18,
             {one(At(0, ForeignMark(), 10)), one(At(0.56, Address(4))),
              one(At(4.43,
                     WhenSet("Box7", QStringLiteral("** DO NOT FILE COPY A OR FURNISH COPY B"))))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.56, Address(5)))}),
        line(0.40, {marks(0.01, "5a:", "Box5a", "5b:", "Box5b", "Improvements:", "Box5c"),
                    marks(0.21, "6a:", "Box6a", "6c:", "Box6c", "Goods/Services:", "Box6cDesc")}),
    };
    // The separator is 0.07, tighter than the 0.10 to 0.12 the other layouts in this document use.
    l.separator = 0.07;
    // The count and hash sit on rows at 0.03 and 0.21. Both totals end at 7.43 like the detail
    // amounts, with Box4c on the first row and Box6b on the second, in the order of the first two
    // detail lines.
    l.summary = line(0.40, {countAndHash(0.56, 1.91, 0.03, 0.21, QStringLiteral("donors")),
                            one(totalAt(7.43, "Box4c", 0.03)), one(totalAt(7.43, "Box6b", 0.21))});
    // Only this layout in the document sets dateRanges, and it pairs with RangeSubtitle() in
    // clientInfo.
    l.dateRanges = donationDates();
    return l;
}

// The register's account column takes Box3, the VIN that the control report prints on its second
// line, under a Vehicle ID caption. The name and account captions are padded with blanks. The sort
// list is the control report's two entries preceded by IX_DEFAULT.
TRegisterRow Form1098CRegisterRow()
{
    return {.formType = ft1098C,
            .className = "TrptT98CRegister",
            .formName = "rptT98CRegister",
            .title = "1098-C Register Listing",
            .nameCaption = "                   Donor's Name                    ",
            .countCaption = "Total donors recorded:",
            .countAt = 1.77,
            .ownSortSubtitles = {{"IX_DEFAULT", 529},
                                 {"IX_NAME1", 586},
                                 {"IX_VIN", 0, "Sorted by Vehicle Identification Number"}},
            .accountCaption = "           Vehicle ID           ",
            .apartmentCaption = " Apt. ",
            .accountField = "Box3"};
}

// The 1099-S's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "forms/DateFacts.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

namespace {

// The closing date as the report's short date; nothing for a return without one.
TReportValue closingDate()
{
    // The Closing field is read from the returns table rather than through r.text, so it can be
    // turned into a date. IsNoDate settles the blank case before any conversion happens.
    return [](TReturnReport& r) {
        const Field& closing = r.returns().fieldByName(QStringLiteral("Closing"));
        // "MM/dd/yy" prints a two-digit year, unlike the four-digit years of the 5498 and W-2G
        // dates.
        return IsNoDate(closing) ? QString()
                                 : closing.asDate().toString(QStringLiteral("MM/dd/yy"));
    };
}

} // namespace

TControlReportLayout Form1099SControlReport()
{
    TControlReportLayout l;
    l.formType = ftS;
    l.className = "TrptS";
    l.formName = "rptS";
    l.title = "1099-S Control Report";
    l.clientInfo = ClientTin();
    // The IX_NAME1 entry is added to the sorts ControlReportSorts gives by default. The register
    // row below lists the same 548 with IX_DEFAULT.
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 548}});
    // The header is 0.36 tall. The first captions sit at its top and each Below caption sits 0.17
    // lower, so "Date of"/"Closing" and "Gross"/"Proceeds" read as two-line headings.
    l.columnHeader = {
        0.36,
        {At(4.23, Text("Date of"), 10), At(5.09, Text("Gross"), 10),
         At(6.00, Text("Buyer's Part"), 10), Below(CaptionAt(0.01, "Name"), 0.17),
         Below(CaptionAt(0.60, "Name and Address", 14), 0.17),
         Below(CaptionAt(3.27, "Taxpayer ID"), 0.17), Below(CaptionAt(4.23, "Closing"), 0.17),
         Below(CaptionAt(5.09, "Proceeds"), 0.17), Below(CaptionAt(6.00, "of R/E Taxes"), 0.17),
         Below(CaptionAt(7.06, "Box 4"), 0.17)}};
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.27, Tin())),
              one(At(4.23, closingDate())), one(RightAt(5.68, Amount("Gross"))),
              one(RightAt(6.78, Amount("Tax"))), one(At(7.15, Flag("Receive", "[ X ]")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.27, Text("Apt. "))),
                    one(At(3.54, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(5.09, Value("Description1")))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))),
                    one(At(5.09, Value("Description2")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    one(At(5.09, Value("Description3")))}),
        line(0.18, {one(At(0.60, Text("Account/Escrow # "))), one(At(1.67, Value("Account"))),
                    one(At(5.09, Value("Description4")))}),
    };
    l.separator = 0.09;
    l.summary = line(0.43, {countAndHash(0.60, 2.15, 0.03, 0.21, QStringLiteral("transferors")),
                            one(totalAt(5.68, "Gross", 0.03)), one(totalAt(6.78, "Tax", 0.21))});
    return l;
}

TRegisterRow Form1099SRegisterRow()
{
    // The blanks are part of each caption's text and set its width. Changing their number moves
    // the caption relative to its column.
    return {.formType = ftS,
            .className = "TrptSRegister",
            .formName = "rptSRegister",
            .title = "1099-S Register Listing",
            .nameCaption = "                Transferor's Name                ",
            .countCaption = "Total transferors recorded:",
            .countAt = 1.89,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 548}},
            .nameAt = 0.47,
            .accountCaption = "  Account/Escrow No.  ",
            .streetCaption = "                     Street Address                     "};
}

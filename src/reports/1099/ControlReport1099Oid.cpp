// The 1099-OID's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099OidControlReport()
{
    TControlReportLayout l;
    l.formType = ftOID;
    l.className = "TrptOID";
    l.formName = "rptOID";
    l.title = "1099-OID Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    // The caption is padded with 26 spaces before "Numerical Information" and 25 after, built with
    // QString(n, u' ').
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 10),
                       CaptionAt(3.16, "Taxpayer ID"),
                       CaptionAt(4.00, QString(26, u' ') + QStringLiteral("Numerical Information") +
                                           QString(25, u' '))}};
    const double a = 4.00, ar = 5.68, b = 5.79, br = 7.43;
    // The fourth and fifth lines print Description1 and Description2 as text at a, with no
    // right-column pair.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.16, Tin())), boxPair(a, "Box 1", ar, Amount("Original")),
                    boxPair(b, "Box 4", br, Amount("Federal"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.16, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Box 2", ar, Amount("Other")),
                    boxPair(b, "Box 6", br, Amount("OriginalUS"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.16, Text("Apt. "))), one(At(3.45, Value("Apartment"))),
                    boxPair(a, "Box 3", ar, Amount("Early")),
                    boxPair(b, "Box 7", br, Amount("Investment"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.16, Cfsp())),
                    one(At(a, Value("Description1")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    one(At(a, Value("Description2")))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // Left-column totals end at 5.69, 0.01 past ar, while right-column totals reuse br. This is
    // the opposite of the 1099-INT and 1099-PATR, which shift their right column instead.
    const double tr = 5.69;
    // The three total rows mirror the three detail lines that carry box pairs. The count and hash
    // sit lower, at 0.09 and 0.27.
    l.summary = line(0.59, {countAndHash(0.60, 2.08, 0.09, 0.27),
                            captionTotal(a, "Box 1", tr, Total("Original"), 0.03),
                            captionTotal(b, "Box 4", br, Total("Federal"), 0.03),
                            captionTotal(a, "Box 2", tr, Total("Other"), 0.21),
                            captionTotal(b, "Box 6", br, Total("OriginalUS"), 0.21),
                            captionTotal(a, "Box 3", tr, Total("Early"), 0.39),
                            captionTotal(b, "Box 7", br, Total("Investment"), 0.39)});
    return l;
}

TRegisterRow Form1099OidRegisterRow()
{
    // Both the name caption and the street caption are space-padded strings.
    return {.formType = ftOID,
            .className = "TrptOIDRegister",
            .formName = "rptOIDRegister",
            .title = "1099-OID Register Listing",
            .nameCaption = "               Recipient's Name              ",
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}},
            .streetCaption = "            Street Address            "};
}

// The 1099-PATR's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

namespace {

// The type of credit of box 10 in proper case: lower-cased, each word capitalised.
TReportValue creditType()
{
    // Lower-cases the whole text, splits it on single spaces, capitalises the first character of
    // each piece and rejoins with single spaces. Runs of spaces survive as empty pieces; for
    // example, "PATRON  CREDIT" becomes "Patron  Credit". An empty Box10Type gives one empty
    // piece, which joins back to an empty string.
    return [](TReturnReport& r) {
        QStringList words = r.text(QStringLiteral("Box10Type")).toLower().split(QLatin1Char(' '));
        // Empty pieces come from consecutive or edge spaces. Skipping them avoids indexing word[0]
        // on an empty string.
        for (QString& word : words)
            if (!word.isEmpty())
                word[0] = word[0].toUpper();
        return words.join(QLatin1Char(' '));
    };
}

} // namespace

TControlReportLayout Form1099PatrControlReport()
{
    TControlReportLayout l;
    l.formType = ftPATR;
    l.className = "TrptPATR";
    l.formName = "rptPATR";
    l.title = "1099-PATR Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 10),
                       CaptionAt(3.12, "Taxpayer ID"),
                       CaptionAt(3.92, "Numerical Information", 27)}};
    // The right-column amounts end at br = 7.45, while their totals end at tr = 7.47.
    const double a = 3.92, ar = 5.73, b = 5.81, br = 7.45;
    // The fifth line replaces the Box 10 caption with the creditType text at b and keeps the Box10
    // amount right-aligned at br.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.12, Tin())), boxPair(a, "Box 1", ar, Amount("Patronage")),
                    boxPair(b, "Box 6", br, Amount("DomesticDeduction"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.12, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Box 2", ar, Amount("NonPatronage")),
                    boxPair(b, "Box 7", br, Amount("InvestmentCredit"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.12, Text("Apt. "))), one(At(3.41, Value("Apartment"))),
                    boxPair(a, "Box 3", ar, Amount("PerUnitRetain")),
                    boxPair(b, "Box 8", br, Amount("WorkOpportunityCredit"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.12, Cfsp())),
                    boxPair(a, "Box 4", ar, Amount("Federal")),
                    boxPair(b, "Box 9", br, Amount("PatronAMTAdjustment"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    boxPair(a, "Box 5", ar, Amount("Redemption")), one(At(b, creditType())),
                    one(RightAt(br, Amount("Box10")))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.13;
    const double tr = 7.47;
    // The total for Box10 is captioned "Box 10", even though the detail line shows the credit type
    // text in that position. The count and hash start at 0.73, like the 1099-MISC, rather than
    // 0.60.
    l.summary = line(0.96, {countAndHash(0.73, 2.34, 0.25, 0.44),
                            captionTotal(a, "Box 1", ar, Total("Patronage"), 0.03),
                            captionTotal(b, "Box 6", tr, Total("DomesticDeduction"), 0.03),
                            captionTotal(a, "Box 2", ar, Total("NonPatronage"), 0.21),
                            captionTotal(b, "Box 7", tr, Total("InvestmentCredit"), 0.21),
                            captionTotal(a, "Box 3", ar, Total("PerUnitRetain"), 0.39),
                            captionTotal(b, "Box 8", tr, Total("WorkOpportunityCredit"), 0.39),
                            captionTotal(a, "Box 4", ar, Total("Federal"), 0.57),
                            captionTotal(b, "Box 9", tr, Total("PatronAMTAdjustment"), 0.57),
                            captionTotal(a, "Box 5", ar, Total("Redemption"), 0.76),
                            captionTotal(b, "Box 10", tr, Total("Box10"), 0.76)});
    return l;
}

TRegisterRow Form1099PatrRegisterRow()
{
    // countAt is set to 1.88 here; the 1099-Q register uses 1.91.
    return {.formType = ftPATR,
            .className = "TrptPATRRegister",
            .formName = "rptPATRRegister",
            .title = "1099-PATR Register Listing",
            .countAt = 1.88,
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

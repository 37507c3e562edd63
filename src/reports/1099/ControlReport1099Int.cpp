// The 1099-INT's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099IntControlReport()
{
    TControlReportLayout l;
    l.formType = ftINT;
    l.className = "TrptINT";
    l.formName = "rptINT";
    l.title = "1099-INT Control Report";
    // Appends " RTN # " and the client's RTN field to the TIN. If the field is missing or empty,
    // the TIN prints alone. For example, TIN text T and RTN N give "T RTN # N".
    l.clientInfo = [](TReturnReport& r) {
        const QString tin = ClientTin()(r);
        const Field* rtn = r.client().findField(QStringLiteral("RTN"));
        const QString number = rtn ? rtn->asString() : QString();
        return number.isEmpty() ? tin : tin + QStringLiteral(" RTN # ") + number;
    };
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.16, "Taxpayer ID"), CaptionAt(3.97, "Numerical Information")}};
    // a and b are where the two caption columns start, and ar and br are where their amounts end.
    // The header's "Numerical Information" caption also begins at a.
    const double a = 3.97, ar = 5.81, b = 5.86, br = 7.46;
    // Not every line carries two box pairs. The second line prints ForeignCountry as plain text at
    // b, and the fifth line prints a "CUSIP" caption at b with its value right-aligned at br.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.16, Tin())), boxPair(a, "Int. income", ar, Amount("InterestIncome")),
                    boxPair(b, "Foreign tax", br, Amount("ForeignTax"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.16, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Early withdrawal", ar, Amount("Early")),
                    one(At(b, Value("ForeignCountry")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.16, Text("Apt. "))), one(At(3.45, Value("Apartment"))),
                    boxPair(a, "Int. on bonds", ar, Amount("InterestOnBonds")),
                    boxPair(b, "Tax-exempt", br, Amount("TaxExempt"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.16, Cfsp())),
                    boxPair(a, "Federal", ar, Amount("Federal")),
                    boxPair(b, "Priv. Activity", br, Amount("PrivateActivity"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    boxPair(a, "Investment", ar, Amount("Investment")), one(At(b, Text("CUSIP"))),
                    one(RightAt(br, Value("CUSIP")))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // Right-column totals end at 7.47, 0.01 past br, while left-column totals reuse ar.
    const double tr = 7.47;
    // Rows 0.21 and 0.76 carry only a left total because the matching detail lines put
    // ForeignCountry and CUSIP text, not amounts, in the right column.
    l.summary = line(0.95, {countAndHash(0.60, 2.10, 0.03, 0.21),
                            captionTotal(a, "Int. income", ar, Total("InterestIncome"), 0.03),
                            captionTotal(b, "Foreign tax", tr, Total("ForeignTax"), 0.03),
                            captionTotal(a, "Early withdrawal", ar, Total("Early"), 0.21),
                            captionTotal(a, "Int. on bonds", ar, Total("InterestOnBonds"), 0.39),
                            captionTotal(b, "Tax-exempt", tr, Total("TaxExempt"), 0.39),
                            captionTotal(a, "Federal", ar, Total("Federal"), 0.57),
                            captionTotal(b, "Priv. Activity", tr, Total("PrivateActivity"), 0.57),
                            captionTotal(a, "Investment", ar, Total("Investment"), 0.76)});
    return l;
}

TRegisterRow Form1099IntRegisterRow()
{
    // secondTinNotice is set here, matching the "2nd Notice" flag in the control report. The
    // account and delivery point share x position 6.18.
    return {.formType = ftINT,
            .className = "TrptIntRegister",
            .formName = "rptIntRegister",
            .title = "1099-INT Register Listing",
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}},
            .apartmentAt = 5.85,
            .accountAt = 6.18,
            .deliveryPointAt = 6.18};
}

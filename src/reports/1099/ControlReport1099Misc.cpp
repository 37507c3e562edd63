// The 1099-MISC's control report and register rows (the model of the family). Positions are inches
// from the left margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099MiscControlReport()
{
    TControlReportLayout l;
    l.formType = ftMISC;
    l.className = "TrptMISC";
    l.formName = "rptMISC";
    l.title = "1099-MISC Control Report";
    // Uses ClientTaxpayerId, where the other forms use ClientTin.
    l.clientInfo = ClientTaxpayerId();
    // The 1099-MISC is the only form in this family that sets trimAddress, and it sets it to
    // false; the others keep the default.
    l.trimAddress = false;
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address", 14),
                       CaptionAt(3.19, "Taxpayer ID"),
                       CaptionAt(4.00, "Numerical Information", 26)}};
    // Left-column amounts end at 5.57 and right-column captions start at 5.68, leaving a 0.11 gap
    // between the two pairs.
    const double a = 4.00, ar = 5.57, b = 5.68, br = 7.46;
    // The first line is 0.21 high; the rest are 0.18. Box 9 in the right column is a flag that
    // prints "[X]  " rather than an amount. The two state lines right-align the bracketed payer
    // state number to end at 3.92, just left of column a at 4.00.
    l.lines = {
        line(0.21, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(3.19, Tin())), boxPair(a, "Box 1", ar, Amount("Rents")),
                    boxPair(b, "Box 7", br, Amount("Nonemployee"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))),
                    one(At(3.19, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Box 2", ar, Amount("Royalties")),
                    boxPair(b, "Box 8", br, Amount("Substitute"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.19, Text("Apt. "))), one(At(3.48, Value("Apartment"))),
                    boxPair(a, "Box 3", ar, Amount("Other")),
                    boxPair(b, "Box 10", br, Amount("CropInsurance"))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))), one(At(3.19, Cfsp())),
                    boxPair(a, "Box 4", ar, Amount("Federal")),
                    boxPair(b, "Box 13", br, Amount("ExcessGoldenParachute"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    boxPair(a, "Box 5", ar, Amount("Fishing")),
                    boxPair(b, "Box 14", br, Amount("AttorneyFees"))}),
        line(0.18, {one(At(0.60, Account())), boxPair(a, "Box 6", ar, Amount("Medical")),
                    boxPair(b, "Box 9", br, Flag("DirectSalesIndicator", "[X]  "))}),
        line(0.18, {boxPair(a, "Box 15a", ar, Amount("Box15a")),
                    boxPair(b, "Box 15b", br, Amount("Box15b"))}),
        line(0.18,
             {one(RightAt(3.92, Bracketed("PayerState1Number"))),
              one(At(a, stateCaption("State1", " Income"))),
              one(RightAt(ar, Amount("State1Income"))), one(At(b, stateCaption("State1", " Tax"))),
              one(RightAt(br, Amount("State1IncomeTax")))}),
        line(0.18,
             {one(RightAt(3.92, Bracketed("PayerState2Number"))),
              one(At(a, stateCaption("State2", " Income"))),
              one(RightAt(ar, Amount("State2Income"))), one(At(b, stateCaption("State2", " Tax"))),
              one(RightAt(br, Amount("State2IncomeTax")))}),
    };
    l.separator = 0.09;
    // The count and hash go on rows 0.38 and 0.57 rather than the top rows. Box 9 has no total
    // because its detail cell is a flag. The "ST Income" and "ST Tax" totals each draw on both
    // states' fields through TotalOf.
    l.summary = line(
        1.56,
        {countAndHash(0.73, 2.23, 0.38, 0.57), captionTotal(a, "Box 1", ar, Total("Rents"), 0.03),
         captionTotal(b, "Box 7", br, Total("Nonemployee"), 0.03),
         captionTotal(a, "Box 2", ar, Total("Royalties"), 0.21),
         captionTotal(b, "Box 8", br, Total("Substitute"), 0.21),
         captionTotal(a, "Box 3", ar, Total("Other"), 0.39),
         captionTotal(b, "Box 10", br, Total("CropInsurance"), 0.39),
         captionTotal(a, "Box 4", ar, Total("Federal"), 0.57),
         captionTotal(b, "Box 13", br, Total("ExcessGoldenParachute"), 0.57),
         captionTotal(a, "Box 5", ar, Total("Fishing"), 0.76),
         captionTotal(b, "Box 14", br, Total("AttorneyFees"), 0.76),
         captionTotal(a, "Box 6", ar, Total("Medical"), 0.94),
         captionTotal(a, "Box 15a", ar, Total("Box15a"), 1.12),
         captionTotal(b, "Box 15b", br, Total("Box15b"), 1.12),
         captionTotal(a, "ST Income", ar, TotalOf({"State1Income", "State2Income"}), 1.30),
         captionTotal(b, "ST Tax", br, TotalOf({"State1IncomeTax", "State2IncomeTax"}), 1.30)});
    return l;
}

TRegisterRow Form1099MiscRegisterRow()
{
    // secondTinNotice is set, matching the "2nd Notice" flag at 3.19 in the control report.
    return {.formType = ftMISC,
            .className = "TrptMiscRegister",
            .formName = "rptMiscRegister",
            .title = "1099-MISC Register Listing",
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

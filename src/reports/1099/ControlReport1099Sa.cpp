// The 1099-SA's control report and register rows. Positions are inches from the left margin;
// a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099SaControlReport()
{
    TControlReportLayout l;
    l.formType = ftSA;
    l.className = "TrptMSA";
    l.formName = "rptMSA";
    l.title = "1099-SA Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts();
    // The header is 0.59 tall with three caption rows at 0, 0.20 and 0.39. That stacks "Earnings
    // on", "Excess" and "Contributions" at 4.61 into one three-line heading.
    l.columnHeader = {
        0.59,
        {CaptionAt(4.61, "Earnings on"), CaptionAt(5.96, "Fair Market"),
         Below(CaptionAt(3.82, "Gross"), 0.20), Below(CaptionAt(4.61, "Excess"), 0.20),
         Below(CaptionAt(5.52, "Dist."), 0.20), Below(CaptionAt(5.96, "Value on"), 0.20),
         Below(CaptionAt(6.89, "Type of"), 0.20), Below(CaptionAt(0.01, "Name"), 0.39),
         Below(CaptionAt(0.60, "Name and Address", 12), 0.39),
         Below(CaptionAt(2.92, "Taxpayer ID"), 0.39), Below(CaptionAt(3.82, "Distribution"), 0.39),
         Below(CaptionAt(4.61, "Contributions"), 0.39), Below(CaptionAt(5.52, "Code"), 0.39),
         Below(CaptionAt(5.96, "Date of Death"), 0.39), Below(CaptionAt(6.89, "Account"), 0.39)}};
    // Line 1 is a little taller, its texts 0.03 in below its top.
    const auto first = [](TReportCell cell) { return one(Below(cell, 0.03)); };
    l.lines = {
        line(0.21, {first(At(0, Value("NameControl"))), first(At(0.60, Address(1))),
                    first(At(2.92, Tin())), first(RightAt(4.48, Amount("Box1"))),
                    first(RightAt(5.39, Amount("Box2"))),
                    first(Centred(5.59, 5.78, Value("DistributionCode"))),
                    first(RightAt(6.74, Amount("Box4"))), first(At(7.03, Flag("Box5HSA", "HSA")))}),
        line(0.18,
             {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(2.92, Text("Apt. "))),
              one(At(3.20, Value("Apartment"))), one(At(6.98, Flag("Box5Archer", "Archer")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(7.07, Flag("Box5MSA", "MA")))}),
        line(0.18, {one(At(0, ForeignMark(), 10)), one(At(0.60, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    // The gap between records here is 0.07, smaller than the 0.09 of the 1099-R and 1099-S
    // reports.
    l.separator = 0.07;
    l.summary = line(0.42, {countAndHash(0.60, 2.30, 0.03, 0.22), one(totalAt(4.48, "Box1", 0.03)),
                            one(totalAt(6.74, "Box4", 0.03)), one(totalAt(5.39, "Box2", 0.22))});
    return l;
}

TRegisterRow Form1099SaRegisterRow()
{
    // No countCaption, countAt or positions are named, so this row takes TRegisterRow's defaults
    // for them.
    return {.formType = ftSA,
            .className = "TrptMSARegister",
            .formName = "rptMSARegister",
            .title = "1099-SA Register Listing",
            .nameCaption = "                 Recipient's Name                ",
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

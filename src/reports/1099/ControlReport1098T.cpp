// The 1098-T's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

// The header has two rows and is 0.38 tall. The captions at 5.17, 5.95 and 6.73 name the boxes
// whose amounts end at a, b and c. First-line boxes are named on the top row and second-line boxes
// on the row below.
TControlReportLayout Form1098TControlReport()
{
    TControlReportLayout l;
    l.formType = ft1098T;
    l.className = "TrptT98T";
    l.formName = "rptT98T";
    l.title = "1098-T Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 550}});
    // These are the right edges of the three amount columns. The detail lines and the summary
    // totals share them, so each total ends under its column. Each edge lies 0.69 to 0.73 right of
    // its caption's start, for example 5.86 against 5.17.
    const double a = 5.86, b = 6.64, c = 7.46;
    l.columnHeader = {
        0.38,
        {CaptionAt(5.17, "Box 1", 4), CaptionAt(5.95, "Box 4", 4), CaptionAt(6.73, "Box 6", 4),
         Below(CaptionAt(0.01, "Name"), 0.18), Below(CaptionAt(0.60, "Name and Address", 13), 0.18),
         Below(CaptionAt(3.01, "Taxpayer ID"), 0.18), Below(CaptionAt(3.82, "Half-Time"), 0.18),
         Below(CaptionAt(4.49, "Graduate"), 0.18), Below(CaptionAt(5.17, "Box 2", 4), 0.18),
         Below(CaptionAt(5.95, "Box 5", 4), 0.18), Below(CaptionAt(6.73, "    Box 10   "), 0.18)}};
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.01, Tin())),
              one(Centred(3.85, 4.35, Flag("Halftime", "[ X ]"))),
              one(Centred(4.51, 5.05, Flag("Graduate", "[ X ]"))), one(RightAt(a, Amount("Box1"))),
              one(RightAt(b, Amount("Box4"))), one(RightAt(c, Amount("Box6")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.01, Text("Apt. "))),
                    one(At(3.29, Value("Apartment"))), one(RightAt(a, Amount("Box2"))),
                    one(RightAt(b, Amount("Box5"))), one(RightAt(c, Amount("Box10")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(3.85, Flag("Box3",
                                      "Institution has changed its reporting method for 2010")))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4))),
                    one(At(3.85, Flag("Box7", "Box 1 or 2 includes amounts for period beginning "
                                              "Jan-Mar 2011")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    // The separator is 0.10, against 0.12 for the 1098-E and most 1099 layouts in this document.
    l.separator = 0.10;
    // Two rows of totals follow the first two detail lines: Box1, Box4 and Box6 at 0.03, and Box2,
    // Box5 and Box10 at 0.21. The count and hash sit on the same two rows at the left.
    l.summary = line(0.40, {countAndHash(0.60, 2.03, 0.03, 0.21, QStringLiteral("students")),
                            one(totalAt(a, "Box1", 0.03)), one(totalAt(b, "Box4", 0.03)),
                            one(totalAt(c, "Box6", 0.03)), one(totalAt(a, "Box2", 0.21)),
                            one(totalAt(b, "Box5", 0.21)), one(totalAt(c, "Box10", 0.21))});
    return l;
}

// Moves the apartment to 5.79 and puts both the account and the delivery point at 6.09, under a
// service provider caption. The count goes at 1.86.
TRegisterRow Form1098TRegisterRow()
{
    return {.formType = ft1098T,
            .className = "TrptT98TRegister",
            .formName = "rptT98TRegister",
            .title = "1098-T Register Listing",
            .nameCaption = "                 Student's Name                   ",
            .countCaption = "Total students recorded:",
            .countAt = 1.86,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 550}},
            .apartmentAt = 5.79,
            .accountAt = 6.09,
            .deliveryPointAt = 6.09,
            .accountCaption = "Service Provider/Acct No"};
}

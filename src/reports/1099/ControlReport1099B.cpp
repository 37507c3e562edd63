// The 1099-B's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

// A single-row header names the first three columns and heads every box with Numerical
// Information. Below it, each detail line carries up to two captioned boxes. The summary repeats
// the captions with a total for each money box and a count for shares.
TControlReportLayout Form1099BControlReport()
{
    TControlReportLayout l;
    l.formType = ftB;
    l.className = "TrptB";
    l.formName = "rptB";
    l.title = "1099-B Control Report";
    l.clientInfo = ClientTin();
    // No extra orders are passed, unlike the layouts with a name index. The register row likewise
    // lists only IX_DEFAULT.
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.20,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.59, "Name and Address"),
                       CaptionAt(2.96, "Taxpayer ID"), CaptionAt(3.92, "Numerical Information")}};
    // How box 2 was reported; the gross proceeds less commissions win when both are marked.
    const TReportValue grossMark = [](TReturnReport& r) {
        // Tested first so that it wins over Gp. With neither flag set the cell is empty.
        if (r.flag(QStringLiteral("Gplc")))
            return QStringLiteral("[GP - COMM]");
        return r.flag(QStringLiteral("Gp")) ? QStringLiteral("[GP]") : QString();
    };
    // a and b are where the left and right box captions start, and ar and br are where their
    // values end. The left pair spans 3.91 to 5.66 and the right 5.73 to 7.47.
    const double a = 3.91, ar = 5.66, b = 5.73, br = 7.47;
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(2.96, Tin())), boxPair(a, "Date of sale", ar, Value("Sale")),
                    boxPair(b, "CUSIP No.", br, Value("Cusip"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))), one(At(2.96, grossMark)),
                    boxPair(a, "Stocks, bonds", ar, Amount("Stocks")),
                    boxPair(b, "Bartering", br, Amount("Bartering"))}),
        line(0.18,
             {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3))),
              one(At(2.96, Text("Apt. "))), one(At(3.24, Value("Apartment"))),
              boxPair(a, "Federal", ar, Amount("Federal")), one(At(b, Value("Description"), 8))}),
        line(0.18, {one(At(0, Flag("Foreign", "(Foreign)"), 10)), one(At(0.59, Address(4))),
                    one(At(2.96, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Shares", ar, Value("Shares")), one(At(b, Value("Classes")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5))),
                    boxPair(a, "Profit 2010", ar, Amount("Profit")),
                    boxPair(b, "Unreal. 2009", br, Amount("UnrealLastYear"))}),
        line(0.18, {one(At(0.59, Account())), one(At(2.96, Flag("Box12", "Box 12 [X]"), 10)),
                    boxPair(a, "Unreal. 2010", ar, Amount("UnrealThisYear")),
                    boxPair(b, "Aggregate", br, Amount("Aggregate"))}),
    };
    l.separator = 0.12;
    // These are the summary's own right edges for the left and right totals, kept apart from ar
    // and br.
    const double tr = 5.68, tbr = 7.46;
    // The summary is 0.95 tall, with rows about 0.18 apart at 0.03, 0.21, 0.39, 0.57 and 0.76.
    // Shares is summed by CountTotal rather than Total. The count and hash sit at 0.16 and 0.35 on
    // the left. Date of sale, CUSIP, Description and Classes get no total.
    l.summary = line(0.95, {captionTotal(a, "Stocks, bonds", tr, Total("Stocks"), 0.03),
                            captionTotal(b, "Bartering", tbr, Total("Bartering"), 0.03),
                            countAndHash(0.59, 2.20, 0.16, 0.35),
                            captionTotal(a, "Federal", tr, Total("Federal"), 0.21),
                            captionTotal(a, "Shares", tr, CountTotal("Shares"), 0.39),
                            captionTotal(a, "Profit 2010", tr, Total("Profit"), 0.57),
                            captionTotal(b, "Unreal. 2009", tbr, Total("UnrealLastYear"), 0.57),
                            captionTotal(a, "Unreal. 2010", tr, Total("UnrealThisYear"), 0.76),
                            captionTotal(b, "Aggregate", tbr, Total("Aggregate"), 0.76)});
    return l;
}

// Turns on the second-TIN notice and moves the apartment to 5.79. The only sort subtitle is
// IX_DEFAULT.
TRegisterRow Form1099BRegisterRow()
{
    return {.formType = ftB,
            .className = "TrptBRegister",
            .formName = "rptBRegister",
            .title = "1099-B Register Listing",
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}},
            .apartmentAt = 5.79};
}

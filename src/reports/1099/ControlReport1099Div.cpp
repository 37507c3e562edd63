// The 1099-DIV's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

// A single-row header sits over six detail lines. Each line pairs a left box and a right box, and
// the fourth line has the foreign country and tax in place of a captioned right box. The summary
// gives a captioned total for every money box.
TControlReportLayout Form1099DivControlReport()
{
    TControlReportLayout l;
    l.formType = ftDIV;
    l.className = "TrptDIVI";
    l.formName = "rptDIVI";
    l.title = "1099-DIV Control Report";
    l.clientInfo = ClientTin();
    // No extra orders are passed, so only the default sorts apply. The register row likewise lists
    // only IX_DEFAULT.
    l.sortSubtitles = ControlReportSorts();
    l.columnHeader = {0.20,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.59, "Name and Address"),
                       CaptionAt(2.96, "Taxpayer ID"), CaptionAt(3.91, "Numerical Information")}};
    // The left box captions start at a and their values end at ar, and the right captions start at
    // b and end at br. So the left pair spans 3.91 to 5.56 and the right 5.70 to 7.42.
    const double a = 3.91, ar = 5.56, b = 5.70, br = 7.42;
    // Column 2.96, beside the address, holds the TIN, then the second-notice flag, the apartment
    // and the Cfsp cell. The last line has no mark in column 0 and starts with the account at
    // 0.59.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.59, Address(1))),
                    one(At(2.96, Tin())), boxPair(a, "Ordinary", ar, Amount("Ordinary")),
                    boxPair(b, "Nondividend", br, Amount("Nondividend"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.59, Address(2))),
                    one(At(2.96, Flag("SecondTINNotice", "2nd Notice"), 10)),
                    boxPair(a, "Qualified", ar, Amount("QualifiedDividends")),
                    boxPair(b, "Federal", br, Amount("Federal"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.59, Address(3))),
                    one(At(2.96, Text("Apt. "))), one(At(3.24, Value("Apartment"))),
                    boxPair(a, "Capital gain", ar, Amount("Capital")),
                    boxPair(b, "Investment", br, Amount("Investment"))}),
        // The foreign tax is left out when there is none; its country prints all the same.
        line(0.18,
             {one(At(0, ForeignMark(), 10)), one(At(0.59, Address(4))), one(At(2.96, Cfsp())),
              boxPair(a, "Section 1250", ar, Amount("S1250")), one(At(b, Value("ForeignCountry"))),
              one(RightAt(br, Amount("ForeignTax", true)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.59, Address(5))),
                    boxPair(a, "Section 1202", ar, Amount("S1202")),
                    boxPair(b, "Cash", br, Amount("Cash"))}),
        line(0.18,
             {one(At(0.59, Account())), boxPair(a, "Collectibles", ar, Amount("Collectibles")),
              boxPair(b, "Noncash", br, Amount("NonCash"))}),
    };
    // The separator is 0.10, against the 0.12 the 1099-B layout uses.
    l.separator = 0.10;
    // The summary's own right edge for the left totals, kept apart from ar, while the right totals
    // reuse br.
    const double tr = 5.59;
    // The summary is 1.13 tall, with six rows at 0.03, 0.21, 0.39, 0.57, 0.76 and 0.94, one per
    // detail line, and twelve totals. The ForeignTax total gets a Foreign tax caption, and
    // ForeignCountry is not totalled. The count and hash sit at 0.35 and 0.57 on the left.
    l.summary = line(1.13, {captionTotal(a, "Ordinary", tr, Total("Ordinary"), 0.03),
                            captionTotal(b, "Nondividend", br, Total("Nondividend"), 0.03),
                            captionTotal(a, "Qualified", tr, Total("QualifiedDividends"), 0.21),
                            captionTotal(b, "Federal", br, Total("Federal"), 0.21),
                            countAndHash(0.59, 2.12, 0.35, 0.57),
                            captionTotal(a, "Capital gain", tr, Total("Capital"), 0.39),
                            captionTotal(b, "Investment", br, Total("Investment"), 0.39),
                            captionTotal(a, "Section 1250", tr, Total("S1250"), 0.57),
                            captionTotal(b, "Foreign tax", br, Total("ForeignTax"), 0.57),
                            captionTotal(a, "Section 1202", tr, Total("S1202"), 0.76),
                            captionTotal(b, "Cash", br, Total("Cash"), 0.76),
                            captionTotal(a, "Collectibles", tr, Total("Collectibles"), 0.94),
                            captionTotal(b, "Noncash", br, Total("NonCash"), 0.94)});
    return l;
}

// Turns on the second-TIN notice, and its only sort subtitle is IX_DEFAULT.
TRegisterRow Form1099DivRegisterRow()
{
    return {.formType = ftDIV,
            .className = "TrptDiviRegister",
            .formName = "rptDiviRegister",
            .title = "1099-DIV Register Listing",
            .secondTinNotice = true,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

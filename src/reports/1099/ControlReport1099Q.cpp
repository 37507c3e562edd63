// The 1099-Q's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

using namespace RV;
using namespace Cells1099;

namespace {

// The indicator column: its two letters, right-aligned in 8 points.
TReportCell indicator(const char* field, const char* letters)
{
    // Every indicator shares right edge 7.47 and size 8. It passes the field and its two letters
    // to Flag, so the letters line up in one column.
    return RightAt(7.47, Flag(field, QString::fromLatin1(letters)), 8);
}

// The FMV total prints only when it is not zero.
TReportValue fmvTotal()
{
    // Total("FMV") is built once and captured by value. The lambda then compares the formatted
    // text to exactly "$0.00", so a zero total rendered any other way would still print.
    const TReportValue total = Total("FMV");
    return [total](TReturnReport& r) {
        const QString text = total(r);
        return text == QLatin1String("$0.00") ? QString() : text;
    };
}

} // namespace

TControlReportLayout Form1099QControlReport()
{
    TControlReportLayout l;
    l.formType = ftQ;
    l.className = "TrptQ";
    l.formName = "rptQ";
    l.title = "1099-Q Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 544}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.57, "Name and Address", 14),
                       CaptionAt(2.98, "Taxpayer ID"), CaptionAt(4.11, "Box 1", 2),
                       CaptionAt(4.91, "Box 2", 2), CaptionAt(5.70, "Box 3", 2),
                       CaptionAt(6.51, "FMV", 2)}};
    // Amounts are staggered across lines: Box1 at 4.65 and Box3 at 6.24 on the first line, Box2 at
    // 5.44 and FMV at 6.97 on the second. Each letter indicator takes its own line in the right
    // column.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.57, Address(1))),
                    one(At(2.98, Tin())), one(RightAt(4.65, Amount("Box1"))),
                    one(RightAt(6.24, Amount("Box3"))), one(indicator("Box4", "TT"))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.57, Address(2))), one(At(2.98, Text("Apt. "))),
                    one(At(3.26, Value("Apartment"))), one(RightAt(5.44, Amount("Box2"))),
                    one(RightAt(6.97, Amount("FMV", true))), one(indicator("Box5P", "PP"))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.57, Address(3))),
                    one(At(2.98,
                           [](TReturnReport& r) {
                               // Unlike the 1099-G tax year cell, this prints the trimmed code. A
                               // blank DistCode prints nothing; otherwise the text is "DIST CODE "
                               // followed by the code.
                               const QString code = r.text(QStringLiteral("DistCode")).trimmed();
                               return code.isEmpty() ? QString()
                                                     : QStringLiteral("DIST CODE ") + code;
                           })),
                    one(indicator("Box5S", "SP"))}),
        line(0.18,
             {one(At(0, ForeignMark())), one(At(0.57, Address(4))), one(indicator("Box5C", "CE"))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.57, Address(5))),
                    one(indicator("Box6", "DB"))}),
        line(0.18, {one(At(0.57, Account()))}),
    };
    l.separator = 0.12;
    // Totals reuse the detail right edges: 4.65 and 6.24 on row 0.04, 5.44 and FMV at 6.97 on row
    // 0.22. Below these, five legend lines explain the letters TT, PP, SP, CE and DB that the
    // indicators print.
    l.summary = line(
        1.34,
        {countAndHash(0.57, 2.08, 0.04, 0.22), one(totalAt(4.65, "Box1", 0.04)),
         one(totalAt(6.24, "Box3", 0.04)), one(totalAt(5.44, "Box2", 0.22)),
         one(Below(RightAt(6.97, fmvTotal()), 0.22)),
         one(Below(At(0.57, Text("TT = Trustee-to-Trustee Transfer")), 0.43)),
         one(Below(At(0.57, Text("PP = Gross Distribution was from a Private Program")), 0.61)),
         one(Below(At(0.57, Text("SP = Gross Distribution was from a State Program")), 0.79)),
         one(Below(At(0.57, Text("CE = Gross Distribution is a Coverdell ESA distribution")),
                   0.96)),
         one(Below(At(0.57, Text("DB = Recipient is not the Designated Beneficiary")), 1.15))});
    return l;
}

TRegisterRow Form1099QRegisterRow()
{
    // countAt is 1.91 here, against 1.88 for the 1099-PATR.
    return {.formType = ftQ,
            .className = "TrptQRegister",
            .formName = "rptQRegister",
            .title = "1099-Q Register Listing",
            .nameCaption = "                 Recipient's Name                ",
            .countAt = 1.91,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}}};
}

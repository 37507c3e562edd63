// The 1099-C's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

#include <QDate>

using namespace RV;
using namespace Cells1099;

TControlReportLayout Form1099CControlReport()
{
    TControlReportLayout l;
    l.formType = ftC;
    l.className = "TrptC";
    l.formName = "rptC";
    l.title = "1099-C Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 546}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(2.98, "Taxpayer ID"), CaptionAt(3.85, "Canceled"),
                       CaptionAt(4.75, "Amount"), CaptionAt(5.51, "Interest"),
                       CaptionAt(6.32, "Fair Market"), CaptionAt(7.12, "Bkrpt")}};
    // The date of the cancellation, mm/dd/yyyy; nothing for a return without one.
    const TReportValue canceled = [](TReturnReport& r) {
        // A missing field and one that holds no valid date both give an empty cell. The four-digit
        // year differs from the two-digit year the 1099-A shows.
        const Field* date = r.returns().findField(QStringLiteral("Canceled"));
        const QDate day = date ? date->asDate() : QDate();
        return day.isValid() ? day.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    };
    const TReportValue bankrupt = [](TReturnReport& r) {
        // The answer is Centred within 7.14 to 7.45, under the Bkrpt caption at 7.12, so it needs
        // none of the blank padding the 1099-A answer carries.
        return r.flag(QStringLiteral("Bankrupt")) ? QStringLiteral("YES") : QStringLiteral("NO");
    };
    // The interest total only where there is one.
    const TReportValue interest = [](TReturnReport& r) {
        // Runs the Total cell on the same report and compares its text. The blank therefore
        // appears only when Total writes zero as exactly $0.00, and any other text, a negative
        // total included, prints.
        const QString total = Total("Interest")(r);
        return total == QLatin1String("$0.00") ? QString() : total;
    };
    // Amount, Interest and FairMarket end at 5.38, 6.17 and 7.01, each right of its caption. The
    // date starts at 3.92, just inside its 3.85 caption.
    l.lines = {
        line(0.18, {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))),
                    one(At(2.98, Tin())), one(At(3.92, canceled)),
                    one(RightAt(5.38, Amount("Amount"))), one(RightAt(6.17, Amount("Interest"))),
                    one(RightAt(7.01, Amount("FairMarket"))), one(Centred(7.14, 7.45, bankrupt))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(2.98, Text("Apt. "))),
                    one(At(3.27, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3))),
                    one(At(4.27, Value("Description1")))}),
        line(0.18, {one(At(0, Flag("Foreign", "(Foreign)"))), one(At(0.60, Address(4))),
                    one(At(4.27, Value("Description2")))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5))),
                    one(At(4.27, Value("Description3")))}),
        line(0.18, {one(At(0.60, Account())),
                    one(At(4.27, Flag("Liable", "Borrower was personally liable for repayment "
                                                "of the debt")))}),
    };
    l.separator = 0.12;
    // The summary is 0.42 tall, with the count and hash on rows 0.03 and 0.21 and the Amount and
    // FairMarket totals on the first row. The interest total sits on the second row at the same
    // 6.17 edge as its detail amount. It is built with Below and RightAt instead of totalAt so
    // that it can be left blank.
    l.summary =
        line(0.42, {countAndHash(0.60, 2.06, 0.03, 0.21, QStringLiteral("debtors")),
                    one(totalAt(5.38, "Amount", 0.03)), one(totalAt(7.01, "FairMarket", 0.03)),
                    one(Below(RightAt(6.17, interest), 0.21))});
    return l;
}

// Places the count at 1.91 and uses the same 546 name sort as the control report.
TRegisterRow Form1099CRegisterRow()
{
    return {.formType = ftC,
            .className = "TrptCRegister",
            .formName = "rptCRegister",
            .title = "1099-C Register Listing",
            .nameCaption = "               Debtor's Name              ",
            .countCaption = "Total debtors recorded:",
            .countAt = 1.91,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 546}}};
}

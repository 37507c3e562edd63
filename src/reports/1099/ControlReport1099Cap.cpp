// The 1099-CAP's control report and register rows. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

#include <QDate>

using namespace RV;
using namespace Cells1099;

// A single-row header sits over six detail lines. Only the first line carries values beyond the
// name, address and marks: the sale date, receipts, shares and class of stock. The summary totals
// receipts alone.
TControlReportLayout Form1099CapControlReport()
{
    TControlReportLayout l;
    l.formType = ftCAP;
    l.className = "TrptCAP";
    l.formName = "rptCAP";
    l.title = "1099-CAP Control Report";
    l.clientInfo = ClientTin();
    l.sortSubtitles = ControlReportSorts({{"IX_NAME1", 583}});
    l.columnHeader = {0.18,
                      {CaptionAt(0.01, "Name"), CaptionAt(0.60, "Name and Address"),
                       CaptionAt(3.16, "Taxpayer ID"), CaptionAt(4.06, "Date"),
                       CaptionAt(4.74, "Receipts"), CaptionAt(5.78, "Shares"),
                       CaptionAt(6.46, "Class of Stock")}};
    // The date of the sale or exchange as a short date; nothing for a return without one.
    const TReportValue sold = [](TReturnReport& r) {
        // M/d/yyyy drops leading zeros, unlike the MM/dd pictures of the other layouts. A missing
        // field and an invalid date both give an empty cell.
        const Field* date = r.returns().findField(QStringLiteral("TransactionDate"));
        const QDate day = date ? date->asDate() : QDate();
        return day.isValid() ? day.toString(QStringLiteral("M/d/yyyy")) : QString();
    };
    // The date starts at 4.08, under its 4.06 caption. Receipts ends at 5.61 with a dollar sign.
    // Shares is a plain value right-aligned at 6.30, ahead of the class text at 6.46.
    l.lines = {
        line(0.18,
             {one(At(0, Value("NameControl"))), one(At(0.60, Address(1))), one(At(3.16, Tin())),
              one(At(4.08, sold)), one(RightAt(5.61, AmountWithDollar("Receipts"))),
              one(RightAt(6.30, Value("Shares"))), one(At(6.46, Value("Classes")))}),
        line(0.18, {one(At(0, VoidMark())), one(At(0.60, Address(2))), one(At(3.16, Text("Apt. "))),
                    one(At(3.45, Value("Apartment")))}),
        line(0.18, {one(At(0, CorrectionMark("CORR-G", "CORR-C"))), one(At(0.60, Address(3)))}),
        line(0.18, {one(At(0, ForeignMark())), one(At(0.60, Address(4)))}),
        line(0.18, {one(At(0, DeliveryPoint())), one(At(0.60, Address(5)))}),
        line(0.18, {one(At(0.60, Account()))}),
    };
    l.separator = 0.12;
    // The count and hash sit on rows 0.03 and 0.21. Only Receipts is totalled, ending at 5.61
    // under its detail column, and shares and class get no total.
    l.summary = line(0.43, {countAndHash(0.60, 2.30, 0.03, 0.21, QStringLiteral("shareholders")),
                            one(totalAt(5.61, "Receipts", 0.03))});
    return l;
}

// Places the count at 2.06 and uses the 583 name sort, as the control report does.
TRegisterRow Form1099CapRegisterRow()
{
    return {.formType = ftCAP,
            .className = "TrptCAPRegister",
            .formName = "rptCAPRegister",
            .title = "1099-CAP Register Listing",
            .nameCaption = "          Shareholder's Name          ",
            .countCaption = "Total shareholders recorded:",
            .countAt = 2.06,
            .ownSortSubtitles = {{"IX_DEFAULT", 529}, {"IX_NAME1", 583}}};
}

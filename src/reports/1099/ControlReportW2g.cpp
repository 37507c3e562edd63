// The W-2G's control report and register rows. Positions are inches from the left margin; a
// right-aligned amount names where it ends.
#include "core/FormTypeTable.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "reports/1099/Report1099Cells.h"
#include "reports/RegisterListing.h"

#include <QDate>

using namespace RV;
using namespace Cells1099;

namespace {

// The winner's lines as the report builds them from the return: the names, the street with its
// apartment, the city line and the TIN line; the empty lines among the second to the fourth
// are closed up, so the TIN line moves up with them.
QString winnerLine(TReturnReport& r, int line)
{
    // The apartment joins the street with " #" only when it is not blank, so a street S with
    // apartment 4B reads "S #4B".
    const QString apartment = r.text(QStringLiteral("Apartment")).trimmed();
    QString street = r.text(QStringLiteral("Street")).trimmed();
    if (!apartment.isEmpty())
        street += QStringLiteral(" #") + r.text(QStringLiteral("Apartment"));
    // A foreign winner's city line is Street3 as stored; any other winner's line is built by
    // CityStateZip40.
    const QString city =
        r.flag(QStringLiteral("Foreign"))
            ? r.text(QStringLiteral("Street3"))
            : CityStateZip40(r.text(QStringLiteral("City")), r.text(QStringLiteral("State")),
                             r.text(QStringLiteral("Zip")), r.text(QStringLiteral("ZipExt")));
    // The formatted TIN is trimmed, so an all-blank result counts as missing and prints "NO
    // TAXPAYER ID?".
    const QString tin = FormatTIN(r.text(QStringLiteral("TINType")), r.text(QStringLiteral("TIN")),
                                  r.suppressDashes())
                            .trimmed();
    QStringList lines{r.text(QStringLiteral("Name1")).trimmed()};
    for (const QString& middle : {r.text(QStringLiteral("Name2")).trimmed(), street, city})
        if (!middle.trimmed().isEmpty())
            lines << middle;
    lines << (tin.isEmpty() ? QStringLiteral("NO TAXPAYER ID?") : QStringLiteral("TIN: ") + tin);
    return lines.value(line - 1);
}

// Each Winner cell rebuilds every line and keeps only its own, so the five cells build the list
// five times per record.
TReportValue Winner(int line)
{
    return [line](TReturnReport& r) { return winnerLine(r, line); };
}

TReportValue DateWon()
{
    // A missing Box4 field gives a null QDate, which fails isValid. Dates not later than the
    // cut-off in the test also print nothing.
    return [](TReturnReport& r) {
        const Field* won = r.returns().findField(QStringLiteral("Box4"));
        const QDate date = won ? won->asDate() : QDate();
        return date.isValid() && date > QDate(1899, 12, 30) ? date.toString("MM/dd/yyyy")
                                                            : QString();
    };
}

TReportCell bold(TReportCell cell)
{
    cell.bold = true;
    return cell;
}

} // namespace

TControlReportLayout FormW2gControlReport()
{
    TControlReportLayout l;
    l.formType = ftW2G;
    l.className = "TrptW2G";
    l.formName = "rptW2G";
    l.title = "W-2G Control Report";
    // This report takes RangeSubtitle rather than ClientTin, and its date filter works on Box4,
    // the same field DateWon prints.
    l.clientInfo = RangeSubtitle();
    l.dateRanges = TDateRanges{.caption = "W-2G Date of Winnings Filter",
                               .groups = {{.caption = " Date of Winnings ",
                                           .field = "Box4",
                                           .subtitle = "Date of Winnings ",
                                           .invalid = "Invalid date range",
                                           .fromWord = "On or After ",
                                           .toWord = "On or Before "}},
                               .noneFound = "No activity found ",
                               .help = 3110,
                               .noneFoundNamesRange = true,
                               .oneRecipientCaption = " Check for the Selected Winner Only ",
                               .oneRecipientLine = "*** SINGLE WINNER DETAIL ***"};
    // The date sort carries its own subtitle text. The register row below repeats these three
    // entries after IX_DEFAULT.
    l.sortSubtitles = ControlReportSorts(
        {{"IX_NAME1", 574}, {"IX_TRX", 575}, {"IX_DATEWON", 0, "Sorted by Date Won"}});
    // at stacks a caption top inches below the header's top. Four rows at 0.04, 0.21, 0.39 and
    // 0.57 fit in the 0.76 header.
    const auto at = [](double x, const char* caption, double top) {
        return Below(CaptionAt(x, caption), top);
    };
    l.columnHeader = {0.76,
                      {at(0, "                Name and Address                ", 0.57),
                       at(2.64, "Date Won", 0.21), at(2.64, "Transaction No.", 0.39),
                       at(2.64, "Wager Information", 0.57), at(4.11, "Gross Winnings", 0.04),
                       at(4.11, "Fed. Income Tax", 0.21), at(4.11, "State Income Tax", 0.39),
                       at(4.11, "Identical Wagers", 0.57), at(5.56, "Race", 0.21),
                       at(5.56, "Cashier", 0.39), at(5.56, "Window", 0.57),
                       at(6.28, "First ID Number", 0.39), at(6.28, "Second ID Number", 0.57)}};
    const double right = 5.13;
    // The test trims but the printed code does not. The code lands at 5.16, just past Box14's
    // amount ending at 5.13, so the line reads as the amount then "/ code".
    const TReportValue state = [](TReturnReport& r) {
        const QString code = r.text(QStringLiteral("Box13")).trimmed();
        return code.isEmpty() ? QString() : QStringLiteral("/ ") + r.text(QStringLiteral("Box13"));
    };
    // CorrectedC is tested first, so with both flags set "[CORR-C]" prints.
    const TReportValue correction = [](TReturnReport& r) {
        if (r.flag(QStringLiteral("CorrectedC")))
            return QStringLiteral("[CORR-C]");
        return r.flag(QStringLiteral("CorrectedG")) ? QStringLiteral("[CORR-G]") : QString();
    };
    l.lines = {
        line(0.18,
             {one(At(0, Winner(1))), one(At(2.64, DateWon())), one(RightAt(right, Amount("Box1"))),
              one(At(5.56, Value("Box6"))), one(At(6.28, Value("Box11")))}),
        line(0.18, {one(At(0, Winner(2))), one(At(2.64, Value("Box5"))),
                    one(RightAt(right, Amount("Box2"))), one(At(5.56, Value("Box8"))),
                    one(At(6.28, Value("Box12")))}),
        line(0.18, {one(At(0, Winner(3))), one(At(2.64, Value("WagerDescription"))),
                    one(RightAt(right, Amount("Box14"))), one(At(5.16, state)),
                    one(At(5.56, Value("Box10")))}),
        line(0.18, {one(At(0, Winner(4))), one(At(2.64, Text("Name Ctrl:"))),
                    one(At(3.29, Value("NameControl"))), one(RightAt(right, Amount("Box7")))}),
        line(0.18, {one(bold(At(0, Winner(5)))), one(At(2.64, correction)),
                    one(bold(RightAt(7.45, Flag("Void", "** VOID **"))))}),
    };
    // A separator of zero leaves no gap between records.
    l.separator = 0;
    // The totals' rows, 0.03 to 0.57, follow the order of the record lines: Box1, Box2, Box14,
    // Box7. The winner text from specificWinner sits 0.55 down, under the count.
    l.summary =
        line(0.77, {countAndHash(0.62, 2.03, 0.13, 0.31, QStringLiteral("winners")),
                    one(Below(At(0.62, [](TReturnReport& r) { return r.specificWinner(); }), 0.55)),
                    one(totalAt(5.14, "Box1", 0.03)), one(totalAt(5.14, "Box2", 0.21)),
                    one(totalAt(5.14, "Box14", 0.39)), one(totalAt(5.14, "Box7", 0.57))});
    return l;
}

TRegisterRow FormW2gRegisterRow()
{
    // The account slot shows Box5 under the "Transaction" caption, and Box4, the date won, goes
    // below it.
    return {.formType = ftW2G,
            .className = "TrptW2GRegister",
            .formName = "rptW2GRegister",
            .title = "W-2G Register Listing",
            .nameCaption = "               Winner's Name                ",
            .countCaption = "Total winners recorded:",
            .countAt = 1.73,
            .ownSortSubtitles = {{"IX_DEFAULT", 529},
                                 {"IX_NAME1", 574},
                                 {"IX_TRX", 575},
                                 {"IX_DATEWON", 0, "Sorted by Date Won"}},
            .nameAt = 0.47,
            .tinAt = 2.77,
            .streetAt = 3.59,
            .apartmentAt = 5.86,
            .accountAt = 6.33,
            .deliveryPointAt = 5.86,
            .accountCaption = "       Transaction       ",
            .accountField = "Box5",
            .dateBelowAccount = "Box4"};
}

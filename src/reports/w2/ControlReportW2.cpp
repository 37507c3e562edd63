// The control report row of the W-2 window: each W-2 in six lines (the employee's name and
// address on the left, boxes 1 to 11 and 14 in columns, box 12 on the right), then the count,
// the hash of SSNs, the totals of boxes 1 to 11 and a grid of the box 12 totals by code.
// Positions are inches from the left margin; a right-aligned value names where it ends.
#include "core/FormTypeTable.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "reports/ControlReport.h"

namespace {

using namespace RV;

// The box 12 codes summed, in the order of the report's running values; I, O, U and X are
// summed too but have no place in the grid.
QStringList box12Codes()
{
    QStringList codes;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        codes << QString(QLatin1Char(letter));
    codes << QStringLiteral("AA") << QStringLiteral("BB") << QStringLiteral("CC");
    return codes;
}

QString codeSum(const QString& code)
{
    return QStringLiteral("Box12:") + code;
}

// The employee's city line: the province line and country code abroad.
QString cityLine(TReturnReport& r)
{
    if (r.flag(QStringLiteral("Foreign")))
        return r.text(QStringLiteral("ForeignStatePostalCC")) + QStringLiteral(" (") +
               r.text(QStringLiteral("CountryCode")) + QLatin1Char(')');
    return CityStateZip40(r.text(QStringLiteral("City")), r.text(QStringLiteral("State")),
                          r.text(QStringLiteral("Zip")), r.text(QStringLiteral("ZipExt")));
}

// Lines 3 and 4 of the record block: the city line moves up when there is no second street.
TReportValue thirdLine()
{
    return [](TReturnReport& r) {
        const QString street2 = r.text(QStringLiteral("Street2")).trimmed();
        return street2.isEmpty() ? cityLine(r) : street2;
    };
}

TReportValue fourthLine()
{
    return [](TReturnReport& r) {
        return r.text(QStringLiteral("Street2")).trimmed().isEmpty() ? QString() : cityLine(r);
    };
}

TReportValue indicators()
{
    return [](TReturnReport& r) {
        QString text;
        if (r.flag(QStringLiteral("Void")))
            text += QStringLiteral("[VOID] ");
        if (r.flag(QStringLiteral("StatutoryEmployee")))
            text += QStringLiteral("[STATUTORY] ");
        if (r.flag(QStringLiteral("RetirementPlan")))
            text += QStringLiteral("[RET. PLAN] ");
        if (r.flag(QStringLiteral("ThirdPartySickPay")))
            text += QStringLiteral("[3RD PARTY]");
        return text.trimmed();
    };
}

// The SSN as the W-2 prints it ("APPLIED FOR", blank for third-party sick pay), never empty.
TReportValue ssn()
{
    return [](TReturnReport& r) {
        const QString tin =
            FormatTINForPrint(r.text(QStringLiteral("TINType")), r.text(QStringLiteral("TIN")),
                              r.flag(QStringLiteral("ThirdPartySickPay")),
                              r.flag(QStringLiteral("AppliedFor")), r.suppressDashes());
        return tin.isEmpty() ? QStringLiteral("000-00-0000") : tin;
    };
}

TReportValue controlNumber()
{
    return [](TReturnReport& r) {
        const QString control = r.text(QStringLiteral("Control"));
        return control.trimmed().isEmpty() ? QString() : QStringLiteral("CONTROL # ") + control;
    };
}

// "TIN " and the employer's number; a payer of third-party sick pay without one keeps the
// label's own text.
TReportValue employerTin()
{
    return [](TReturnReport& r) {
        QString tin = r.clientTin();
        if (tin.trimmed().isEmpty()) {
            const Field* sickPay = r.client().findField(QStringLiteral("W3ThirdPartySickPayPayer"));
            if (sickPay && sickPay->asBool())
                return QStringLiteral("Client Information");
            tin = QStringLiteral("000-00-0000");
        }
        return QStringLiteral("TIN ") + tin;
    };
}

TReportCell amount(double right, const char* field, bool blankZero = false)
{
    return RightAt(right, Amount(field, blankZero), 8);
}

TReportCell caption(double right, const char* text, double top)
{
    return Below(RightAt(right, Text(QString::fromLatin1(text)), 10), top);
}

TReportCell codeCaption(const char* text, double top)
{
    return Below(Centred(6.54, 6.86, Text(QString::fromLatin1(text)), 10), top);
}

TReportCell sumAt(double right, const QString& name, double top)
{
    return Below(RightAt(right, BlankTotal(name), 8), top);
}

} // namespace

TControlReportLayout FormW2ControlReport()
{
    TControlReportLayout l;
    l.formType = ftW2;
    l.className = "TrptW2";
    l.formName = "rptW2";
    l.title = "W-2 Control Report";
    l.clientInfo = employerTin();
    l.sortSubtitles = {{"IX_DEFAULT", 529}, {"IX_TIN", 530}, {"IX_CONTROL", 551},
                       {"IX_STATE", 567},   {"IX_ZIP", 576}, {"IX_NAME", 552}};
    l.columnHeader = {0.62,
                      {caption(6.46, "Nonqual", 0), codeCaption("Box", 0),
                       caption(3.11, "Wages", 0.20), caption(4.01, "SS Wages", 0.20),
                       caption(4.92, "SS Tax", 0.20), caption(5.65, "SS Tips", 0.20),
                       caption(6.46, "Adv EIC", 0.20), codeCaption("12", 0.20),
                       Below(At(0, Text(QStringLiteral("Employee Name and Address")), 10), 0.40),
                       caption(3.11, "Federal WH", 0.40), caption(4.01, "MD Wages", 0.40),
                       caption(4.92, "MD Tax", 0.40), caption(5.65, "All Tips", 0.40),
                       caption(6.46, "Dep Care", 0.40), codeCaption("Code", 0.40),
                       caption(7.50, "Amount", 0.40)}};
    const auto left = [](TReportValue value) {
        TReportCell cell = At(0, std::move(value), 9);
        cell.width = 2.15;
        return cell;
    };
    const auto code = [](const char* field) { return At(6.65, Value(field), 8); };
    const auto box14 = [](const char* field) { return At(5.39, Value(field), 8); };
    l.lines = {
        {0.20,
         {left(Trimmed("EmployeeFullName")), amount(3.11, "Wages"), amount(4.01, "SSWages"),
          amount(4.91, "SSTax"), amount(5.66, "SSTips"), amount(6.47, "NQPlans"), code("B12Code1"),
          amount(7.50, "B12Amt1", true)}},
        {0.20,
         {left(Trimmed("Street")), amount(3.11, "Federal"), amount(4.01, "MDWages"),
          amount(4.91, "MDTax"), amount(5.66, "AllTips"), amount(6.47, "AdvEIC"), code("B12Code2"),
          amount(7.50, "B12Amt2", true)}},
        {0.20,
         {left(thirdLine()), amount(6.47, "DepCare"), code("B12Code3"),
          amount(7.50, "B12Amt3", true)}},
        {0.20,
         {left(fourthLine()), box14("B14Line1"), code("B12Code4"), amount(7.50, "B12Amt4", true)}},
        {0.20, {At(0, indicators(), 8), box14("B14Line2")}},
        {0.20, {At(0, ssn(), 10), At(1.12, controlNumber(), 9), box14("B14Line3")}},
    };
    l.separator = 0;
    l.summedFields = {"Wages",  "Federal", "SSWages", "SSTax",   "MDWages", "MDTax",
                      "SSTips", "AllTips", "AdvEIC",  "NQPlans", "DepCare"};
    // Box 12 is summed slot by slot into the total of the slot's code.
    for (const QString& boxCode : box12Codes())
        l.ownSums.push_back(
            {codeSum(boxCode), [boxCode](TReturnReport& r) {
                 qint64 sum = 0;
                 for (int slot = 1; slot <= 4; ++slot) {
                     const Money value = r.money(QStringLiteral("B12Amt%1").arg(slot));
                     if (!value.isZero() &&
                         r.text(QStringLiteral("B12Code%1").arg(slot)).trimmed() == boxCode)
                         sum += value.raw();
                 }
                 return sum;
             }});
    std::vector<TReportCell> summary = {
        Below(At(0, Text(QStringLiteral("Total employees:")), 8), 0.03),
        Below(At(0.92, Count(), 8), 0.03),
        sumAt(3.11, QStringLiteral("Wages"), 0.03),
        sumAt(4.01, QStringLiteral("SSWages"), 0.03),
        sumAt(4.91, QStringLiteral("SSTax"), 0.03),
        sumAt(5.66, QStringLiteral("SSTips"), 0.03),
        sumAt(6.48, QStringLiteral("NQPlans"), 0.03),
        Below(RightAt(7.50, Text(QStringLiteral("Totals are below")), 8), 0.03),
        Below(At(0, Text(QStringLiteral("Hash of SSN:")), 8), 0.21),
        Below(At(0.92, Hash(), 8), 0.21),
        sumAt(3.11, QStringLiteral("Federal"), 0.21),
        sumAt(4.01, QStringLiteral("MDWages"), 0.21),
        sumAt(4.91, QStringLiteral("MDTax"), 0.21),
        sumAt(5.66, QStringLiteral("AllTips"), 0.21),
        sumAt(6.48, QStringLiteral("AdvEIC"), 0.21),
        sumAt(6.48, QStringLiteral("DepCare"), 0.39),
        Below(At(0, Text(QStringLiteral("Box 12 Totals")), 10), 0.43),
    };
    // The grid: five columns of five codes, a caption and its total right-aligned.
    struct GridColumn
    {
        double captionAt, totalEnd;
        const char* codes[5];
    };
    const GridColumn grid[] = {{0.01, 1.12, {"A", "B", "C", "D", "E"}},
                               {1.68, 2.79, {"F", "G", "H", "J", "K"}},
                               {3.19, 4.28, {"L", "M", "N", "P", "Q"}},
                               {4.73, 5.82, {"R", "S", "T", "V", "W"}},
                               {6.32, 7.47, {"Y", "Z", "AA", "BB", "CC"}}};
    const double rows[] = {0.64, 0.82, 1.00, 1.18, 1.37};
    for (const GridColumn& column : grid)
        for (int row = 0; row < 5; ++row) {
            const QString boxCode = QString::fromLatin1(column.codes[row]);
            summary.push_back(
                Below(At(column.captionAt, Text(boxCode + QLatin1Char(')')), 8), rows[row]));
            summary.push_back(sumAt(column.totalEnd, codeSum(boxCode), rows[row]));
        }
    l.summary = {1.56, summary};
    return l;
}

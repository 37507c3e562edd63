/*
 * Builds the corrected state and local wage report. Each row prints the employee with the SSN
 * beneath. Two lines follow from the same record: the previously reported side, with fields
 * prefixed "P", and the corrected side, prefixed "C". A grey child band separates the rows. Eight
 * grand sums, four per side in kAmounts order, are built together with the summary cells, and each
 * cell captures the index of its own sum. A zero amount prints blank in a row, and a negative
 * grand total prints in parentheses.
 */
#include "W2cStateWageReport.h"

#include "core/TinFormat.h"
#include "db/Table.h"

namespace {

using namespace RV;

// The amounts of a side, in the order of the columns and of the report's sums.
const char* const kAmounts[] = {"StateWages", "StateTax", "LocalWages", "LocalTax"};

// The amount is read and formatted only when the cell prints.
TReportValue amount(const QString& field)
{
    return [field](TReturnReport& r) { return CorrectedStateWageAmountText(r.money(field)); };
}

// One line of a row: the side's state, its amounts and its locality.
std::vector<TReportCell> sideCells(const QString& side, double top)
{
    // These are the right ends of the four amount columns in kAmounts order. The grand-total ends
    // are 0.01 inch further right except for local tax.
    const double ends[] = {3.78, 4.70, 6.51, 7.50};
    std::vector<TReportCell> cells = {
        Below(At(2.45, Value((side + QStringLiteral("State")).toLatin1().constData()), 8), top),
        Below(At(4.77, Value((side + QStringLiteral("Local")).toLatin1().constData()), 8), top)};
    for (int i = 0; i < 4; ++i)
        cells.push_back(Below(RightAt(ends[i], amount(side + QLatin1String(kAmounts[i])), 8), top));
    return cells;
}

} // namespace

// Text that parses as zero, such as "0.00", gives an empty string. Text that does not parse as a
// number is returned unchanged.
QString CorrectedStateWageAmountText(Money amount)
{
    const QString text = ReportAmountText(amount);
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    return number && value == 0 ? QString() : text;
}

QString CorrectedStateWageSumText(qint64 tenThousandths)
{
    const QString text = Money::fromRaw(tenThousandths).toDisplayText();
    // A leading minus is replaced by parentheses, so "-12.50" becomes "(12.50)". Other text is
    // returned as is.
    return text.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + text.mid(1) + QLatin1Char(')')
                                             : text;
}

TrptW2CStateWage::TrptW2CStateWage(Table& work, Table& client)
    : TReturnReport(FormName(), QStringLiteral("Corrected State and Local Wage Report"), work,
                    client)
{
    BuildPageHeader(
        10, [](TReturnReport& r) { return QStringLiteral("Taxpayer ID ") + r.clientTin(); }, false);
    // The height is set after BuildPageHeader, so it overrides whatever height that call gave the
    // page header.
    Report.pageHeader.height = 0.65;

    TReportCell localTax = Below(RightAt(7.50, Text(QStringLiteral("Local Tax")), 9), 0.20);
    localTax.underline = true;
    Report.columnHeader = Band(
        TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
        {0.40,
         {RightAt(7.50,
                  Text(QStringLiteral("- - - - - - - - - - - - - - Previously Reported / Corrected "
                                      "Information - - - - - - - - - - - - -")),
                  9),
          Below(CaptionAt(0, QStringLiteral("Employee (Last, First Initial)"), 0, 9), 0.20),
          Below(CaptionAt(2.45, QStringLiteral("ST"), 0, 9), 0.20),
          Below(CaptionAt(3.05, QStringLiteral("State Wages"), 0, 9), 0.20),
          Below(CaptionAt(4.17, QStringLiteral("State Tax"), 0, 9), 0.20),
          Below(CaptionAt(4.77, QStringLiteral("Locality"), 0, 9), 0.20),
          Below(CaptionAt(5.76, QStringLiteral("Local Wages"), 0, 9), 0.20), localTax}});

    const TReportValue employee = [](TReturnReport& r) {
        return r.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
               r.text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
               r.text(QStringLiteral("MiddleInitial")).trimmed();
    };
    const TReportValue ssn = Ssn("TIN");
    TReportLine row{0.38, {At(0, employee, 8), Below(At(0, ssn, 8), 0.20)}};
    for (const auto& [side, top] : {std::pair{"P", 0.0}, std::pair{"C", 0.20}}) {
        const std::vector<TReportCell> cells = sideCells(QLatin1String(side), top);
        row.cells.insert(row.cells.end(), cells.begin(), cells.end());
    }
    Report.detail = Band(TReportBand::Kind::Detail, QStringLiteral("DetailBand1"), row);
    TReportBand separator{TReportBand::Kind::Child, QStringLiteral("ChildBand1"), 0.08};
    separator.fill = QColor(192, 192, 192);
    Report.detail.children.push_back(separator);

    // The sums of the previous side, then of the corrected side, over every row.
    Report.sums.clear();
    TReportLine summary{0.40, {Below(At(1.35, Text(QStringLiteral("Grand Totals:")), 10), 0.03)}};
    const double ends[] = {3.79, 4.71, 6.52, 7.50};
    for (const auto& [side, top] : {std::pair{"P", 0.03}, std::pair{"C", 0.21}})
        for (int i = 0; i < 4; ++i) {
            const QString field = QLatin1String(side) + QLatin1String(kAmounts[i]);
            TReportSum sum;
            sum.value = [this, field] { return money(field).raw(); };
            Report.sums.push_back(sum);
            // This is the position of the sum just added: 0 for the previous state wages, up to 7
            // for the corrected local tax. Capturing it ties each summary cell to its own sum.
            const int index = int(Report.sums.size()) - 1;
            summary.cells.push_back(Below(RightAt(
                                              ends[i],
                                              [index](TReturnReport& r) {
                                                  return CorrectedStateWageSumText(
                                                      r.Report.sum(index));
                                              },
                                              8),
                                          top));
        }
    Report.summary = Band(TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"), summary);
}

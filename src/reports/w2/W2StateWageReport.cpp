/*
 * Builds the state and local wage report and the text of its sums. Rows are grouped by state and
 * by locality. The group headers never print, but on each group change they store the current
 * State and Local values in m_state and m_local, which the footers read later. Eleven running sums
 * are indexed by the Sum enum and kept at the group levels 1, 0 and -1. The locality footer, the
 * state footer and the summary print them through ruledSum, which formats the raw ten-thousandths
 * with StateWageSumText. SetSuppressDetails hides only the detail band.
 */
#include "W2StateWageReport.h"

#include "core/TinFormat.h"
#include "db/Table.h"

#include <cstdlib>

namespace {

using namespace RV;

// The sums, in the order of the report's running totals.
enum Sum {
    // Each value is the index passed to Report.sum, so this order must match the list built at the
    // end of the constructor. The state and grand blocks are walked as StateStateWages + i and
    // GrandStateWages + i, so within each block the order must stay state wages, state tax, local
    // wages, local tax.
    LocalCount,
    LocalWages,
    LocalTax,
    StateStateWages,
    StateStateTax,
    StateLocalWages,
    StateLocalTax,
    GrandStateWages,
    GrandStateTax,
    GrandLocalWages,
    GrandLocalTax,
};

const QColor RuleColour(Qt::black);

// A sum ending at right with a rule above it.
std::vector<TReportItem> ruledSum(TrptW2StateWage& report, double right, int sum)
{
    // The rule spans the 0.95 inch that ends where the right-aligned value ends. The value starts
    // 0.03 inch lower so it clears the 0.01-inch rule.
    TReportItem rule;
    rule.x = right - 0.95;
    rule.width = 0.95;
    rule.fill = RuleColour;
    rule.fillHeight = 0.01;
    TReportItem value;
    value.x = right;
    value.top = 0.03;
    value.align = TextAlign::Right;
    value.font = {8, false, false};
    // The height is the 8-point font in inches with a quarter extra: 8 / 72 × 1.25 ≈ 0.139 inch.
    value.height = 8 / 72.0 * 1.25;
    // The sum is read when the item prints, so it shows the value current at that footer. The
    // report is captured by reference and must outlive the item.
    value.text = [&report, sum] { return StateWageSumText(report.Report.sum(sum)); };
    return {rule, value};
}

void addItems(TReportBand& band, const std::vector<TReportItem>& items)
{
    band.items.insert(band.items.end(), items.begin(), items.end());
}

} // namespace

// Worked example: -1234567 ten-thousandths is -123.4567. Adding 50 and dividing by 100 gives 12346
// cents, that is 123 whole units and 46 cents, so the result is "-123.46".
QString StateWageSumText(qint64 tenThousandths)
{
    // Whole cents, half away from zero.
    const qint64 cents = (std::llabs(tenThousandths) + 50) / 100;
    QString whole;
    const QString digits = QString::number(cents / 100);
    // With no whole units the integer part stays empty, so 0.5 prints as ".50" and zero as ".00".
    if (cents / 100 != 0)
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // A comma goes before each digit whose count of remaining digits is a multiple of
            // three. For "1234567" that is before indexes 1 and 4, giving "1,234,567".
            if (i > 0 && (digits.size() - i) % 3 == 0)
                whole += QLatin1Char(',');
            whole += digits.at(i);
        }
    // The minus sign is tested on the rounded cents, so a negative value that rounds to zero
    // prints ".00", not "-.00".
    return (tenThousandths < 0 && cents != 0 ? QStringLiteral("-") : QString()) + whole +
           QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

TrptW2StateWage::TrptW2StateWage(Table& work, Table& client)
    : TReturnReport(FormName(), QStringLiteral("State and Local Wage Report"), work, client)
{
    BuildPageHeader(
        10,
        [](TReturnReport& r) {
            // The cast relies on this header being built only by this constructor, so r is always
            // a TrptW2StateWage.
            return QStringLiteral("Taxpayer ID ") + r.clientTin() +
                   (static_cast<TrptW2StateWage&>(r).SuppressDetails()
                        ? QStringLiteral(" -- Details Suppressed")
                        : QString());
        },
        false);
    Report.columnHeader =
        Band(TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
             {0.20,
              {CaptionAt(0, "ST", 0, 9), CaptionOver(0.29, 0.94, "Last Name", 9),
               CaptionOver(1.33, 1.98, "First Name", 9), CaptionOver(2.19, 2.29, "M", 9),
               CaptionAt(2.41, "      SSN      ", 0, 9), CaptionAt(3.41, "State Wages", 0, 9),
               CaptionAt(4.56, "State Tax", 0, 9), CaptionAt(5.21, "Locality", 0, 9),
               CaptionAt(5.90, "Local Wages", 0, 9), [] {
                   TReportCell cell = RightAt(7.50, Text(QStringLiteral("Local Tax")), 9);
                   cell.underline = true;
                   return cell;
               }()}});
    const TReportValue ssn = Ssn("TIN");
    Report.detail = Band(
        TReportBand::Kind::Detail, QStringLiteral("DetailBand1"),
        {0.16,
         {At(0, Value("State"), 8), At(0.29, Value("LastName"), 8), At(1.33, Value("FirstName"), 8),
          At(2.20, Value("MiddleInitial"), 8), At(2.38, ssn, 8),
          RightAt(4.15, Amount("StateWages", true), 8), RightAt(5.09, Amount("StateTax", true), 8),
          At(5.21, Value("Local"), 8), RightAt(6.64, Amount("LocalWages", true), 8),
          RightAt(7.50, Amount("LocalTax", true), 8)}});

    // The group headers never print: they only remember the group for its footer.
    TReportGroup stateGroup;
    // The key is evaluated per record, and a new State value starts a new state group. The state
    // group comes first in Report.groups.
    stateGroup.key = [this] { return QVariant(text(QStringLiteral("State"))); };
    stateGroup.header = {TReportBand::Kind::GroupHeader, QStringLiteral("GroupState"), 0};
    // Returning false suppresses printing. The assignment still runs on each state change, which
    // is how the footer gets the state's name.
    stateGroup.header.beforePrint = [this] {
        m_state = text(QStringLiteral("State"));
        return false;
    };
    TReportGroup localGroup;
    localGroup.key = [this] { return QVariant(text(QStringLiteral("Local"))); };
    localGroup.header = {TReportBand::Kind::GroupHeader, QStringLiteral("GroupLocal"), 0};
    localGroup.header.beforePrint = [this] {
        m_local = text(QStringLiteral("Local"));
        return false;
    };

    localGroup.footer = Band(TReportBand::Kind::GroupFooter, QStringLiteral("FooterLocal"),
                             {0.24,
                              {Below(At(
                                         1.34,
                                         [this](TReturnReport&) {
                                             // Example: a LocalCount of 3, m_state "OH" and a
                                             // blank m_local give "3 OH / LOCAL EMPLOYEES". A
                                             // count of 1 uses the singular.
                                             const qint64 count = Report.sum(LocalCount);
                                             const QString local = m_local.trimmed().isEmpty()
                                                                       ? QStringLiteral("LOCAL")
                                                                       : m_local;
                                             return QString::number(count) + QLatin1Char(' ') +
                                                    m_state + QStringLiteral(" / ") + local +
                                                    (count == 1 ? QStringLiteral(" EMPLOYEE")
                                                                : QStringLiteral(" EMPLOYEES"));
                                         },
                                         8),
                                     0.03)}});
    addItems(localGroup.footer, ruledSum(*this, 6.64, LocalWages));
    addItems(localGroup.footer, ruledSum(*this, 7.50, LocalTax));

    stateGroup.footer =
        Band(TReportBand::Kind::GroupFooter, QStringLiteral("FooterState"),
             {0.28,
              {Below(At(
                         1.34,
                         [this](TReturnReport&) { return m_state + QStringLiteral(" TOTALS"); }, 8),
                     0.03)}});
    Report.summary = Band(TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"),
                          {0.28, {Below(At(1.34, Text(QStringLiteral("GRAND TOTALS")), 8), 0.03)}});
    const double ends[] = {4.15, 5.09, 6.64, 7.50};
    for (int i = 0; i < 4; ++i) {
        // i walks the four columns, so the offset picks wages, tax, local wages and local tax in
        // the same order as ends.
        addItems(stateGroup.footer, ruledSum(*this, ends[i], StateStateWages + i));
        addItems(Report.summary, ruledSum(*this, ends[i], GrandStateWages + i));
    }
    Report.groups = {stateGroup, localGroup};

    // Every row counts, also while the details are suppressed.
    const auto amount = [this](const char* field) {
        // The field name is copied into the closure. Money is read from the current record each
        // time the sum accumulates.
        const QString name = QString::fromLatin1(field);
        return [this, name] { return money(name).raw(); };
    };
    const auto sum = [](std::function<qint64()> value, int level) {
        TReportSum s;
        s.value = std::move(value);
        s.groupLevel = level;
        s.everyRecord = true;
        return s;
    };
    // The order mirrors the Sum enum. The first sum adds 1 per record, which gives the locality's
    // employee count.
    Report.sums = {sum([] { return qint64(1); }, 1), sum(amount("LocalWages"), 1),
                   sum(amount("LocalTax"), 1),       sum(amount("StateWages"), 0),
                   sum(amount("StateTax"), 0),       sum(amount("LocalWages"), 0),
                   sum(amount("LocalTax"), 0),       sum(amount("StateWages"), -1),
                   sum(amount("StateTax"), -1),      sum(amount("LocalWages"), -1),
                   sum(amount("LocalTax"), -1)};
}

void TrptW2StateWage::SetSuppressDetails(bool flag)
{
    // Only the detail band is disabled. The groups, their footers, the summary and the sums still
    // run.
    m_suppressDetails = flag;
    Report.detail.enabled = !flag;
}

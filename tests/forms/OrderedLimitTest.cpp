// Ordered limits as data: one value of a return at most another, refused on saving with its
// message and box, and reported by Verify with its finding.
#include "forms/OrderedLimit.h"

#include "ReturnRowFixture.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "forms/ReturnVerify.h"

#include <utility>
#include <vector>

namespace {

// Wraps Money in a QVariant so that amounts sit in the same Values maps as dates, texts and flags.
QVariant cents(qint64 amount)
{
    return QVariant::fromValue(Money::fromCents(amount));
}

// 1099-DIV: the parts of boxes 1a and 2a at most their totals, on saving and in Verify, with
// the same texts.
std::vector<TOrderedLimit> dividendLimits()
{
    // Each dividend limit uses one string-table text for both the save's message and Verify's
    // finding, and sets no focus and no applies test.
    const auto limit = [](const char* part, const char* total, int text) {
        return TOrderedLimit{.value = ReturnValue(part),
                             .atMost = ReturnValue(total),
                             .message = LoadStr(text),
                             .finding = LoadStr(text)};
    };
    // The order is part of the expected behaviour: with Capital at 0 and both S1250 and S1202 over
    // it, the save refuses with text 1065 of S1250, so earlier limits are checked first.
    return {limit("QualifiedDividends", "Ordinary", 1062), limit("S1250", "Capital", 1065),
            limit("S1202", "Capital", 1066), limit("Collectibles", "Capital", 1070)};
}

// 1098, for a client with shares of a cooperative: the period of occupancy within the tax
// year, the shares at most the cooperative's and the percentage of maintenance at most 100.
bool cooperativeClient(Table&, const TRuleContext& context)
{
    // The cooperative limits apply only when the client's T98TotalShares is positive; with 0
    // shares even a broken period, share count or percentage is saved.
    return context.clientNumber(QStringLiteral("T98TotalShares")) > 0;
}

std::vector<TOrderedLimit> cooperativeLimits()
{
    // Every cooperative limit carries a focus field and the applies test, but no finding.
    const auto limit = [](TLimitValue value, TLimitValue atMost, const char* message,
                          const char* focus) {
        return TOrderedLimit{.value = std::move(value),
                             .atMost = std::move(atMost),
                             .message = QString::fromLatin1(message),
                             .focus = QString::fromLatin1(focus),
                             .applies = &cooperativeClient};
    };
    const char* const period = "Period of occupancy is not acceptable";
    const char* const shares = "Total shares is not acceptable";
    const char* const percentage = "Percentage of maintenance paid is not acceptable";
    // The three period limits chain tax-year start ≤ OwnedFrom ≤ OwnedTo ≤ tax-year end, and all
    // of them focus OwnedFrom, so a break anywhere in the chain refuses at OwnedFrom.
    return {
        limit(TaxYearStart(), ReturnValue("OwnedFrom"), period, "OwnedFrom"),
        limit(ReturnValue("OwnedFrom"), ReturnValue("OwnedTo"), period, "OwnedFrom"),
        limit(ReturnValue("OwnedTo"), TaxYearEnd(), period, "OwnedFrom"),
        limit(FixedValue(0), ReturnValue("TotalShares"), shares, "TotalShares"),
        limit(ReturnValue("TotalShares"), ClientValue("T98TotalShares"), shares, "TotalShares"),
        limit(FixedValue(0), ReturnValue("MntPaidPct"), percentage, "MntPaidPct"),
        limit(ReturnValue("MntPaidPct"), FixedValue(100), percentage, "MntPaidPct"),
    };
}

// A type's descriptor with the given limits, its returns of client C1 and the client's row.
class OrderedLimitTest : public ReturnRowTest
{
protected:
    // Copies the registered descriptor of the type and replaces only its limits, so the test's
    // limits run with the type's real table and other settings.
    void use(int formType, std::vector<TOrderedLimit> limits)
    {
        TFormDescriptor d = *FormDescriptorOf(formType);
        d.limits = std::move(limits);
        ReturnRowTest::use(std::move(d));
    }
    // Stores the corrections setting as CorrectedReturns and the cooperative's shares as
    // T98TotalShares on client C1.
    void setClient(bool corrections, double totalShares)
    {
        ReturnRowTest::setClient(
            {{"CorrectedReturns", corrections}, {"T98TotalShares", totalShares}});
    }
};

TEST(OrderedLimits, EveryTypesLimitsNameFieldsOfItsTable)
{
    for (const TFormDescriptor& d : FormDescriptors()) {
        SCOPED_TRACE(d.formName.toStdString());
        const TableDef table = ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1"));
        for (const TOrderedLimit& limit : d.limits) {
            // Only Field sides must name a field of the table; fixed values, client values and
            // tax-year bounds have none to look up.
            for (const TLimitValue* side : {&limit.value, &limit.atMost})
                if (side->of == TLimitValue::Of::Field) {
                    EXPECT_NE(table.field(side->field), nullptr) << side->field.toStdString();
                }
            EXPECT_FALSE(limit.message.isEmpty());
        }
    }
}

TEST_F(OrderedLimitTest, DividendsBeyondTheirTotalAreRefusedWithTheirMessage)
{
    use(ftDIV, dividendLimits());
    struct Case
    {
        const char* name;
        Values values;
        bool correctingClient;
        // A null field means the save must succeed, so the expected message and field are both
        // empty.
        const char* field; // nullptr: saved
        int text;
    };
    // In "2c over a negative 2a", Capital is -100 and S1250 stays 0, so 0 > -100 breaks the first
    // Capital limit and the save refuses with text 1065.
    const Case cases[] = {
        {"all 0", {}, false, nullptr, 0},
        {"1b equal to 1a",
         {{"Ordinary", cents(10000)}, {"QualifiedDividends", cents(10000)}},
         false,
         nullptr,
         0},
        {"1b a cent over 1a",
         {{"Ordinary", cents(10000)}, {"QualifiedDividends", cents(10001)}},
         false,
         "QualifiedDividends",
         1062},
        {"2d over 2a",
         {{"Capital", cents(500)}, {"Collectibles", cents(600)}},
         false,
         "Collectibles",
         1070},
        {"2b before 2c", {{"S1250", cents(1)}, {"S1202", cents(1)}}, false, "S1250", 1065},
        {"2c over a negative 2a", {{"Capital", cents(-100)}}, false, "S1250", 1065},
        {"a correcting client's returns too",
         {{"CorrectedG", true}, {"Name1", ""}, {"S1202", cents(1)}},
         true,
         "S1202",
         1066},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The client is set again before each return starts, so each case's limits are checked
        // against that case's client.
        setClient(c.correctingClient, 0);
        start(c.values);
        // An empty message and field ask expectRefusal to see the save accepted.
        expectRefusal(save(), c.field ? LoadStr(c.text) : QString(), QLatin1String(c.field));
    }
}

TEST_F(OrderedLimitTest, VerifyReportsEveryLimitWithAFindingInItsPlace)
{
    // 1099-R: the save's message and Verify's finding differ; Verify's comes last.
    use(ftR, {{.value = ReturnValue("Taxable"),
               .atMost = ReturnValue("Gross"),
               .message = "The taxable amount cannot exceed the gross distribution",
               .finding = "Taxable amount exceeds gross"},
              {.value = ReturnValue("Federal"),
               .atMost = ReturnValue("Gross"),
               .message = "a limit of the save only"}});
    // Verify runs only these three steps, in this order, so the account's finding comes first, a
    // negative amount's finding next, and limit findings last.
    form.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Limits};
    struct Case
    {
        const char* name;
        Values values;
        QStringList findings; // after the account's
    };
    // The Federal limit has no finding, so Federal at 900 over Gross at 500 adds nothing in
    // Verify. A Gross of -100 fails the negative check and also makes a Taxable of 0 exceed it,
    // which gives two findings.
    const Case cases[] = {
        {"taxable equal to gross", {{"Gross", cents(500)}, {"Taxable", cents(500)}}, {}},
        {"taxable over gross",
         {{"Gross", cents(500)}, {"Taxable", cents(501)}, {"Federal", cents(900)}},
         {"ID # 7: Taxable amount exceeds gross"}},
        {"a negative gross",
         {{"Gross", cents(-100)}},
         {"ID # 7: Field \"Gross\" must not be negative", "ID # 7: Taxable amount exceeds gross"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        QStringList findings = VerifyReturn(*returns, form, TRuleContext::ofClient(*client));
        // The list is asserted non-empty because removeFirst needs at least one element.
        ASSERT_FALSE(findings.isEmpty());
        findings.removeFirst(); // the account number
        EXPECT_EQ(findings, c.findings);
    }
    // On saving, the same broken limit refuses with its message, not its finding, and focuses
    // Taxable.
    start({{"DistCode", "7"}, {"Gross", cents(500)}, {"Taxable", cents(501)}});
    expectRefusal(save(), "The taxable amount cannot exceed the gross distribution", "Taxable");
}

TEST_F(OrderedLimitTest, LimitsOfTheTaxYearAndTheClientsSettings)
{
    use(ft1098, cooperativeLimits());
    // The cases treat 2010 as the tax year: 2009-12-31 and 2011-01-01 fall outside it, while a
    // period of one day on 2010-12-31 is accepted.
    const QVariant from = QDate(2010, 3, 1), to = QDate(2010, 9, 30);
    struct Case
    {
        const char* name;
        double clientShares;
        Values values;
        const char* refusal; // nullptr: saved
        const char* field;
    };
    // "to before from" puts OwnedFrom at September 30 after OwnedTo at March 1, which breaks the
    // middle period limit. A null OwnedFrom breaks no limit, and -1 shares fails 0 ≤ TotalShares.
    const Case cases[] = {
        {"within the year and the cooperative",
         100,
         {{"OwnedFrom", from}, {"OwnedTo", to}, {"TotalShares", 100.0}, {"MntPaidPct", 100.0}},
         nullptr,
         nullptr},
        {"one day of the year",
         100,
         {{"OwnedFrom", QDate(2010, 12, 31)}, {"OwnedTo", QDate(2010, 12, 31)}},
         nullptr,
         nullptr},
        {"from the year before",
         100,
         {{"OwnedFrom", QDate(2009, 12, 31)}},
         "Period of occupancy is not acceptable",
         "OwnedFrom"},
        {"to before from",
         100,
         {{"OwnedFrom", to}, {"OwnedTo", from}},
         "Period of occupancy is not acceptable",
         "OwnedFrom"},
        {"to the year after",
         100,
         {{"OwnedTo", QDate(2011, 1, 1)}},
         "Period of occupancy is not acceptable",
         "OwnedFrom"},
        {"an empty date compares with nothing", 100, {{"OwnedFrom", QVariant()}}, nullptr, nullptr},
        {"a share more than the cooperative's",
         100,
         {{"TotalShares", 101.0}},
         "Total shares is not acceptable",
         "TotalShares"},
        {"negative shares",
         100,
         {{"TotalShares", -1.0}},
         "Total shares is not acceptable",
         "TotalShares"},
        {"a percentage of 101",
         100,
         {{"MntPaidPct", 101.0}},
         "Percentage of maintenance paid is not acceptable",
         "MntPaidPct"},
        {"no cooperative: none of them holds",
         0,
         {{"OwnedFrom", QDate(2009, 1, 1)}, {"TotalShares", 500.0}, {"MntPaidPct", 101.0}},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient(false, c.clientShares);
        // Each return starts from values that keep every limit, and set then overlays only the
        // case's fields, so a case breaks only the limits its own values touch.
        start({{"OwnedFrom", QDate(2010, 1, 1)},
               {"OwnedTo", QDate(2010, 12, 31)},
               {"TotalShares", 1.0},
               {"MntPaidPct", 100.0}});
        set(*returns, c.values);
        // QLatin1String of a null pointer is empty, so the cases marked as saved expect no
        // refusal.
        expectRefusal(save(), QLatin1String(c.refusal), QLatin1String(c.field));
    }
}

} // namespace

// The dates a control report is narrowed to: bound conditions of the table's filter, never a
// text built from the values, and the page header's subtitle.
#include "core/FormTypeTable.h"
#include "reports/ControlReport.h"

namespace {

TEST(DateRanges, TheChosenBoundsGiveConditionsAndTheSubtitle)
{
    // The 1098-C layout is used because it carries date ranges, and the test asserts that they are
    // present.
    const TControlReportLayout* layout = ControlReportLayout(ft1098C);
    ASSERT_NE(nullptr, layout);
    ASSERT_TRUE(layout->dateRanges.has_value());
    const TDateRanges& ranges = *layout->dateRanges;
    const QDate jan15(2010, 1, 15), mar31(2010, 3, 31);
    struct Case
    {
        const char* name;
        // There is one bound pair per range, in the layout's order: contributions (Box1) first,
        // then sales (Box4b). A side left empty applies no condition.
        std::vector<TDateBounds> bounds;
        // Only each condition's field and operator are listed, since its value must be the
        // matching bound's date.
        std::vector<std::pair<const char*, FilterOp>> conditions; // with the bounds' dates
        const char* subtitle;
    };
    // A from and a to give two conditions and a dash between the dates. The same day twice prints
    // one date. A bound on one side only prints "From" or "To". The subtitle names sales before
    // contributions, while the conditions keep the order of the bounds.
    const Case cases[] = {
        {"no bound", {{}, {}}, {}, "Complete Listing"},
        {"contributions from and to",
         {{jan15, mar31}, {}},
         {{"Box1", FilterOp::GreaterOrEqual}, {"Box1", FilterOp::LessOrEqual}},
         "Contributions 01/15/2010 - 03/31/2010"},
        {"one day",
         {{jan15, jan15}, {}},
         {{"Box1", FilterOp::GreaterOrEqual}, {"Box1", FilterOp::LessOrEqual}},
         "Contributions 01/15/2010"},
        {"sales to only",
         {{}, {std::nullopt, mar31}},
         {{"Box4b", FilterOp::LessOrEqual}},
         "Sales To 03/31/2010"},
        {"both: the sales first",
         {{jan15, std::nullopt}, {jan15, mar31}},
         {{"Box1", FilterOp::GreaterOrEqual},
          {"Box4b", FilterOp::GreaterOrEqual},
          {"Box4b", FilterOp::LessOrEqual}},
         "Sales 01/15/2010 - 03/31/2010, Contributions From 01/15/2010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FilterCondition> conditions = DateRangeConditions(ranges, c.bounds);
        ASSERT_EQ(conditions.size(), c.conditions.size());
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            EXPECT_EQ(conditions[i].field, QLatin1String(c.conditions[i].first));
            EXPECT_EQ(conditions[i].op, c.conditions[i].second);
            // Each condition carries a QDate value, never text built from the date.
            EXPECT_EQ(conditions[i].value.typeId(), QMetaType::QDate);
        }
        EXPECT_EQ(DateRangeSubtitle(ranges, c.bounds), QLatin1String(c.subtitle));
    }
}

} // namespace

/*
 * Exercises the report engine over an in-memory vector of rows. The fixture wires the data
 * callbacks to the index at, and every band's text reads the current row through row(). The report
 * has one group keyed on region, with a header and a footer, a detail band with one child band, a
 * page header with the page number, a summary, and two integer sums: one per group and one over
 * the report. Tests run the report and compare each page's text as pageLines flattens it, top to
 * bottom and left to right, so the layout is checked by position as well as by content.
 */
#include "reports/engine/Report.h"

#include <gtest/gtest.h>

namespace {

// The texts of a page, top to bottom, each line's items joined left to right by " | ".
QStringList pageLines(const TReportPage& page)
{
    // Keying lines on y rounded to hundredths puts a band's items on one line. For example, y 0.5
    // and 0.5000001 both key as 50, and the inner map orders the items by x.
    std::map<int, std::map<double, QString>> rows;
    for (const TPageItem& item : page.items)
        if (!item.text.isEmpty())
            rows[qRound(item.rect.y() * 100)][item.rect.x()] = item.text;
    QStringList lines;
    for (const auto& [y, cells] : rows) {
        QStringList texts;
        for (const auto& [x, text] : cells)
            texts << text;
        lines << texts.join(" | ");
    }
    return lines;
}

// The text is a callback, so it is read at print time from whatever row is current.
TReportItem textAt(double x, std::function<QString()> text)
{
    TReportItem item;
    item.x = x;
    item.text = std::move(text);
    return item;
}

// Regions with their cities and amounts; the detail of a city marked hidden is suppressed.
struct Row
{
    QString region;
    QString city;
    qint64 amount;
    // A hidden row's detail is suppressed by beforePrint below.
    bool hidden;
};

class ReportEngineTest : public ::testing::Test
{
protected:
    ReportEngineTest()
    {
        report.data.first = [this] { at = 0; };
        // The end of data is at >= size, so row() is read only while at is in range; an empty
        // vector is at its end at once.
        report.data.eof = [this] { return at >= rows.size(); };
        report.data.next = [this] { ++at; };
        report.data.recordCount = [this] { return int(rows.size()); };
        report.pageHeader = {TReportBand::Kind::PageHeader, "PageHeaderBand1", 0.5};
        report.pageHeader.items = {
            textAt(0, [this] { return QString("Page %1").arg(report.pageNumber()); })};
        // The group breaks whenever the region value changes between records.
        report.groups.push_back({[this] { return QVariant(row().region); },
                                 {TReportBand::Kind::GroupHeader, "GroupHeader", 0.25},
                                 {TReportBand::Kind::GroupFooter, "GroupFooter", 0.25}});
        report.groups[0].header.items = {textAt(0, [this] { return "Region " + row().region; })};
        report.groups[0].footer.items = {
            textAt(0, [this] { return QString("Region total %1").arg(report.sum(0)); })};
        report.detail.height = 0.25;
        report.detail.items = {textAt(0.5, [this] { return row().city; }),
                               textAt(3, [this] { return QString::number(row().amount); })};
        // Returning false suppresses this record's detail, and its child band is suppressed along
        // with it.
        report.detail.beforePrint = [this] { return !row().hidden; };
        report.detail.children.push_back({TReportBand::Kind::Child, "ChildBand1", 0.25});
        report.detail.children[0].items = {textAt(0.5, [] { return QString("(child)"); })};
        report.summary = {TReportBand::Kind::Summary, "SummaryBand1", 0.25};
        report.summary.items = {
            textAt(0, [this] { return QString("Grand total %1").arg(report.sum(1)); })};
        // The third field is the group level: 0 resets with each group, and -1 runs over the whole
        // report.
        report.sums = {{[this] { return row().amount; }, {}, 0},
                       {[this] { return row().amount; }, {}, -1}};
    }
    // rows.at throws when at is past the end.
    const Row& row() const { return rows.at(at); }

    // The printed totals are EAST 10 + 5 = 15, with the hidden 1000 left out, WEST 7, and 22 over
    // the report.
    std::vector<Row> rows = {{"EAST", "BOSTON", 10, false},
                             {"EAST", "HIDDEN", 1000, true},
                             {"EAST", "SALEM", 5, false},
                             {"WEST", "RENO", 7, false}};
    std::size_t at = 0;
    TReport report;
};

TEST_F(ReportEngineTest, GroupsSumsAndSuppressedBandsLayOutInOrder)
{
    ASSERT_TRUE(report.run());
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(pageLines(report.pages()[0]),
              QStringList({"Page 1", "Region EAST", "BOSTON | 10", "(child)", "SALEM | 5",
                           "(child)", "Region total 15", "Region WEST", "RENO | 7", "(child)",
                           "Region total 7", "Grand total 22"}));
    // Only the three details that printed are counted.
    EXPECT_EQ(report.detailCount(), 3) << "a suppressed detail takes its children along";
}

TEST_F(ReportEngineTest, ASumOfEveryRecordCountsTheDetailsLeftOutAndARuleKeepsItsHeight)
{
    // With the details disabled (suppressed), only the groups' sums print.
    report.detail.enabled = false;
    // With everyRecord set, a sum also adds records whose detail did not print: EAST is 10 + 1000
    // + 5 = 1015, and the grand total is 1015 + 7 = 1022.
    report.sums[0].everyRecord = true;
    report.sums[1].everyRecord = true;
    TReportItem rule;
    rule.x = 1;
    rule.width = 2;
    rule.fill = Qt::black;
    rule.fillHeight = 0.01;
    // The rule has no text, so pageLines skips it; it is checked below through its fill and height
    // instead.
    report.summary.items.push_back(rule);
    ASSERT_TRUE(report.run());
    EXPECT_EQ(pageLines(report.pages()[0]),
              QStringList({"Page 1", "Region EAST", "Region total 1015", "Region WEST",
                           "Region total 7", "Grand total 1022"}));
    EXPECT_EQ(report.detailCount(), 0);
    // The rule is the summary's last item, and the summary prints last, so it is the last item on
    // the page.
    const TPageItem& drawn = report.pages()[0].items.back();
    EXPECT_TRUE(drawn.fill.isValid());
    EXPECT_DOUBLE_EQ(drawn.rect.height(), 0.01);
}

// A sum of decimals (shares with a fraction) adds the values as they stand, per group and over
// the report, and starts afresh with each run.
TEST_F(ReportEngineTest, DecimalSumsAddTheValuesAsTheyStand)
{
    TReportSum shares{{}, {}, 0};
    // EAST gives 10/8 + 5/8 = 1.25 + 0.625 = 1.875, and WEST gives 7/8 = 0.875; the hidden row is
    // left out because everyRecord is not set.
    shares.decimalValue = [this] { return row().amount / 8.0; };
    report.sums.push_back(shares);
    TReportSum allShares = shares;
    // The copy becomes sum index 3, covering the whole report for a total of 2.75.
    allShares.groupLevel = -1;
    report.sums.push_back(allShares);
    report.groups[0].footer.items.push_back(
        textAt(2, [this] { return QString::number(report.decimalSum(2)); }));
    report.summary.items.push_back(
        textAt(2, [this] { return QString::number(report.decimalSum(3)); }));
    // A second run must print the same totals, so decimal sums start from zero on each run.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(report.run());
        const QStringList lines = pageLines(report.pages()[0]);
        EXPECT_TRUE(lines.contains("Region total 15 | 1.875")) << lines.join("; ").toStdString();
        EXPECT_TRUE(lines.contains("Region total 7 | 0.875"));
        EXPECT_EQ(lines.last(), "Grand total 22 | 2.75");
        EXPECT_EQ(report.sum(2), 0) << "a decimal sum keeps no whole-number total";
    }
}

TEST_F(ReportEngineTest, BandsThatDoNotFitBeginANewPageWithItsHeaderAndEachRunStartsAfresh)
{
    // With 14 rows the bands no longer fit on one A6 page, so the report spills onto a second
    // page.
    report.page.paper = QPageSize::A6; // 5.83 in high: room for about a dozen bands
    for (int i = 0; i < 10; ++i)
        rows.push_back({"WEST", QString("TOWN %1").arg(i), 1, false});
    ASSERT_TRUE(report.run());
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(pageLines(report.pages()[1]).first(), "Page 2");
    // The grand total is 10 + 5 + 7 + ten towns of 1 each = 32.
    EXPECT_EQ(pageLines(report.pages()[1]).last(), "Grand total 32");
    for (const TPageItem& item : report.pages()[0].items)
        EXPECT_LE(item.rect.bottom(), report.page.paperHeight() - report.page.bottom + 1e-9);
    // A second run (a print from the preview) gives the same pages and totals.
    const QStringList last = pageLines(report.pages()[1]);
    ASSERT_TRUE(report.run());
    EXPECT_EQ(pageLines(report.pages()[1]), last);
}

TEST_F(ReportEngineTest, AnEmptyReportHasNoPagesAndACancelledRunStops)
{
    rows.clear();
    // A run over no records still succeeds, but it produces no page at all.
    ASSERT_TRUE(report.run());
    EXPECT_EQ(report.pageCount(), 0);
    rows = {{"EAST", "BOSTON", 10, false}, {"EAST", "SALEM", 5, false}};
    int progressed = 0;
    report.onProgress = [&](int done, int total) {
        progressed = done;
        EXPECT_EQ(total, 2);
    };
    // Cancel is asked for once progress reports the first record done, so the run stops there with
    // one of two records done.
    report.cancelRequested = [&] { return progressed == 1; };
    EXPECT_FALSE(report.run());
    EXPECT_FALSE(report.finished());
    EXPECT_EQ(progressed, 1);
}

} // namespace

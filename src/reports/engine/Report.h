#pragma once

#include "ReportPage.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// One printed value of a band: a text placed in the band (x and top from the band's left
// margin and top), its box from x over width (0: as wide as the text; a right-aligned item of
// width 0 ends at x). The text is asked for when the band prints.
struct TReportItem
{
    double x = 0;
    double top = 0;
    double width = 0;
    TextAlign align = TextAlign::Left;
    TReportFont font;
    std::function<QString()> text;
    // A filled rectangle instead of a text: from top down to the band's bottom, or fillHeight
    // high (a rule) when that is set.
    QColor fill;
    double fillHeight = 0;
    double height = 0.18;
};

// The sides of a band that are ruled, as a frame drawn along its edges.
struct TReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.01; // inches
};

// A band of the report: its height, what it prints, and its before-print event, which may
// keep it from printing (false). A band's children print right after it, in order, and only
// when it printed.
struct TReportBand
{
    enum class Kind {
        Title,
        PageHeader,
        ColumnHeader,
        GroupHeader,
        Detail,
        Child,
        GroupFooter,
        Summary,
        PageFooter
    };
    Kind kind = Kind::Detail;
    QString name;
    double height = 0.18;
    bool enabled = true;
    QColor fill; // the whole band filled (a separator), when valid
    TReportFrame frame;
    // The band begins a new page when it prints and something other than the headers is on
    // the page; its before-print event may set it.
    bool forceNewPage = false;
    // Each child tests its own before-print event: one left out does not end the chain.
    bool independentChildren = false;
    std::vector<TReportItem> items;
    std::function<bool()> beforePrint;
    std::vector<TReportBand> children;
};

// A level of grouping: a new group begins when the key changes from one record to the next;
// its footer prints before the next group's header, and after the last record.
struct TReportGroup
{
    std::function<QVariant()> key;
    TReportBand header;
    TReportBand footer;
};

// A running sum over the records whose detail band printed (and that when accepts), reset at
// the start of each run or, for a group's sum, at each header of that group.
struct TReportSum
{
    std::function<qint64()> value;
    std::function<bool()> when;
    int groupLevel = -1; // -1: over the whole report
    // Counts the records whose detail band was left out too (details suppressed).
    bool everyRecord = false;
    qint64 total = 0;
    // A sum of decimal numbers, added as they stand (a count of shares with a fraction), kept
    // beside the whole-number total.
    std::function<double()> decimalValue;
    double decimalTotal = 0;
};

// The records a report walks, in their order.
struct TReportData
{
    std::function<void()> first;
    std::function<bool()> eof;
    std::function<void()> next;
    std::function<int()> recordCount;
};

// The banded report engine: a run walks the data once and lays out pages: the page header on
// every page (title band on the first), the column header under it, per record the group
// bands, the detail band and its children, then the summary, with the page footer at the foot
// of every page. A band that does not fit on the page begins a new one. The pages are kept for
// the preview and for printing; each run starts afresh.
class TReport
{
public:
    TPageSetup page;
    QString title;
    bool printIfEmpty = false;
    TReportData data;
    // Runs before each run starts: the place to zero what the report's events keep.
    std::function<void()> beforePrint;
    // A band of each kind, empty when the report has none; the detail band carries its chain.
    TReportBand titleBand{TReportBand::Kind::Title, QStringLiteral("TitleBand1"), 0, false};
    TReportBand pageHeader{TReportBand::Kind::PageHeader, QStringLiteral("PageHeaderBand1"), 0,
                           false};
    TReportBand columnHeader{TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
                             0, false};
    TReportBand detail{TReportBand::Kind::Detail, QStringLiteral("DetailBand1")};
    TReportBand summary{TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"), 0, false};
    TReportBand pageFooter{TReportBand::Kind::PageFooter, QStringLiteral("PageFooterBand1"), 0,
                           false};
    std::vector<TReportGroup> groups; // outermost first
    std::vector<TReportSum> sums;

    // Progress of a run: records done of the count; the page count as pages complete.
    std::function<void(int done, int total)> onProgress;
    std::function<void(int pages)> onPageReady;
    // Asked between records; true ends the run early (the pages so far stay).
    std::function<bool()> cancelRequested;
    // The clock of the page headers; without one, the clock every report shares, which tests
    // fix.
    std::function<QDateTime()> clock;
    static std::function<QDateTime()>& DefaultClock();

    // Lays out every page afresh. False when the run was cancelled.
    bool run();
    const std::vector<TReportPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    bool finished() const { return m_finished; }
    bool running() const { return m_running; }

    // During a run: the page being laid out (1-based) and the time the run began.
    int pageNumber() const { return int(m_pages.size()); }
    QDateTime runDateTime() const { return m_runAt; }
    // A sum's running total (index into sums).
    qint64 sum(int index) const { return m_sumsTotal(index); }
    double decimalSum(int index) const { return sums.at(std::size_t(index)).decimalTotal; }
    // Records whose detail band printed in this run.
    int detailCount() const { return m_details; }
    // The band of the detail chain with that name; nullptr when there is none.
    TReportBand* findBand(const QString& name);

private:
    qint64 m_sumsTotal(int index) const { return sums.at(std::size_t(index)).total; }
    void newPage();
    void endPage();
    bool printBand(const TReportBand& band, bool withChildren = true);
    void place(const TReportBand& band);
    double bottomLimit() const;
    void footers(std::size_t fromLevel);

    std::vector<TReportPage> m_pages;
    double m_y = 0;
    double m_bodyTop = 0; // below the headers of the page
    QDateTime m_runAt;
    int m_details = 0;
    bool m_finished = false;
    bool m_running = false;
    bool m_pageOpen = false;
};

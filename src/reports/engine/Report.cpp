/*
 * Lays out a banded report's pages in one pass over its data. run resets the pages, counters and
 * sums and fixes the run time. For each record it compares the group keys, prints the footers and
 * headers of the groups that changed, prints the detail chain through printBand and then adds to
 * the sums. printBand decides whether a band fits and breaks the page with endPage then newPage;
 * place turns a band's items into page items at the current height m_y and moves m_y down.
 * m_pageOpen keeps endPage from closing the same page twice.
 */
#include "Report.h"

#include <QScopeGuard>

namespace {
// Depth-first: the band itself, then each child's subtree in order, so the first match in print
// order wins.
TReportBand* findIn(TReportBand& band, const QString& name)
{
    if (band.name == name)
        return &band;
    for (TReportBand& child : band.children)
        if (TReportBand* found = findIn(child, name))
            return found;
    return nullptr;
}

// A band of height 0 counts as absent. The fixed bands are built with height 0 and disabled, so
// they neither print nor reserve space until a report sets them.
bool hasBand(const TReportBand& band)
{
    return band.enabled && band.height > 0;
}
} // namespace

std::function<QDateTime()>& TReport::DefaultClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// The fixed bands are searched first, then each group's header and footer, then the detail chain,
// so a name that two bands share finds the first in that order.
TReportBand* TReport::findBand(const QString& name)
{
    for (TReportBand* band : {&titleBand, &pageHeader, &columnHeader, &summary, &pageFooter})
        if (band->name == name)
            return band;
    for (TReportGroup& group : groups) {
        if (group.header.name == name)
            return &group.header;
        if (group.footer.name == name)
            return &group.footer;
    }
    return findIn(detail, name);
}

double TReport::bottomLimit() const
{
    // The footer's height is reserved only when the footer can print. Example: Letter portrait is
    // 11 in high; with a bottom margin of 0.75 and a footer of 0.3 the body ends at 9.95.
    const double footer = hasBand(pageFooter) ? pageFooter.height : 0;
    return page.paperHeight() - page.bottom - footer;
}

void TReport::place(const TReportBand& band)
{
    // Items always go onto the last page, so newPage must have run before any band is placed.
    TReportPage& current = m_pages.back();
    if (band.fill.isValid())
        current.items.push_back(
            {QRectF(page.left, m_y, page.paperWidth() - page.left - page.right, band.height),
             QString(),
             {},
             TextAlign::Left,
             band.fill});
    // The frame's rules, along the band's edges across the printable width.
    const double across = page.paperWidth() - page.left - page.right;
    const double rule = band.frame.width;
    // Each ruled side becomes a black filled rectangle frame.width thick. The bottom and right
    // rules are moved inward by that width so they stay inside the band.
    const auto ruled = [&](bool side, double x, double y, double width, double height) {
        if (side)
            current.items.push_back(
                {QRectF(x, y, width, height), QString(), {}, TextAlign::Left, QColor(Qt::black)});
    };
    ruled(band.frame.top, page.left, m_y, across, rule);
    ruled(band.frame.bottom, page.left, m_y + band.height - rule, across, rule);
    ruled(band.frame.left, page.left, m_y, rule, band.height);
    ruled(band.frame.right, page.left + across - rule, m_y, rule, band.height);
    for (const TReportItem& item : band.items) {
        TPageItem out;
        out.rect = QRectF(page.left + item.x, m_y + item.top, item.width, item.height);
        out.align = item.align;
        out.font = item.font;
        if (item.fill.isValid()) {
            out.fill = item.fill;
            // Without fillHeight a fill runs from its top to the band's bottom: top 0.05 in a band
            // of 0.18 gives 0.13.
            out.rect.setHeight(item.fillHeight > 0 ? item.fillHeight : band.height - item.top);
        } else {
            // The text is asked for now, while the current record and the sums are as they stand;
            // an empty text adds no item.
            out.text = item.text ? item.text() : QString();
            if (out.text.isEmpty())
                continue;
        }
        current.items.push_back(out);
    }
    // m_y moves by the band's height even when every item was left out, so an empty band still
    // takes its space.
    m_y += band.height;
}

void TReport::newPage()
{
    m_pages.emplace_back();
    m_pageOpen = true;
    m_y = page.top;
    if (hasBand(pageHeader) && (!pageHeader.beforePrint || pageHeader.beforePrint()))
        place(pageHeader);
    // The title band goes under the page header and only on the first page.
    if (m_pages.size() == 1 && hasBand(titleBand) &&
        (!titleBand.beforePrint || titleBand.beforePrint()))
        place(titleBand);
    if (hasBand(columnHeader) && (!columnHeader.beforePrint || columnHeader.beforePrint()))
        place(columnHeader);
    // m_bodyTop lets forceNewPage tell an empty body from one with content, so it never breaks
    // right after the headers.
    m_bodyTop = m_y;
}

void TReport::endPage()
{
    if (!m_pageOpen)
        return;
    if (hasBand(pageFooter) && (!pageFooter.beforePrint || pageFooter.beforePrint())) {
        // The footer is placed at the foot of the page, not under the last band.
        m_y = bottomLimit();
        place(pageFooter);
    }
    m_pageOpen = false;
    if (onPageReady)
        onPageReady(pageCount());
}

bool TReport::printBand(const TReportBand& band, bool withChildren)
{
    // A disabled band or one whose event says false places nothing and returns false, which may
    // end its parent's chain.
    if (!band.enabled)
        return false;
    if (band.beforePrint && !band.beforePrint())
        return false;
    // The band does not fit when its bottom passes the limit. The 1e-9 absorbs rounding. At the
    // top margin it is placed anyway, so an oversized band breaks the page at most once.
    const bool overflows = m_y + band.height > bottomLimit() + 1e-9 && m_y > page.top + 1e-9;
    if (overflows || (band.forceNewPage && m_y > m_bodyTop + 1e-9)) {
        endPage();
        newPage();
    }
    place(band);
    if (withChildren)
        for (const TReportBand& child : band.children)
            if (!printBand(child) && !band.independentChildren)
                break; // a child left out takes the rest of the chain with it
    return true;
}

void TReport::footers(std::size_t fromLevel)
{
    // Innermost first, down to fromLevel; testing level-- > fromLevel keeps the unsigned count
    // from wrapping. With three groups and fromLevel 1, footers 2 and then 1 print.
    for (std::size_t level = groups.size(); level-- > fromLevel;)
        printBand(groups[level].footer);
}

bool TReport::run()
{
    m_pages.clear();
    m_details = 0;
    m_finished = false;
    m_running = true;
    // m_running is cleared on every return, the cancelled one too.
    const auto done = qScopeGuard([this] { m_running = false; });
    // The report's own clock wins, then the shared one, then the current time.
    m_runAt = clock ? clock() : DefaultClock() ? DefaultClock()() : QDateTime::currentDateTime();
    for (TReportSum& sum : sums) {
        sum.total = 0;
        sum.decimalTotal = 0;
    }
    if (beforePrint)
        beforePrint();

    const int total = data.recordCount ? data.recordCount() : 0;
    data.first();
    // With no records and printIfEmpty false, the run ends finished with no pages at all.
    if (data.eof() && !printIfEmpty) {
        m_finished = true;
        return true;
    }
    newPage();
    std::vector<QVariant> keys(groups.size());
    bool firstRecord = true;
    int count = 0;
    while (!data.eof()) {
        // The page being laid out still gets its footer, and m_finished stays false.
        if (cancelRequested && cancelRequested()) {
            endPage();
            return false;
        }
        // The outermost group whose key changed closes the groups inside it and opens anew.
        std::size_t changed = groups.size();
        // The first record counts level 0 as changed, so every header prints once before it.
        for (std::size_t level = 0; level < groups.size(); ++level) {
            const QVariant key = groups[level].key ? groups[level].key() : QVariant();
            if (firstRecord || key != keys[level]) {
                changed = level;
                break;
            }
        }
        if (changed < groups.size()) {
            if (!firstRecord)
                footers(changed);
            for (std::size_t level = changed; level < groups.size(); ++level) {
                keys[level] = groups[level].key ? groups[level].key() : QVariant();
                // Sums of this level or deeper restart; report-wide sums (level -1) never do. If
                // level 1 changes, sums of levels 1 and 2 reset, while those of level 0 keep
                // counting.
                for (TReportSum& sum : sums)
                    if (sum.groupLevel >= int(level)) {
                        sum.total = 0;
                        sum.decimalTotal = 0;
                    }
                printBand(groups[level].header);
            }
        }
        firstRecord = false;
        const bool printed = printBand(detail);
        if (printed)
            ++m_details;
        for (TReportSum& sum : sums) {
            // Sums are added after the detail printed, so the detail's own texts see the totals
            // without this record.
            if (!(printed || sum.everyRecord) || (sum.when && !sum.when()))
                continue;
            if (sum.value)
                sum.total += sum.value();
            if (sum.decimalValue)
                sum.decimalTotal += sum.decimalValue();
        }
        ++count;
        if (onProgress)
            onProgress(count, total);
        // The cursor moves only after the sums have read the current record.
        data.next();
    }
    // After the last record every group closes, then the summary prints, then the last page's
    // footer.
    footers(0);
    printBand(summary);
    endPage();
    m_finished = true;
    return true;
}

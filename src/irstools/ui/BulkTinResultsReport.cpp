/*
 * Builds the "BULKTIN Test Response Report" as a report definition whose text items are lambdas
 * evaluated at print time. The data callbacks walk m_rows through m_index, and current() returns
 * the row at that index, so every detail item prints the row the report engine is on. Rows print
 * in the order they were given. PrintedTin masks the TINs, and OrderSubtitle names the order in
 * the page header.
 */
#include "BulkTinResultsReport.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// Fills in one text item; top offsets an item within its band, and the text callable is moved in,
// so it is called each time the item is drawn.
TReportItem textAt(double x, double width, std::function<QString()> text, double points = 8,
                   bool bold = false, TextAlign align = TextAlign::Left, double top = 0)
{
    TReportItem item;
    item.x = x;
    item.top = top;
    item.width = width;
    item.align = align;
    item.font.points = points;
    item.font.bold = bold;
    item.text = std::move(text);
    return item;
}

// Captures a copy of the text, so the item stays valid after the caller's string is gone.
std::function<QString()> fixed(const QString& text)
{
    return [text] { return text; };
}

} // namespace

TrptBulkTinResults::TrptBulkTinResults(const QList<TBulkTinRow>& rows, const QString& chosenFile,
                                       const QString& orderIndex)
    : TReportForm(QStringLiteral("rptBulkTinResults")), m_rows(rows), m_chosenFile(chosenFile),
      m_order(orderIndex)
{
    Report.title = QStringLiteral("BULKTIN Test Response Report");
    Report.page.paper = QPageSize::Letter;
    Report.page.portrait = true;
    Report.page.top = 0.5;
    Report.page.left = 0.5;
    Report.page.right = 0.5;
    Report.page.bottom = 0.75;
    // first resets the index and eof is true once the index reaches the size, so an empty list
    // prints no detail line.
    Report.data.first = [this] { m_index = 0; };
    Report.data.eof = [this] { return m_index >= m_rows.size(); };
    Report.data.next = [this] { ++m_index; };
    Report.data.recordCount = [this] { return int(m_rows.size()); };

    // With 0.5 margins on Letter paper, items at x 0 and width 7.5 span the whole printable width,
    // which is how the centred lines sit in the middle.
    TReportBand& header = Report.pageHeader;
    header.enabled = true;
    header.height = 1.05;
    header.items = {
        textAt(
            0, 0, [this] { return QStringLiteral("Page ") + QString::number(Report.pageNumber()); },
            9),
        textAt(
            7.5, 0,
            [this] {
                // The C locale keeps the AM/PM text and the digits the same whatever the user's
                // locale is.
                return QLocale::c().toString(Report.runDateTime(),
                                             QStringLiteral("M/d/yyyy h:mm:ss AP"));
            },
            9, false, TextAlign::Right),
        textAt(
            0, 7.5, [this] { return Report.title; }, 12, true, TextAlign::Center),
        textAt(
            0, 7.5,
            [this] {
                return QStringLiteral("Response File: ") + QFileInfo(m_chosenFile).fileName();
            },
            9, true, TextAlign::Center, 0.28),
        textAt(
            0, 7.5,
            [this] {
                // m_suppressed is read when the page is drawn, so a SetMatchesSuppressed call made
                // after construction still counts.
                return m_suppressed ? QStringLiteral("<< IRS Matches Suppressed >>")
                                    : QStringLiteral("<< Complete Listing >>");
            },
            9, true, TextAlign::Center, 0.48),
        textAt(
            0, 7.5, [this] { return OrderSubtitle(m_order); }, 9, true, TextAlign::Center, 0.68),
    };

    // The captions keep their blanks, which make the underline as wide as the column.
    struct Column
    {
        double x;
        double width;
        const char* caption;
    };
    // Each caption uses the same x and width as its detail item below, so every caption sits over
    // its values.
    const Column columns[] = {
        {0.00, 0.75, " Client ID "},
        {0.78, 2.55, "                        Recipient's Name                        "},
        {3.36, 0.95, "       TIN       "},
        {4.34, 0.62, "Tax Form"},
        {4.99, 0.38, "Type"},
        {5.40, 2.10, "                      Response                      "},
    };
    Report.columnHeader.enabled = true;
    Report.columnHeader.height = 0.22;
    for (const Column& column : columns) {
        TReportItem item = textAt(column.x, column.width, fixed(QLatin1String(column.caption)), 8);
        item.font.underline = true;
        Report.columnHeader.items.push_back(item);
    }

    Report.detail.height = 0.17;
    Report.detail.items = {
        textAt(0.00, 0.75, [this] { return current().clientId; }),
        textAt(0.78, 2.55, [this] { return current().recipient; }),
        textAt(
            3.36, 0.95, [this] { return PrintedTin(current()); }, 8, true),
        textAt(4.34, 0.62, [this] { return current().formDesc(); }),
        textAt(
            4.99, 0.38, [this] { return current().typeOfTin(); }, 8, true),
        textAt(5.40, 2.10,
               [this] {
                   // A TIN of all zeros prints the missing-TIN text in place of the response
                   // description.
                   return current().tin == QLatin1String("000000000")
                              ? QStringLiteral("Bad or missing Taxpayer ID (TIN)")
                              : current().description();
               }),
    };
}

TrptBulkTinResults::~TrptBulkTinResults() = default;

QString TrptBulkTinResults::PrintedTin(const TBulkTinRow& row)
{
    // Codes are compared as whole strings, so only "1" to "4" count as failed. For example, an SSN
    // "123456789" with code "0" prints "*****6789", and with code "2" it prints in full.
    const bool failed =
        row.resultCode == QLatin1String("1") || row.resultCode == QLatin1String("2") ||
        row.resultCode == QLatin1String("3") || row.resultCode == QLatin1String("4");
    if (row.tin == QLatin1String("000000000") || row.typeOfTin() == QLatin1String("EIN") || failed)
        return row.tin;
    return QStringLiteral("*****") + row.tin.right(4);
}

QString TrptBulkTinResults::OrderSubtitle(const QString& orderIndex)
{
    if (orderIndex == QLatin1String("IX_CLIENTID"))
        return QStringLiteral("Sorted by Client ID");
    if (orderIndex == QLatin1String("IX_RECIPIENT"))
        return QStringLiteral("Sorted by Recipient's Name");
    if (orderIndex == QLatin1String("IX_TIN"))
        return QStringLiteral("Sorted by Taxpayer ID (TIN)");
    // Any other name, IX_PRIMARY among them, gives the natural-order subtitle.
    return QStringLiteral("Listed in Natural Order");
}

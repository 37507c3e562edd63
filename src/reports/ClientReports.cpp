/*
 * Builds two column reports on TReportForm: the client master list over the Client table and the
 * client activity report over a result table. Shared helpers make the text items, the underlined
 * captions and a page header of page number, run time and three centred bold lines. All cell text
 * comes from closures that read the current record when the report prints. The master list keeps a
 * running estimate of the page height already used in m_printedHeight, so a client's block of up
 * to six lines can start a new page. Its detail band's beforePrint filters the CSID table to the
 * current client, and the child lines then take that client's state IDs from it in order.
 */
#include "ClientReports.h"

#include "core/AppContext.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "datastore/DataModule.h"

#include <QLocale>

namespace {

// The height is the font size in inches plus a quarter for leading: 9 points give 9 / 72 * 1.25 =
// 0.156 inches, and 10 points give 0.174.
TReportItem item(double x, std::function<QString()> text, double points = 9,
                 TextAlign align = TextAlign::Left, double width = 0)
{
    TReportItem out;
    out.x = x;
    out.width = width;
    out.align = align;
    out.font = {points, false, false};
    out.height = points / 72.0 * 1.25;
    out.text = std::move(text);
    return out;
}

// The padded text is built once, when the caption is made, and the closure returns that stored
// copy on every page.
TReportItem caption(double x, const QString& text, int before, int after, double points = 10)
{
    TReportItem out = item(
        x, [text = Blanks(before) + text + Blanks(after)] { return text; }, points);
    out.font.underline = true;
    return out;
}

QString fieldText(Table& table, const char* name)
{
    // A table without the column prints a blank cell instead of failing.
    const Field* f = table.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// The page header of both reports: page and time, then three bold centred lines.
TReportBand pageHeader(TReport& report, std::function<QString()> title,
                       std::function<QString()> transmitter, std::function<QString()> subtitle)
{
    TReportBand band{TReportBand::Kind::PageHeader, QStringLiteral("PageHeaderBand1"), 0.73};
    // Both closures capture the report by reference and read it at print time, so the report must
    // outlive the band; the page number is the one current when the band prints.
    band.items.push_back(item(
        0, [&report] { return QStringLiteral("Page ") + QString::number(report.pageNumber()); },
        10));
    band.items.push_back(item(
        7.50,
        [&report] {
            return QLocale::c().toString(report.runDateTime(),
                                         QStringLiteral("M/d/yyyy h:mm:ss AP"));
        },
        10, TextAlign::Right));
    const std::function<QString()> lines[] = {std::move(title), std::move(transmitter),
                                              std::move(subtitle)};
    // The three lines sit in one box from 1.50 to 6.02 inches, at 0.04, 0.26 and 0.48 inches from
    // the top of the 0.73-inch band.
    const double tops[] = {0.04, 0.26, 0.48};
    for (int i = 0; i < 3; ++i) {
        TReportItem line = item(1.50, lines[i], 10, TextAlign::Center, 6.02 - 1.50);
        line.font.bold = true;
        line.top = tops[i];
        band.items.push_back(line);
    }
    return band;
}

double bandsHeight(std::initializer_list<const TReportBand*> bands)
{
    double height = 0;
    // Each enabled band of positive height adds its height plus 0.1; a band of height 0 adds
    // nothing, not even the 0.1. For example, the 0.73 page header and the 0.18 column header give
    // 0.83 + 0.28 = 1.11.
    for (const TReportBand* band : bands)
        if (band->enabled && band->height > 0)
            height += band->height + 0.1;
    return height;
}

} // namespace

QString ClientSortSubtitle(const QString& indexName, bool activityReport)
{
    // The index name is compared in upper case, so "ix_name" matches; any other name gives the
    // generic "Sorting Preference".
    const QString index = indexName.toUpper();
    if (index == QLatin1String("CLIENT"))
        return QStringLiteral("Sorted by Client ID");
    if (index == QLatin1String("IX_NAME"))
        return activityReport ? QStringLiteral("Sorted Alphabetically")
                              : QStringLiteral("Alphabetical Listing");
    if (index == QLatin1String("IX_TIN"))
        return QStringLiteral("Sorted by Taxpayer ID");
    return QStringLiteral("Sorting Preference");
}

// --- client master list -------------------------------------------------------------------------

TrptClientMaster::TrptClientMaster(TQYDM& dataModule)
    : TReportForm(QLatin1String(FormName)), m_dm(dataModule),
      m_csid(dataModule.CurrentYear(), QStringLiteral("CSID"))
{
    m_csid.setReadOnly(true);
    m_csid.setIndexName(QStringLiteral("CSID"));
    // The state-ID table must be open before the first detail band prints, because that band's
    // beforePrint filters it and reads from it.
    m_csid.open();
    Table& clients = m_dm.Client;
    Report.title = QStringLiteral("Client Master List");
    // The data callbacks hold the data module's Client table by reference, so the data module must
    // outlive the report.
    Report.data.first = [&clients] { clients.first(); };
    Report.data.eof = [&clients] { return clients.eof(); };
    Report.data.next = [&clients] { clients.next(); };
    Report.data.recordCount = [&clients] { return clients.recordCount(); };

    Report.pageHeader = pageHeader(
        Report,
        [this] {
            return Report.title + QStringLiteral(" (") + AppContext::yearName().right(4) +
                   QLatin1Char(')');
        },
        [this] { return fieldText(m_dm.Transmitter, "Name1"); },
        [this] { return ClientSortSubtitle(m_dm.Client.indexName(), false); });
    // Each page starts with nothing printed and no forced break.
    // (A break that a client's block forces keeps the height its first line added.)
    Report.pageHeader.beforePrint = [this] {
        if (!Report.detail.forceNewPage)
            m_printedHeight = 0;
        Report.detail.forceNewPage = false;
        return true;
    };

    TReportBand header{TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 0.18};
    header.items = {caption(0, QStringLiteral("Client ID"), 1, 1),
                    caption(0.73, QStringLiteral("Name and Address"), 11, 11),
                    caption(2.96, QStringLiteral("Taxpayer ID"), 0, 0),
                    caption(3.84, QStringLiteral("Year"), 0, 0),
                    caption(4.27, QStringLiteral("Telephone"), 2, 2),
                    caption(5.18, QStringLiteral("E-Mail"), 22, 23)};
    Report.columnHeader = header;

    // Each factory returns a closure, not a value, so the cell reads the field of whatever client
    // is current when the line prints.
    const auto text = [this](const char* field) { return [this, field] { return client(field); }; };
    const auto address = [this](int line) {
        return [this, line] { return m_address[std::size_t(line)]; };
    };
    const auto mark = [this](const char* field, const char* label) {
        return
            [this, field, label] { return clientFlag(field) ? QLatin1String(label) : QString(); };
    };
    const auto stateId = [this] { return nextStateId(); };
    const auto withNote = [this](const char* field, const char* note) {
        return [this, field, note] {
            const QString value = client(field);
            // The note goes only after a value that is not blank; a blank value is returned
            // unchanged.
            return value.trimmed().isEmpty() ? value : value + QLatin1String(note);
        };
    };
    const double lineHeight = 0.16;
    const auto band = [&](const char* name, TReportBand::Kind kind) {
        return TReportBand{kind, QLatin1String(name), lineHeight};
    };

    TReportBand line1 = band("DetailBand1", TReportBand::Kind::Detail);
    line1.items = {item(0, text("Id"), 8),
                   item(0.73, address(1), 9, TextAlign::Left, 2.16),
                   item(2.96,
                        [this] {
                            return FormatTIN(client("TINType"), client("TIN"),
                                             ctx().prefs.SuppressDashes);
                        }),
                   item(3.84, text("TaxYear")),
                   item(4.27, text("Telephone")),
                   item(5.18, text("EMail"))};
    TReportBand line2 = band("ChildBand1", TReportBand::Kind::Child);
    line2.items = {item(0, mark("Foreign", "(Foreign)")),
                   item(0.73, address(2), 9, TextAlign::Left, 2.16),
                   item(2.96, mark("TransferAgent", "(Transfer Agent)")),
                   item(4.27, text("TelephoneForQuestions"))};
    line2.beforePrint = [this] {
        return clientFlag("Foreign") || !m_address[2].isEmpty() || clientFlag("TransferAgent") ||
               !client("TelephoneForQuestions").trimmed().isEmpty();
    };
    TReportBand line3 = band("ChildBand2", TReportBand::Kind::Child);
    line3.items = {item(0, mark("FinalReturn", "(Final)")),
                   item(0.73, address(3), 9, TextAlign::Left, 2.16), item(2.96, stateId),
                   item(4.27, withNote("Contact", " (W-2 Contact)"))};
    line3.beforePrint = [this] {
        return clientFlag("FinalReturn") || !m_address[3].isEmpty() || stateIdRemains() ||
               !client("Contact").trimmed().isEmpty();
    };
    TReportBand line4 = band("ChildBand3", TReportBand::Kind::Child);
    line4.items = {item(0, mark("MMREFTermBusiness", "(Term Bus)")),
                   item(0.73, address(4), 9, TextAlign::Left, 2.16), item(2.96, stateId),
                   item(4.27, withNote("ContactForQuestions", " (1099,1098,5498 Contact)"))};
    line4.beforePrint = [this] {
        return clientFlag("MMREFTermBusiness") || !m_address[4].isEmpty() || stateIdRemains() ||
               !client("ContactForQuestions").trimmed().isEmpty();
    };
    TReportBand line5 = band("ChildBand4", TReportBand::Kind::Child);
    line5.items = {item(0.73, address(5), 9, TextAlign::Left, 2.16), item(2.96, stateId)};
    line5.beforePrint = [this] { return !m_address[5].isEmpty() || stateIdRemains(); };
    TReportBand line6 = band("ChildBand5", TReportBand::Kind::Child);
    line6.items = {item(0.73, address(0), 9, TextAlign::Left, 2.16), item(2.96, stateId)};
    line6.beforePrint = [this] { return !m_address[0].isEmpty() || stateIdRemains(); };

    // A line left out does not take the lines below it along: each line has its own test.
    // What prints adds its height to the page's.
    for (TReportBand* line : {&line2, &line3, &line4, &line5, &line6})
        line->beforePrint = [this, height = line->height, test = line->beforePrint] {
            if (!test())
                return false;
            m_printedHeight += height;
            return true;
        };
    // The children are copied into line1 only after their tests are wrapped; wrapping after this
    // point would not reach the copies that print.
    line1.children = {line2, line3, line4, line5, line6};
    line1.independentChildren = true;
    Report.detail = line1;

    Report.summary = TReportBand{TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"), 0.23};
    Report.summary.items = {
        item(
            0.73, [] { return QStringLiteral("Total clients recorded:"); }, 10),
        item(
            2.16, [this] { return QString::number(m_dm.Client.recordCount()); }, 10)};

    // The summary's height is reserved on every page, not only on the last one.
    m_pageOverhead = bandsHeight(
        {&Report.pageHeader, &Report.pageFooter, &Report.summary, &Report.columnHeader});
    // This is the height of a block with all six lines: 6 × (0.16 + 0.1) = 1.56 inches. Breaking
    // against this worst case can start a page early for a client whose block would have printed
    // fewer lines.
    m_blockHeight = bandsHeight({&line1, &line2, &line3, &line4, &line5, &line6});

    // The block of a client starts a new page when it would not fit on the rest of this one.
    Report.detail.beforePrint = [this] {
        // Limiting CSID to this client's rows and moving to the first one must happen here, before
        // the child lines call nextStateId and stateIdRemains.
        m_csid.setFilter(
            {FilterCondition{QStringLiteral("ClientID"), FilterOp::Equal, client("Id")}}, true);
        m_csid.first();
        buildAddress();
        // Example: with an empty footer, the overhead is 0.83 + 0.28 + 0.33 = 1.44; on 11-inch
        // paper a block starts a new page once 11 − 1.44 − 1.56 = 8.00 inches are counted.
        const bool full =
            m_printedHeight + m_pageOverhead + m_blockHeight >= Report.page.paperHeight();
        Report.detail.forceNewPage = full;
        // After a break the count restarts from this line's 0.16, and the page header keeps that
        // count because forceNewPage is still set when it prints.
        m_printedHeight = (full ? 0 : m_printedHeight) + Report.detail.height;
        return true;
    };
}

QString TrptClientMaster::client(const char* field) const
{
    return fieldText(m_dm.Client, field);
}

bool TrptClientMaster::clientFlag(const char* field) const
{
    const Field* f = m_dm.Client.findField(QLatin1String(field));
    return f && f->asBool();
}

bool TrptClientMaster::stateIdRemains()
{
    // The line tests call this before their item takes a state ID, so a line shows only while an
    // ID remains.
    return !m_csid.eof();
}

QString TrptClientMaster::nextStateId()
{
    // At the end of the client's rows this returns an empty string and leaves the cursor where it
    // is.
    if (m_csid.eof())
        return QString();
    // The text is "State/StateID", and the cursor then moves to the next row for the next line.
    const QString text = m_csid.fieldByName(QStringLiteral("State")).asString() + QLatin1Char('/') +
                         m_csid.fieldByName(QStringLiteral("StateID")).asString();
    m_csid.next();
    return text;
}

void TrptClientMaster::buildAddress()
{
    QString fifth;
    m_address[0].clear();
    if (clientFlag("Foreign")) {
        fifth = client("Street3").trimmed();
        m_address[0] = m_dm.CountryNameOfCode(client("MMREFCountryCode"));
    } else {
        fifth = CityStateZip40(client("City"), client("State"), client("Zip"), client("ZipExt"));
    }
    // Empty lines among lines 2 to 4 close up.
    QStringList lines;
    // Blank lines among Name2, Street1 and Street2 close up: with only Street1 filled,
    // m_address[2] is Street1, m_address[3] the city line, and m_address[4] and [5] are empty.
    for (const char* field : {"Name2", "Street1", "Street2"}) {
        const QString line = client(field).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    lines << fifth;
    // There are at most four lines here, three plus the fifth, and the padding ensures lines.at(i)
    // is valid for each of i = 0 to 3.
    while (lines.size() < 4)
        lines << QString();
    m_address[1] = client("Name1").trimmed();
    for (int i = 0; i < 4; ++i)
        m_address[std::size_t(2 + i)] = lines.at(i);
}

// --- client activity report ---------------------------------------------------------------------

TrptActiveForms::TrptActiveForms(TQYDM& dataModule, Table& result, const QString& clientIndex)
    : TReportForm(QLatin1String(FormName)), m_result(result)
{
    Report.title = QStringLiteral("Client Activity Report");
    // The report reads from the result table held by reference, which must outlive the report.
    Report.data.first = [this] { m_result.first(); };
    Report.data.eof = [this] { return m_result.eof(); };
    Report.data.next = [this] { m_result.next(); };
    Report.data.recordCount = [this] { return m_result.recordCount(); };
    // The closure captures a pointer to the data module rather than the reference parameter
    // itself, so it stays valid after the constructor returns, as long as the data module does.
    TQYDM* dm = &dataModule;
    Report.pageHeader = pageHeader(
        Report,
        [] {
            return QStringLiteral("Reporting Year ") + AppContext::yearName().right(4) +
                   QLatin1Char('/') + AppContext::priorYearName().right(4) +
                   QStringLiteral(" Activity Report");
        },
        [dm] { return fieldText(dm->Transmitter, "Name1"); },
        [clientIndex] { return ClientSortSubtitle(clientIndex, true); });

    TReportBand header{TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 0.21};
    TReportItem name = caption(0.65, QStringLiteral("Client's Name"), 26, 26);
    name.align = TextAlign::Center;
    name.width = 3.55 - 0.65;
    header.items = {caption(0, QStringLiteral("Client ID"), 1, 1),
                    name,
                    caption(3.62, QStringLiteral("Taxpayer ID"), 0, 0),
                    caption(4.43, QStringLiteral("Tax Form"), 2, 2),
                    caption(5.25, MidOrBlanks(AppContext::yearName(), 3, 4), 4, 4),
                    caption(5.95, MidOrBlanks(AppContext::priorYearName(), 3, 4), 4, 4),
                    caption(6.65, QStringLiteral("Total"), 6, 6)};
    Report.columnHeader = header;

    const auto value = [this](const char* field) {
        return [this, field] { return fieldText(m_result, field); };
    };
    TReportBand detail{TReportBand::Kind::Detail, QStringLiteral("DetailBand1"), 0.21};
    detail.items = {item(0, value("Id"), 8),
                    item(0.65, value("Name")),
                    item(3.63, value("TaxpayerID")),
                    item(4.49, value("Form")),
                    item(5.85, value("CCount"), 9, TextAlign::Right),
                    item(6.55, value("PCount"), 9, TextAlign::Right),
                    item(
                        7.37,
                        [this] {
                            // The total adds the two counts as integers, for example 3 and 5 print
                            // as "8"; this cell uses a 10-point font, while the counts beside it
                            // use 9 points.
                            return QString::number(
                                m_result.fieldByName(QStringLiteral("CCount")).asInteger() +
                                m_result.fieldByName(QStringLiteral("PCount")).asInteger());
                        },
                        10, TextAlign::Right)};
    Report.detail = detail;
}

/*
 * Builds the control reports from their layout rows. The constructor turns one row into a page
 * header, a column header, a record block with an optional grey rule, and a summary. It also
 * rebuilds the address lines before each record prints. ControlReportLayout finds a type's row
 * among the registered ones, and the other functions supply pieces that rows share.
 */
#include "ControlReport.h"

#include "core/TinFormat.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "reports/ControlReportList.h"

// The layout is held by reference and read again before each record, so it must outlive the
// report; the rows ControlReportLayout returns live in a static vector.
TControlReport::TControlReport(const TControlReportLayout& layout, Table& returns, Table& client)
    : TReturnReport(QString::fromLatin1(layout.formName), QString::fromLatin1(layout.title),
                    returns, client),
      m_layout(layout)
{
    sortSubtitles = layout.sortSubtitles;
    // A report that names no sums of its own adds up what the type's totals add up.
    const TFormDescriptor* descriptor = FormDescriptorOf(layout.formType);
    // Only the field sums fall back to the descriptor; counts and decimal sources come from the
    // descriptor whenever the type has one and are empty otherwise.
    SetSummedFields(layout.summedFields.isEmpty() && descriptor ? descriptor->summedFields
                                                                : layout.summedFields,
                    layout.ownSums, descriptor ? descriptor->summedCounts : QStringList(),
                    descriptor ? descriptor->summedDecimalSources : QStringList());
    SetHashField(QString::fromLatin1(layout.hashField));
    BuildPageHeader(10, layout.clientInfo);
    Report.columnHeader = Band(TReportBand::Kind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
                               layout.columnHeader);
    // The record block: the detail band and its chain of children, the last one a grey rule.
    std::vector<TReportBand> chain;
    // Bands are named by place: with three lines, DetailBand1, ChildBand1 and ChildBand2, and the
    // rule after them ChildBand3.
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        chain.push_back(
            Band(i == 0 ? TReportBand::Kind::Detail : TReportBand::Kind::Child,
                 i == 0 ? QStringLiteral("DetailBand1") : QStringLiteral("ChildBand%1").arg(i),
                 layout.lines[i]));
    if (layout.separator > 0) {
        TReportBand rule =
            Band(TReportBand::Kind::Child, QStringLiteral("ChildBand%1").arg(layout.lines.size()),
                 TReportLine{layout.separator, layout.separatorCells});
        rule.fill = QColor(192, 192, 192);
        chain.push_back(rule);
    }
    // The detail is a copy of the first band, and the rest become its children in order, so they
    // print under each record.
    Report.detail = chain.front();
    for (std::size_t i = 1; i < chain.size(); ++i)
        Report.detail.children.push_back(chain[i]);
    Report.detail.beforePrint = [this] {
        BuildAddress(1, m_layout.address, m_layout.trimAddress);
        if (m_layout.secondAddress)
            BuildAddress(6, *m_layout.secondAddress, true);
        return true;
    };
    Report.summary =
        Band(TReportBand::Kind::Summary, QStringLiteral("SummaryBand1"), layout.summary);
}

const TControlReportLayout* ControlReportLayout(int formType)
{
    // Built once on the first call from every registered row function, so the pointers returned
    // stay valid.
    static const std::vector<TControlReportLayout> rows = [] {
        std::vector<TControlReportLayout> out;
        for (auto layout : RegisteredControlReports)
            out.push_back(layout());
        return out;
    }();
    // With two rows of one type, the first registered wins.
    for (const TControlReportLayout& row : rows)
        if (row.formType == formType)
            return &row;
    return nullptr;
}

TReportValue ClientTaxpayerId()
{
    return
        [](TReturnReport& r) { return QStringLiteral("Taxpayer ID ") + r.clientTin().trimmed(); };
}

TReportValue ClientTin()
{
    return [](TReturnReport& r) { return QStringLiteral("TIN ") + r.clientTin(); };
}

std::vector<TSortSubtitle> ControlReportSorts(std::vector<TSortSubtitle> changes)
{
    std::vector<TSortSubtitle> sorts = {
        {"IX_DEFAULT", 529}, {"IX_NAMECONTROL", 531}, {"IX_TIN", 530}, {"IX_APARTMENT", 532},
        {"IX_NAME1", 542},   {"IX_ACCOUNT", 543},     {"IX_ZIP", 576}};
    // A member's changes follow the defaults; nothing is removed or replaced.
    sorts.insert(sorts.end(), changes.begin(), changes.end());
    return sorts;
}

std::vector<FilterCondition> DateRangeConditions(const TDateRanges& ranges,
                                                 const std::vector<TDateBounds>& bounds)
{
    std::vector<FilterCondition> conditions;
    // Groups and bounds pair by position up to the shorter list: From 01/01/2010 alone gives one
    // GreaterOrEqual condition, both bounds give two.
    for (std::size_t i = 0; i < ranges.groups.size() && i < bounds.size(); ++i) {
        const QString field = QString::fromLatin1(ranges.groups[i].field);
        if (bounds[i].from)
            conditions.push_back({field, FilterOp::GreaterOrEqual, *bounds[i].from});
        if (bounds[i].to)
            conditions.push_back({field, FilterOp::LessOrEqual, *bounds[i].to});
    }
    return conditions;
}

QString DateRangeText(const TDateRangeGroup& group, const TDateBounds& bounds)
{
    const auto text = [](const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); };
    // Both bounds 03/01/2010 give "03/01/2010"; only To 03/01/2010 gives "To 03/01/2010" with the
    // default word.
    if (bounds.from && bounds.to)
        return *bounds.from == *bounds.to
                   ? text(*bounds.from)
                   : text(*bounds.from) + QStringLiteral(" - ") + text(*bounds.to);
    if (bounds.from)
        return QString::fromLatin1(group.fromWord) + text(*bounds.from);
    if (bounds.to)
        return QString::fromLatin1(group.toWord) + text(*bounds.to);
    return QString();
}

QString DateRangeSubtitle(const TDateRanges& ranges, const std::vector<TDateBounds>& bounds)
{
    QStringList parts;
    // Walks from the last group to the first; groups without bounds add nothing, so no bounds at
    // all give Complete Listing.
    for (std::size_t i = std::min(ranges.groups.size(), bounds.size()); i-- > 0;) {
        const QString range = DateRangeText(ranges.groups[i], bounds[i]);
        if (!range.isEmpty())
            parts << QString::fromLatin1(ranges.groups[i].subtitle) + range;
    }
    return parts.isEmpty() ? QStringLiteral("Complete Listing") : parts.join(QStringLiteral(", "));
}

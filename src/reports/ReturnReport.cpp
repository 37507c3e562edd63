/*
 * Lays out tax-return reports. Helper functions build cells positioned in inches, and the RV
 * namespace builds value closures that read the current return record only when a band is printed.
 * TReturnReport binds the report's record cursor to the returns table and registers its sums:
 * money fields first, then own sums, then counts, then decimal fields, with the TIN hash always
 * last. The totals lookups rely on that order, since a field's position in m_summed is its index
 * in Report.sums. Band turns a line of cells into report items whose text calls these closures,
 * and BuildPageHeader uses it for the standard header.
 */
#include "ReturnReport.h"

#include "core/AppContext.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "db/Table.h"

#include <QLocale>

// Left-aligned at x, with no width and the top at 0.
TReportCell At(double x, TReportValue value, double points)
{
    return {x, 0, TextAlign::Left, std::move(value), points};
}

// The x given here is the right edge of the text.
TReportCell RightAt(double right, TReportValue value, double points)
{
    return {right, 0, TextAlign::Right, std::move(value), points};
}

// Centres the text in the span from `from` to `to`, whose width is to minus from.
TReportCell Centred(double from, double to, TReportValue value, double points)
{
    return {from, to - from, TextAlign::Center, std::move(value), points};
}

// Pads the caption with Blanks(pad) on each side, widening the underlined text.
TReportCell CaptionAt(double x, const QString& caption, int pad, double points)
{
    TReportCell cell = At(x, RV::Text(Blanks(pad) + caption + Blanks(pad)), points);
    cell.underline = true;
    return cell;
}

TReportCell CaptionOver(double from, double to, const QString& caption, double points)
{
    TReportCell cell = Centred(from, to, RV::Text(caption), points);
    cell.underline = true;
    return cell;
}

TReportCell Below(TReportCell cell, double top)
{
    cell.top = top;
    return cell;
}

// Builds a cell with no text. Band turns its positive rule value into a black fill 0.01 high
// across the given width.
TReportCell Rule(double x, double width, double top)
{
    TReportCell cell = Below(At(x, {}), top);
    cell.width = width;
    cell.rule = 0.01;
    return cell;
}

// Negative amounts go in parentheses with the dollar sign inside them. The display text is always
// taken from the magnitude.
QString ReportMoneyText(Money amount)
{
    if (amount.isNegative())
        return QLatin1Char('(') + QStringLiteral("$") + (-amount).toDisplayText() +
               QLatin1Char(')');
    return QStringLiteral("$") + amount.toDisplayText();
}

QString ReportAmountText(Money amount)
{
    QString text = ReportMoneyText(amount);
    BlankDollarSign(text);
    return text;
}

// Magnitudes below 10^15 print as plain integers. Larger values use 15 significant digits in
// exponent form. For example, 1234567890123456789 becomes 1.23456789012346e+18, then is
// upper-cased to E+ and shortened to 1.23456789012346E18.
QString ReportHashText(qint64 hash)
{
    if (hash > -1000000000000000LL && hash < 1000000000000000LL)
        return QString::number(hash);
    QString text = QString::number(double(hash), 'g', 15).toUpper();
    return text.replace(QStringLiteral("E+"), QStringLiteral("E"));
}

namespace RV {
TReportValue Text(const QString& text)
{
    return [text](TReturnReport&) { return text; };
}

// Reads the field when the band prints, not when the value is built. A missing field gives an
// empty string.
TReportValue Value(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) { return r.text(name); };
}

TReportValue Trimmed(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) { return r.text(name).trimmed(); };
}

// Reads from the slots that BuildAddress filled. A line outside 1 to 10 is empty.
TReportValue Address(int line)
{
    return [line](TReturnReport& r) { return r.addressLine(line); };
}

// With blankZero, a zero amount prints nothing instead of a formatted zero.
TReportValue Amount(const char* field, bool blankZero)
{
    const QString name = QString::fromLatin1(field);
    return [name, blankZero](TReturnReport& r) {
        const Money amount = r.money(name);
        return blankZero && amount.isZero() ? QString() : ReportAmountText(amount);
    };
}

TReportValue AmountWithDollar(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) { return ReportMoneyText(r.money(name)); };
}

TReportValue Tin()
{
    return [](TReturnReport& r) {
        return FormatTIN(r.text(QStringLiteral("TINType")), r.text(QStringLiteral("TIN")),
                         r.suppressDashes());
    };
}

// Foreign records print Street3 in place of the city, state and ZIP line.
TReportValue CityLine()
{
    return [](TReturnReport& r) {
        if (r.flag(QStringLiteral("Foreign")))
            return r.text(QStringLiteral("Street3"));
        return CityStateZip40(r.text(QStringLiteral("City")), r.text(QStringLiteral("State")),
                              r.text(QStringLiteral("Zip")), r.text(QStringLiteral("ZipExt")));
    };
}

TReportValue VoidMark(const QString& text)
{
    return [text](TReturnReport& r) { return r.flag(QStringLiteral("Void")) ? text : QString(); };
}

// When both correction flags are set, the C text wins over the G text.
TReportValue CorrectionMark(const QString& g, const QString& c)
{
    return [g, c](TReturnReport& r) {
        if (r.flag(QStringLiteral("CorrectedC")))
            return c;
        return r.flag(QStringLiteral("CorrectedG")) ? g : QString();
    };
}

TReportValue ForeignMark()
{
    return [](TReturnReport& r) {
        return r.flag(QStringLiteral("Foreign")) ? QStringLiteral("Foreign") : QString();
    };
}

TReportValue DeliveryPoint()
{
    return [](TReturnReport& r) {
        const QString dp = r.text(QStringLiteral("DeliveryPoint"));
        return dp.trimmed().isEmpty() ? QString() : QStringLiteral("DP ") + dp;
    };
}

// With always set, the label prints even when the account is blank.
TReportValue Account(bool always)
{
    return [always](TReturnReport& r) {
        const QString account = r.text(QStringLiteral("Account"));
        return always || !account.trimmed().isEmpty() ? QStringLiteral("ACCT: ") + account
                                                      : QString();
    };
}

TReportValue Cfsp()
{
    return [](TReturnReport& r) {
        const QString code = r.text(QStringLiteral("CFSP"));
        return code.trimmed().isEmpty() ? QString() : QStringLiteral("CFSP: ") + code;
    };
}

TReportValue Flag(const char* field, const QString& text)
{
    const QString name = QString::fromLatin1(field);
    return [name, text](TReturnReport& r) { return r.flag(name) ? text : QString(); };
}

TReportValue Ssn(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        return FormatTIN(QStringLiteral("SSN"), r.text(name), r.suppressDashes());
    };
}

TReportValue Bracketed(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        const QString value = r.text(name);
        return value.trimmed().isEmpty() ? QString()
                                         : QStringLiteral("[ ") + value + QStringLiteral(" ]");
    };
}

TReportValue Total(const char* field)
{
    return TotalOf({QString::fromLatin1(field)});
}

// Adds the raw totals of the named fields. Fields never passed to SetSummedFields count as zero.
TReportValue TotalOf(const QStringList& fields)
{
    return [fields](TReturnReport& r) {
        qint64 sum = 0;
        for (const QString& field : fields)
            sum += r.total(field);
        return ReportMoneyText(Money::fromRaw(sum));
    };
}

TReportValue BlankTotal(const QString& name)
{
    return [name](TReturnReport& r) { return ReportAmountText(Money::fromRaw(r.total(name))); };
}

// Prints the total as a plain number, not as money.
TReportValue CountTotal(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) { return QString::number(r.total(name)); };
}

TReportValue RangeSubtitle()
{
    return [](TReturnReport& r) { return r.rangeSubtitle(); };
}

// A fixed US English locale gives grouped two-decimal text, so 1234.5 prints as 1,234.50.
TReportValue DecimalTotal(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        static const QLocale us(QLocale::English, QLocale::UnitedStates);
        return us.toString(r.decimalTotal(name), 'f', 2);
    };
}

TReportValue Count()
{
    return [](TReturnReport& r) { return QString::number(r.recordCount()); };
}

// Plain mode prints the full integer. Otherwise ReportHashText shortens large hashes.
TReportValue Hash(bool plain)
{
    return [plain](TReturnReport& r) {
        return plain ? QString::number(r.tinHash()) : ReportHashText(r.tinHash());
    };
}
} // namespace RV

// Reads the dash preference once, here. SetSummedFields runs with no money fields so that the TIN
// hash sum exists even if the form registers nothing else.
TReturnReport::TReturnReport(const QString& formName, const QString& title, Table& returns,
                             Table& client)
    : TReportForm(formName), m_returns(returns), m_client(client)
{
    Report.title = title;
    Report.data.first = [this] { m_returns.first(); };
    Report.data.eof = [this] { return m_returns.eof(); };
    Report.data.next = [this] { m_returns.next(); };
    Report.data.recordCount = [this] { return m_returns.recordCount(); };
    m_suppressDashes = ctx().prefs.SuppressDashes;
    SetSummedFields({});
}

// Reads from the client table, not the returns table. Missing fields format as empty text.
QString TReturnReport::clientTin() const
{
    const auto text = [this](const char* name) {
        const Field* f = m_client.findField(QString::fromLatin1(name));
        return f ? f->asString() : QString();
    };
    return FormatTIN(text("TINType"), text("TIN"), m_suppressDashes);
}

// A field the returns table does not have reads as empty. flag and money likewise give false and
// zero.
QString TReturnReport::text(const QString& field) const
{
    const Field* f = m_returns.findField(field);
    return f ? f->asString() : QString();
}

bool TReturnReport::flag(const QString& field) const
{
    const Field* f = m_returns.findField(field);
    return f && f->asBool();
}

Money TReturnReport::money(const QString& field) const
{
    const Field* f = m_returns.findField(field);
    return f ? f->asMoney() : Money();
}

QString TReturnReport::addressLine(int line) const
{
    return line >= 1 && line <= 10 ? m_address[std::size_t(line - 1)] : QString();
}

// Writes five address lines into slots first to first+4. Since addressLine reads only slots 1 to
// 10, first should be 1 to 6. The fifth line is either Street3, for foreign records, or the city,
// state and ZIP, with the ZIP cut to 5 characters when zip5 is set.
void TReturnReport::BuildAddress(int first, const TAddressFields& f, bool trim)
{
    const auto take = [&](const char* field) {
        const QString value = text(QString::fromLatin1(field));
        return trim ? value.trimmed() : value;
    };
    QString fifth;
    if (flag(QStringLiteral("Foreign"))) {
        fifth = text(QString::fromLatin1(f.street3));
    } else {
        QString zip = text(QString::fromLatin1(f.zip));
        if (f.zip5)
            zip = zip.left(5);
        fifth =
            CityStateZip40(text(QString::fromLatin1(f.city)), text(QString::fromLatin1(f.state)),
                           zip, f.zipExt ? text(QString::fromLatin1(f.zipExt)) : QString());
    }
    if (f.trimFifth)
        fifth = fifth.trimmed();
    QString name2 = take(f.name2);
    // Puts name2 in parentheses only when it is not empty.
    if (f.bracketName2 && !name2.isEmpty())
        name2 = QLatin1Char('(') + name2 + QLatin1Char(')');
    // Empty lines among lines 2 to 4 close up, so no empty line stands above a filled one.
    QStringList lines{take(f.name1)};
    for (const QString& line : {name2, take(f.street), take(f.street2)})
        if (!line.isEmpty())
            lines << line;
    lines << fifth;
    // Also drops empty name1 and fifth lines, so every filled line moves up.
    if (f.closeUpEveryLine)
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    // Pads with empty lines so that all five slots are always overwritten, which clears leftovers
    // from the previous record.
    while (lines.size() < 5)
        lines << QString();
    const auto at = std::size_t(first - 1);
    for (int i = 0; i < 5; ++i)
        m_address[at + std::size_t(i)] = lines.at(i);
}

// Replaces all sums. Each sum's index matches the field's position in m_summed, and the TIN hash
// follows the last of them. Every sum skips records flagged Void.
void TReturnReport::SetSummedFields(const QStringList& fields, const std::vector<TNamedSum>& own,
                                    const QStringList& counts, const QStringList& decimals)
{
    m_summed = fields;
    Report.sums.clear();
    const auto notVoid = [this] { return !flag(QStringLiteral("Void")); };
    for (const QString& field : fields)
        Report.sums.push_back({[this, field] { return money(field).raw(); }, notVoid});
    for (const TNamedSum& sum : own) {
        m_summed << sum.name;
        const auto value = sum.value;
        Report.sums.push_back({[this, value] { return value(*this); }, notVoid});
    }
    // Count fields sum their integer value. A missing field counts as 0.
    const auto number = [this](const QString& field) {
        const Field* f = m_returns.findField(field);
        return f ? f->asInteger() : 0;
    };
    for (const QString& field : counts) {
        m_summed << field;
        Report.sums.push_back({[number, field] { return number(field); }, notVoid});
    }
    for (const QString& field : decimals) {
        m_summed << field;
        // Decimal sums carry no integer value. Only decimalValue feeds decimalSum.
        TReportSum sum{{}, notVoid};
        sum.decimalValue = [this, field] {
            const Field* f = m_returns.findField(field);
            return f ? f->asFloat() : 0.0;
        };
        Report.sums.push_back(sum);
    }
    Report.sums.push_back({[this] { return TinHashValue(text(m_hashField)); }, notVoid});
}

// A field that is not summed totals 0. A field listed twice uses its first index.
qint64 TReturnReport::total(const QString& field) const
{
    const qsizetype index = m_summed.indexOf(field);
    return index < 0 ? 0 : Report.sum(int(index));
}

double TReturnReport::decimalTotal(const QString& field) const
{
    const qsizetype index = m_summed.indexOf(field);
    return index < 0 ? 0 : Report.decimalSum(int(index));
}

// The hash sum always sits just after the last entry of m_summed.
qint64 TReturnReport::tinHash() const
{
    return Report.sum(int(m_summed.size()));
}

int TReturnReport::recordCount() const
{
    return m_returns.recordCount();
}

// Falls back to the generic text when no entry matches the table's index. When several entries
// match, the last one wins, and an entry's own text takes precedence over its string-table id.
QString TReturnReport::SortSubtitle() const
{
    const QString index = m_returns.indexName();
    QString subtitle = QStringLiteral("Sorting Preference");
    for (const TSortSubtitle& entry : sortSubtitles)
        if (index == QLatin1String(entry.index))
            subtitle = entry.text     ? QString::fromLatin1(entry.text)
                       : entry.textId ? LoadStr(entry.textId)
                                      : QStringLiteral("Sorting Preference");
    return subtitle;
}

// Copies each cell into a report item. The item height is the font size in points over 72, times
// 1.25, so a 10-point cell is about 0.174 high. The item's text calls the cell's value against
// this report when it prints, and a missing value gives empty text.
TReportBand TReturnReport::Band(TReportBand::Kind kind, const QString& name,
                                const TReportLine& line)
{
    TReportBand band{kind, name, line.height};
    for (const TReportCell& cell : line.cells) {
        TReportItem item;
        item.x = cell.x;
        item.top = cell.top;
        item.width = cell.width;
        item.align = cell.align;
        item.font = {cell.points, cell.bold, cell.underline};
        item.height = cell.points / 72.0 * 1.25;
        if (cell.rule > 0) {
            item.fill = Qt::black;
            item.fillHeight = cell.rule;
        }
        const TReportValue value = cell.value;
        item.text = [this, value] { return value ? value(*this) : QString(); };
        band.items.push_back(std::move(item));
    }
    return band;
}

// The header line is 0.82 high. Page number and run time sit at the left and right. Title with tax
// year, client name with id, client info and the sort subtitle are centred between 1.50 and 6.02,
// stacked at 0, 0.18, 0.36 and 0.55.
void TReturnReport::BuildPageHeader(double points, const TReportValue& clientInfo,
                                    bool sortSubtitle)
{
    const auto clientField = [](const char* field) {
        const QString name = QString::fromLatin1(field);
        return [name](TReturnReport& r) {
            const ::Field* f = r.client().findField(name);
            return f ? f->asString() : QString();
        };
    };
    const auto year = clientField("TaxYear");
    const auto name = clientField("Name1");
    const auto id = clientField("Id");
    TReportLine line{
        0.82,
        {
            At(
                0,
                [](TReturnReport& r) {
                    return QStringLiteral("Page ") + QString::number(r.Report.pageNumber());
                },
                points),
            RightAt(
                7.50,
                [](TReturnReport& r) {
                    return QLocale::c().toString(r.Report.runDateTime(),
                                                 QStringLiteral("M/d/yyyy h:mm:ss AP"));
                },
                points),
            Centred(
                1.50, 6.02,
                [year](TReturnReport& r) {
                    return r.Report.title + QStringLiteral(" (") + year(r) + QStringLiteral(")");
                },
                points),
            Below(Centred(
                      1.50, 6.02,
                      [name, id](TReturnReport& r) {
                          return name(r).trimmed() + QStringLiteral(" (") + id(r) +
                                 QStringLiteral(")");
                      },
                      points),
                  0.18),
            Below(Centred(1.50, 6.02, clientInfo, points), 0.36),
            Below(Centred(
                      1.50, 6.02, [](TReturnReport& r) { return r.SortSubtitle(); }, points),
                  0.55),
        }};
    // Drops the sort subtitle, which is the last cell.
    if (!sortSubtitle)
        line.cells.pop_back();
    // Cells from the title down, that is every cell but the page number and run time, are bold and
    // nudged down by 0.04.
    for (std::size_t i = 2; i < line.cells.size(); ++i) {
        line.cells[i].bold = true;
        line.cells[i].top += 0.04;
    }
    Report.pageHeader =
        Band(TReportBand::Kind::PageHeader, QStringLiteral("PageHeaderBand1"), line);
}

/*
 * Builds a Copy B employee statement for 3921 and 3922 returns on a TReportForm: the constructor
 * calls build, which picks a StatementLayout by form type and fills the page header, the shaded
 * column captions, a detail line per return with a child account line, and a summary of two framed
 * instruction boxes. The report walks the returns Table through the data callbacks, and each
 * detail value is read from its current record as the line prints. Header texts come from m_header
 * through lambdas, so SetHeader may run after construction and what prints is what it last stored.
 * wrapped splits notices and instructions into lines by font metrics.
 */
#include "EmployeeStatement.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "db/Table.h"
#include "forms/DateFacts.h"
#include "platform/emf/EmfFacePainter.h"
#include "reports/3921/StockReportCells.h"
#include "reports/ReturnReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// One column of the detail line: where it prints, what it reads and when it stays empty.
struct Column
{
    // Inches from the left margin: the left edge of the text or, when right is set, where it ends.
    double at;
    bool right; // right-aligned, ending at `at`
    const char* field;
    // Picks the formatting branch in build's per-column switch.
    enum class Kind { Date, Dollars, Shares, UpperText } kind;
    // Printed at 0 (an empty date stays empty) on a return that corrects one (CORR (G)).
    bool zeroWhenCorrected;
};

// Three stacked caption rows at one x; an empty string skips its row, so the Corr caption prints
// only on the third row at offset 0.41. Every row must be given, since build reads the first
// character of each.
struct Caption
{
    double at;
    const char* rows[3];
};

// What the two statements differ in.
struct StatementLayout
{
    const char* titleLines[6]; // under "2010 Form ...", right-aligned; empty ends them
    // Paired by index with titleLines; unlisted titles are null through aggregate initialization,
    // which is what stops build's title loop.
    double titleTops[6];
    // Tops of the right-aligned Copy B, For Employee and page-number texts.
    double copyTop, forTop, pageTop;
    const char* notice;
    double noticeTop, noticeWidth;
    // Tops of the centred shares and employee-ID labels; their values print 0.24 and 0.22 below
    // them.
    double sharesTop, identTop;
    std::vector<Caption> captions;
    std::vector<Column> columns;
    // Up to five paragraphs, stopped early by the first null; the first wrapped line prints bold,
    // and an empty paragraph becomes a blank line.
    const char* leftBox[5];
    double leftAt, leftWidth;
    // Up to eight paragraphs, read the same way but with no bold line.
    const char* rightBox[8];
    double rightAt, rightWidth;
    // Least height of the summary band; build raises it when a box needs more lines.
    double summaryHeight;
};

// The 3921 layout uses this full notice; the 3922 layout gives its shorter one inline.
const char* const kLongNotice =
    "This is important tax information and is being furnished to the Internal Revenue Service. "
    "If you are required to file a return, a negligence penalty or other sanction may be imposed "
    "on you if this income is taxable and the Internal Revenue Service determines that it has "
    "not been reported.";

using K = Column::Kind;

// Two layouts built once on first call; any form type other than ft3922, including ones
// HasStatement rejects, gets the 3921 layout.
const StatementLayout& layoutOf(int formType)
{
    // Each caption's x is its column's left edge or sits left of where a right-aligned value ends,
    // e.g. SharePrice ends at 2.96 under the caption starting at 2.41; zeroWhenCorrected is set on
    // the exercised date, price, FMV and shares, but only the dollar and shares branches read it.
    static const StatementLayout form3921{
        .titleLines = {"Exercise of an Incentive Stock", "Option Under Section 422(b)"},
        .titleTops = {0.52, 0.71},
        .copyTop = 0.90,
        .forTop = 1.15,
        .pageTop = 1.50,
        .notice = kLongNotice,
        .noticeTop = 1.49,
        .noticeWidth = 4.92,
        .sharesTop = 1.82,
        .identTop = 2.50,
        .captions = {{0.03, {"", "", "Corr"}},
                     {0.46, {"1. Date", "Option", "Granted"}},
                     {1.40, {"2. Date", "Option", "Exercised"}},
                     {2.41, {"3. Exercise", "Price", "Per Share"}},
                     {3.51, {"4. FMV", "on Date", "Exercised"}},
                     {4.49, {"5. Number", "of Shares", "Transferred"}},
                     {5.52, {"6. Name of Corporation", "Whose Stock is", "Being Transferred"}}},
        .columns = {{0.46, false, "OptionGranted", K::Date, false},
                    {1.40, false, "OptionExercised", K::Date, true},
                    {2.96, true, "SharePrice", K::Dollars, true},
                    {4.04, true, "FMV", K::Dollars, true},
                    {5.16, true, "SharesTransferred", K::Shares, true},
                    {5.52, false, "Other1", K::UpperText, false}},
        .leftBox = {"INSTRUCTIONS FOR EMPLOYEE",
                    "You have received this form because your employer (or transfer agent) "
                    "transferred your employer\u2019s stock to you pursuant to your exercise of an "
                    "incentive stock option (ISO). You must recognize (report) gain or loss on "
                    "your tax return for the year in which you sell or otherwise dispose of the "
                    "stock. Keep this form and use it to figure the gain or loss. For more "
                    "information, see Pub. 525, Taxable and Nontaxable Income.",
                    "",
                    "When you exercise an ISO, you may have to include in alternative minimum "
                    "taxable income a portion of the fair market value of the stock acquired "
                    "through the exercise of the option. For more information, see Form 6251, "
                    "Alternative Minimum Tax - Individuals, and its instructions."},
        .leftAt = 0.02,
        .leftWidth = 3.57,
        .rightBox = {"Account number. May show an account or other unique number your employer "
                     "or transfer agent assigned to distinguish your account.",
                     "",
                     "Box 1. Shows the date the option to purchase the stock was granted to you.",
                     "Box 2. Shows the date you exercised the option to purchase the stock.",
                     "Box 3. Shows the exercise price per share of stock.",
                     "Box 4. Shows the fair market value (FMV) of a share of stock on the date "
                     "the option was exercised.",
                     "Box 5. Shows the number of shares of stock transferred to you pursuant to "
                     "the exercise of the option.",
                     "Box 6. Shows the name, address, and employer identification number (EIN) "
                     "of the corporation whose stock is being transferred (if other than the "
                     "corporation shown in TRANSFEROR above)."},
        .rightAt = 3.61,
        .rightWidth = 3.86,
        .summaryHeight = 1.98,
    };
    // Five title lines push Copy B, For Employee and the page number lower than in the 3921
    // layout; SharePriceDetermined has zeroWhenCorrected off, so its zero stays blank even on a
    // corrected return.
    static const StatementLayout form3922{
        .titleLines = {"Transfer of Stock", "Acquired Through", "an Employee",
                       "Stock Purchase Plan", "Under Section 423(c)"},
        .titleTops = {0.52, 0.71, 0.91, 1.09, 1.28},
        .copyTop = 1.58,
        .forTop = 1.83,
        .pageTop = 2.11,
        .notice = "This is important tax information and is being furnished to the Internal "
                  "Revenue Service.",
        .noticeTop = 1.64,
        .noticeWidth = 4.34,
        .sharesTop = 2.36,
        .identTop = 2.84,
        .captions = {{0.03, {"", "", "Corr"}},
                     {0.46, {"1. Date", "Option", "Granted"}},
                     {1.27, {"2. Date", "Option", "Exercised"}},
                     {2.16, {"3. FMV", "on Date", "Granted"}},
                     {2.96, {"4. FMV", "on Date", "Exercised"}},
                     {3.83, {"5. Exercise", "Price", "Per Share"}},
                     {4.81, {"6. Number", "of Shares", "Transferred"}},
                     {5.77, {"7. Date", "Title", "Transferred"}},
                     {6.69, {"8. Discount", "Price", "Per Share"}}},
        .columns = {{0.46, false, "OptionGranted", K::Date, false},
                    {1.27, false, "OptionExercised", K::Date, false},
                    {2.58, true, "FMVG", K::Dollars, true},
                    {3.51, true, "FMVE", K::Dollars, true},
                    {4.39, true, "SharePrice", K::Dollars, true},
                    {5.48, true, "SharesTransferred", K::Shares, true},
                    {5.77, false, "TransferDate", K::Date, false},
                    {7.24, true, "SharePriceDetermined", K::Dollars, false}},
        .leftBox = {"INSTRUCTIONS FOR EMPLOYEE",
                    "You have received this form because (1) your employer (or its transfer "
                    "agent) has recorded a first transfer of legal title of stock you acquired "
                    "pursuant to your exercise of an option granted under an employee stock "
                    "purchase plan and (2) the exercise price was less than 100 percent of the "
                    "value of the stock on the date shown in box 1 or was not fixed or "
                    "determinable on that date.",
                    "",
                    "No income is recognized when you exercise an option under an employee stock "
                    "purchase plan. However, you must recognize (report) gain or loss on your tax "
                    "return for the year in which you sell or otherwise dispose of the stock. "
                    "Keep this form and use it to figure the gain or loss. For more information, "
                    "see Pub. 525, Taxable and Nontaxable Income.",
                    "Account number. May show an account or other unique number your employer "
                    "assigned to distinguish your account. "},
        .leftAt = 0.03,
        .leftWidth = 3.42,
        .rightBox = {"Box 1. Shows the date the option to purchase the stock was granted to you.",
                     "Box 2. Shows the date you exercised the option to purchase the stock.",
                     "Box 3. Shows the fair market value (FMV) per share on the date the option "
                     "to purchase the stock was granted to you.",
                     "Box 4. Shows the FMV per share on the date you exercised the option to "
                     "purchase the stock.",
                     "Box 5. Shows the price paid per share on the date you exercised the option "
                     "to purchase the stock.",
                     "Box 6. Shows the number of shares to which legal title was transferred by "
                     "you.",
                     "Box 7. Shows the date legal title of the shares was first transferred by "
                     "you.",
                     "Box 8. If the exercise price per share was not fixed or determinable on "
                     "the date entered in box 1, box 8 shows the exercise price per share "
                     "determined as if the option was exercised on the date in box 1. If the "
                     "exercise price per share was fixed or determinable on the date shown in "
                     "box 1, then box 8 will be blank."},
        .rightAt = 3.47,
        .rightWidth = 3.99,
        .summaryHeight = 2.55,
    };
    return formType == ft3922 ? form3922 : form3921;
}

// Builds one text item whose text is a function called when the item prints; its height is the
// point size in inches times 1.3, so 9 points gives 9 / 72 × 1.3 = 0.1625 inches.
TReportItem textItem(double x, double top, std::function<QString()> text, double points = 9,
                     bool bold = true, TextAlign align = TextAlign::Left, double width = 0)
{
    TReportItem item;
    item.x = x;
    item.top = top;
    item.width = width;
    item.align = align;
    item.font.points = points;
    item.font.bold = bold;
    item.text = std::move(text);
    item.height = points / 72.0 * 1.3;
    return item;
}

// The string is captured by value, so the item keeps its own copy of the text.
TReportItem fixedText(double x, double top, const QString& text, double points = 9,
                      bool bold = true, TextAlign align = TextAlign::Left)
{
    return textItem(
        x, top, [text] { return text; }, points, bold, align);
}

// The words of a paragraph in lines no wider than the width at the font's size.
QStringList wrapped(const QString& text, double width, double points, const QString& family)
{
    // An empty paragraph still yields one empty line, which is how a blank entry in an instruction
    // box becomes a blank row.
    if (text.isEmpty())
        return {QString()};
    QFont font(family);
    font.setPointSizeF(points);
    // Inches at 72 points an inch: the metrics of a 72-dpi device, scaled.
    const QFontMetricsF metrics(font);
    // horizontalAdvance is in pixels at the font's resolution, so dividing by that resolution
    // gives inches: 300 pixels at 96 dpi is 3.125 inches; a zero resolution falls back to 96.
    const double perInch = metrics.fontDpi() > 0 ? metrics.fontDpi() : 96.0;
    QStringList lines;
    QString line;
    // Splitting on single spaces with empty parts skipped collapses runs of spaces; newlines are
    // not treated as breaks.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A word moves to a new line only when the current one already holds text, so a word wider
        // than the box still gets a line of its own instead of producing an empty line.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) / perInch > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always appended, so the list is never empty.
    lines << line;
    return lines;
}

} // namespace

// Only these two form types have a statement.
bool TEmployeeStatement::HasStatement(int formType)
{
    return formType == ft3921 || formType == ft3922;
}

QString TEmployeeStatement::SharesText(double shares)
{
    return StockCells::SharesText(shares);
}

// The report form's name embeds FormTypeName of the form type, and build runs here so the report
// is complete once constructed; the returns table is used by the report's callbacks whenever it
// prints.
TEmployeeStatement::TEmployeeStatement(int formType, Table& returns)
    : TReportForm(QStringLiteral("qr%1EmployeeLedger").arg(FormTypeName(formType))),
      m_formType(formType), m_returns(returns)
{
    build();
}

// Corporation and employee lines are upper-cased once here; the telephone is upper-cased when it
// prints, and the TINs and barcode print as given.
void TEmployeeStatement::SetHeader(const TEmployeeStatementHeader& header)
{
    m_header = header;
    for (QString& line : m_header.corporation)
        line = line.toUpper();
    for (QString& line : m_header.employee)
        line = line.toUpper();
}

void TEmployeeStatement::build()
{
    const StatementLayout& layout = layoutOf(m_formType);
    const QString form = FormTypeName(m_formType);
    TReport& r = Report;
    r.title = form + QStringLiteral(" Employee Statement");
    r.page.top = 0.75;
    r.page.bottom = 0.5;
    r.page.left = 0.5;
    r.page.right = 0.5;
    // The statement prints even when the returns table has no records.
    r.printIfEmpty = true;
    constexpr TReportFrame allSides{.left = true, .top = true, .right = true, .bottom = true};
    constexpr TReportFrame sides{.left = true, .right = true};
    // The report drives the returns table's own cursor through these callbacks, so values read
    // with fieldByName come from the record being printed, and the table's position moves while
    // printing.
    r.data.first = [this] { m_returns.first(); };
    r.data.eof = [this] { return m_returns.eof(); };
    r.data.next = [this] { m_returns.next(); };
    r.data.recordCount = [this] { return m_returns.recordCount(); };

    // The page header: the transferor, the notice, the employee, the form and its totals.
    TReportBand& header = r.pageHeader;
    header.enabled = true;
    header.height = 3.50;
    header.frame = allSides;
    // Five tops each for the transferor's lines near the top and the employee's lines near the
    // bottom of the header.
    const double corpTops[5] = {0.08, 0.27, 0.46, 0.65, 0.83};
    const double employeeTops[5] = {2.24, 2.43, 2.64, 2.83, 3.03};
    // Reads corporation[i] and employee[i] for i from 0 to 4 at print time, so each must hold five
    // lines.
    for (int i = 0; i < 5; ++i) {
        header.items.push_back(
            textItem(0.10, corpTops[i], [this, i] { return m_header.corporation[i]; }));
        header.items.push_back(
            textItem(0.10, employeeTops[i], [this, i] { return m_header.employee[i]; }));
    }
    header.items.push_back(textItem(0.10, 1.08, [this] { return m_header.telephone.toUpper(); }));
    header.items.push_back(textItem(0.10, 1.28, [this] {
        return QStringLiteral("TRANSFEROR'S FEDERAL ID NO.  ") + m_header.transferorTin;
    }));
    // Wrapped once, here, with the page's font family as it stands at build time.
    const QStringList notice =
        wrapped(QString::fromLatin1(layout.notice), layout.noticeWidth, 8, r.page.fontFamily);
    for (int i = 0; i < notice.size(); ++i)
        header.items.push_back(
            fixedText(0.10, layout.noticeTop + 0.14 * i, notice.at(i), 8, false));
    // The barcode text prints in the barcode face at 14 points, not bold.
    TReportItem barcode = textItem(
        0.10, 2.03, [this] { return m_header.barcode; }, 14, false);
    barcode.font.family = QLatin1String(BarcodeFacePainter::faceName);
    header.items.push_back(barcode);
    // Right edge of the right-aligned header texts.
    const double right = 7.41;
    header.items.push_back(
        fixedText(right, 0.08, QStringLiteral("OMB No. 1545-2129"), 10, true, TextAlign::Right));
    header.items.push_back(
        fixedText(right, 0.27, QStringLiteral("2010 Form ") + form, 14, true, TextAlign::Right));
    // Stops at the first null title, so the 3921 statement prints two title lines and the 3922
    // five.
    for (int i = 0; i < 6 && layout.titleLines[i]; ++i)
        header.items.push_back(fixedText(right, layout.titleTops[i],
                                         QString::fromLatin1(layout.titleLines[i]), 10, true,
                                         TextAlign::Right));
    header.items.push_back(
        fixedText(right, layout.copyTop, QStringLiteral("Copy B"), 14, true, TextAlign::Right));
    header.items.push_back(fixedText(right, layout.forTop, QStringLiteral("For Employee"), 10, true,
                                     TextAlign::Right));
    // Captures the report by reference; the page number is read as each page prints.
    header.items.push_back(textItem(
        right, layout.pageTop,
        [&r] { return QStringLiteral("Page ") + QString::number(r.pageNumber()); }, 10, true,
        TextAlign::Right));
    // Centres text over the span from 5.32 to 7.41, a width of 2.09 inches.
    const auto centred = [&](double top, std::function<QString()> text) {
        header.items.push_back(
            textItem(5.32, top, std::move(text), 9, true, TextAlign::Center, 7.41 - 5.32));
    };
    centred(layout.sharesTop, [] { return QStringLiteral("TOTAL SHARES TRANSFERRED"); });
    // The total shares use the same SharesText format as the detail line's shares column.
    centred(layout.sharesTop + 0.24, [this] { return SharesText(m_header.totalShares); });
    centred(layout.identTop, [] { return QStringLiteral("EMPLOYEE IDENTIFICATION NO"); });
    centred(layout.identTop + 0.22, [this] { return m_header.maskedTin; });
    header.items.push_back(fixedText(7.42, 3.32,
                                     QStringLiteral("Department of the Treasury - Internal "
                                                    "Revenue Service"),
                                     7, false, TextAlign::Right));

    // The captions of the boxes over the lines.
    TReportBand& columns = r.columnHeader;
    columns.enabled = true;
    columns.height = 0.61;
    columns.fill = QColor(0xC0, 0xC0, 0xC0);
    columns.frame = {.left = true, .right = true, .bottom = true};
    // Rows sit at 0.01, 0.21 and 0.41; a row whose first character is the terminator is skipped.
    for (const Caption& caption : layout.captions)
        for (int row = 0; row < 3; ++row)
            if (*caption.rows[row])
                columns.items.push_back(fixedText(caption.at, 0.01 + 0.20 * row,
                                                  QString::fromLatin1(caption.rows[row])));

    // One line per return; a zero stays empty unless the return corrects one.
    TReportBand& detail = r.detail;
    detail.height = 0.21;
    detail.frame = sides;
    // The Corr box shows [ X ] on each return with CorrectedG set and stays empty otherwise.
    detail.items.push_back(textItem(
        0.05, 0.01,
        [this] {
            return m_returns.fieldByName(QStringLiteral("CorrectedG")).asBool()
                       ? QStringLiteral("[ X ]")
                       : QString();
        },
        9, false));
    for (const Column& column : layout.columns) {
        const QString field = QString::fromLatin1(column.field);
        // Captures the column by value and the field name, so each item formats its own column
        // when the line prints.
        const std::function<QString()> text = [this, column, field] {
            const Field& value = m_returns.fieldByName(field);
            // A zero prints only when both the column asks for it and the return has CorrectedG
            // set.
            const bool corrected = column.zeroWhenCorrected &&
                                   m_returns.fieldByName(QStringLiteral("CorrectedG")).asBool();
            switch (column.kind) {
            case K::Date:
                if (IsNoDate(value))
                    return QString();
                return DateText(value.asDate(), QStringLiteral("MM/dd/yy"));
            case K::Dollars:
                // E.g. a SharePrice of zero prints blank on an ordinary return and as
                // ReportMoneyText of zero on a corrected one.
                if (value.asMoney().isZero() && !corrected)
                    return QString();
                return ReportMoneyText(value.asMoney());
            case K::Shares:
                // Shares are compared exactly with zero.
                if (value.asFloat() == 0 && !corrected)
                    return QString();
                return SharesText(value.asFloat());
            case K::UpperText:
                // Text columns print whatever the field holds, upper-cased, regardless of
                // correction.
                return value.asString().toUpper();
            }
            // Reached only if kind holds a value outside the four listed.
            return QString();
        };
        detail.items.push_back(textItem(column.at, 0.01, text, 9, false,
                                        column.right ? TextAlign::Right : TextAlign::Left));
    }
    // The account under the return's line, when it has one.
    TReportBand account{TReportBand::Kind::Child, QStringLiteral("ChildBand1"), 0.20};
    account.frame = sides;
    // Answers true only when Account holds a non-space character.
    account.beforePrint = [this] {
        return !m_returns.fieldByName(QStringLiteral("Account")).asString().trimmed().isEmpty();
    };
    account.items.push_back(textItem(
        0.46, 0.01,
        [this] {
            return QStringLiteral("ACCT: ") +
                   m_returns.fieldByName(QStringLiteral("Account")).asString().toUpper();
        },
        9, false));
    // Added after its items are set, so the child carries them all.
    detail.children.push_back(std::move(account));

    // The instructions for the employee, in two framed boxes side by side. The band keeps its
    // height unless the wrapped text of a box needs more.
    TReportBand& summary = r.summary;
    summary.enabled = true;
    summary.frame = allSides;
    // margin separates the boxes from the band edges, inset pads the text inside a box, lineHeight
    // spaces the 8-point lines and rule is the frame thickness, all in inches.
    constexpr double margin = 0.04, inset = 0.05, lineHeight = 0.128, rule = 0.01;
    // Wraps each paragraph to the box width less both insets and stops at count or the first null
    // paragraph; every line starts non-bold.
    const auto linesOf = [&](const char* const* paragraphs, int count, double width) {
        std::vector<std::pair<QString, bool>> lines; // the text, bold
        for (int i = 0; i < count && paragraphs[i]; ++i)
            // The notes are UTF-8: their typographic apostrophes print as written.
            for (const QString& line :
                 wrapped(QString::fromUtf8(paragraphs[i]), width - 2 * inset, 8, r.page.fontFamily))
                lines.emplace_back(line, false);
        return lines;
    };
    auto leftLines = linesOf(layout.leftBox, 5, layout.leftWidth);
    // front() has a line to mark because both layouts give a first left paragraph and wrapped
    // always returns a line; only the heading's first wrapped line becomes bold.
    leftLines.front().second = true; // the heading
    const auto rightLines = linesOf(layout.rightBox, 8, layout.rightWidth);
    const std::size_t most = std::max(leftLines.size(), rightLines.size());
    // The band keeps the layout's height unless the longer box needs more: 20 lines need 0.08 +
    // 0.10 + 20 × 0.128 = 2.74 inches, above the 3921's 1.98, which holds 14 lines.
    summary.height =
        std::max(layout.summaryHeight, 2 * margin + 2 * inset + lineHeight * double(most));
    // Both boxes take the band's full height less the top and bottom margins, so the shorter box
    // is framed as tall as the longer.
    const double boxHeight = summary.height - 2 * margin;
    const auto box = [&](const std::vector<std::pair<QString, bool>>& lines, double at,
                         double width) {
        // Text starts 0.09 below the band top, inside the frame.
        double top = margin + inset;
        for (const auto& [line, bold] : lines) {
            summary.items.push_back(fixedText(at + inset, top, line, 8, bold, TextAlign::Left));
            top += lineHeight;
        }
        // A frame edge is a filled black item of width w and fill height h rather than a drawn
        // line.
        const auto ruled = [&](double x, double y, double w, double h) {
            TReportItem line;
            line.x = x;
            line.top = y;
            line.width = w;
            line.fill = QColor(Qt::black);
            line.fillHeight = h;
            summary.items.push_back(line);
        };
        // Top, bottom, left and right edges in turn; the bottom and right edges are set back by
        // the rule's thickness so they stay inside the box's height and width.
        ruled(at, margin, width, rule);
        ruled(at, margin + boxHeight - rule, width, rule);
        ruled(at, margin, rule, boxHeight);
        ruled(at + width - rule, margin, rule, boxHeight);
    };
    // In the 3921 layout the left box spans 0.02 to 3.59 and the right 3.61 to 7.47, leaving a
    // 0.02-inch gap.
    box(leftLines, layout.leftAt, layout.leftWidth);
    box(rightLines, layout.rightAt, layout.rightWidth);
}

#pragma once

#include "ReportForm.h"
#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class Table;
class TReturnReport;

// What a cell of a report row prints, asked for when its band prints.
using TReportValue = std::function<QString(TReturnReport&)>;

// One cell of a report's layout table: where it prints in its band (inches from the left
// margin and the band's top) and what.
struct TReportCell
{
    double x = 0;
    double width = 0; // 0: as wide as its text (a right-aligned cell then ends at x)
    TextAlign align = TextAlign::Left;
    TReportValue value;
    double points = 9;
    double top = 0;
    bool bold = false;
    bool underline = false;
    double rule = 0; // a black rule this thick over the width instead of a text
};

// A line of a record block or a header: one band of the report.
struct TReportLine
{
    double height = 0.18;
    std::vector<TReportCell> cells;
};

// The subtitle of an index of the table: the string-table text; 0 leaves the label's own
// text ("Sorting Preference").
struct TSortSubtitle
{
    const char* index;
    int textId;
    const char* text = nullptr; // a text of its own where no string-table text names the order
};

// A running total of a report that is not one field's amount (the box 12 total of one code):
// its name, which RV::Total asks for, and the ten-thousandths a return adds.
struct TNamedSum
{
    QString name;
    std::function<qint64(TReturnReport&)> value;
};

// The address block of a report row: the field names of its five lines' sources.
struct TAddressFields
{
    const char* name1 = "Name1";
    const char* name2 = "Name2";
    const char* street = "Street";
    const char* street2 = "Street2";
    const char* street3 = "Street3";
    const char* city = "City";
    const char* state = "State";
    const char* zip = "Zip";
    const char* zipExt = "ZipExt"; // nullptr: the city line has no extension
    bool zip5 = false;             // only the first five characters of the ZIP
    bool trimFifth = false;        // the fifth line is trimmed too
    bool bracketName2 = false;     // a second name line in brackets ("(" name2 ")")
    bool closeUpEveryLine = false; // every empty line goes, the first and the fifth too
};

// Cells of the layout tables.
TReportCell At(double x, TReportValue value, double points = 9);
TReportCell RightAt(double right, TReportValue value, double points = 9);
TReportCell Centred(double from, double to, TReportValue value, double points = 9);
// A column caption: underlined, padded with blanks on both sides.
TReportCell CaptionAt(double x, const QString& caption, int pad = 0, double points = 10);
TReportCell CaptionOver(double from, double to, const QString& caption, double points = 10);
TReportCell Below(TReportCell cell, double top);
// A thin black rule from x over width, at top in its band.
TReportCell Rule(double x, double width, double top);

// The values that the rows of every return report use.
namespace RV {
TReportValue Text(const QString& text);
TReportValue Value(const char* field);
TReportValue Trimmed(const char* field);
TReportValue Address(int line);
// A detail amount: its display text with the "$" made a blank; empty when zero with blankZero.
TReportValue Amount(const char* field, bool blankZero = false);
// The display text with its "$".
TReportValue AmountWithDollar(const char* field);
TReportValue Tin();
// A field's SSN formatted as an SSN (raw when dashes are suppressed).
TReportValue Ssn(const char* field);
// Street3 for a foreign address, else the city, state and ZIP line.
TReportValue CityLine();
TReportValue VoidMark(const QString& text = QStringLiteral("VOID"));
TReportValue CorrectionMark(const QString& g, const QString& c);
TReportValue ForeignMark();
TReportValue DeliveryPoint();
TReportValue Account(bool always = false);
TReportValue Cfsp();
TReportValue Flag(const char* field, const QString& text);
// "[ " value " ]" when the trimmed value is not empty.
TReportValue Bracketed(const char* field);
TReportValue Total(const char* field);
TReportValue TotalOf(const QStringList& fields);
// A total as a detail amount prints: its "$" made a blank.
TReportValue BlankTotal(const QString& name);
// The total of a count as a plain whole number; of a decimal with two decimals and thousands
// separators ("1,234.50").
TReportValue CountTotal(const char* field);
TReportValue DecimalTotal(const char* field);
TReportValue Count();
TReportValue Hash(bool plain = false);
// The ranges of dates of the run ("Complete Listing" for every return).
TReportValue RangeSubtitle();
} // namespace RV

// A money total as the reports print it: "$1,234.50", negatives in brackets.
QString ReportMoneyText(Money amount);
// A detail amount: the money text with its first "$" made a blank.
QString ReportAmountText(Money amount);
// The hash of TINs in general number format (a plain integer below 10^15).
QString ReportHashText(qint64 hash);

// A report over the return table of an entry window and the client it stands on: the page
// header every control report and register shares, the subtitle of the table's order, the
// address block, the running totals of the summed fields and the hash of the TINs, which
// voided returns leave alone. The family classes lay out the rest from their rows.
class TReturnReport : public TReportForm
{
public:
    TReturnReport(const QString& formName, const QString& title, Table& returns, Table& client);

    Table& returns() const { return m_returns; }
    Table& client() const { return m_client; }

    // The current return's field as text; empty when the table has no such field.
    QString text(const QString& field) const;
    bool flag(const QString& field) const;
    Money money(const QString& field) const;

    // Lines 1-5 of the block built last by BuildAddress (first 1) or 6-10 (first 6).
    QString addressLine(int line) const;
    void BuildAddress(int first, const TAddressFields& fields, bool trim);

    // The totals of the fields summed this run (an amount's in ten-thousandths, a count's in
    // whole numbers, a decimal's as it stands), and the hash of TINs.
    qint64 total(const QString& field) const;
    double decimalTotal(const QString& field) const;
    qint64 tinHash() const;
    int recordCount() const;
    bool suppressDashes() const { return m_suppressDashes; }
    // The client's TIN formatted by its kind (raw when dashes are suppressed), untrimmed.
    QString clientTin() const;

    // The subtitle for the index the table is ordered by now.
    QString SortSubtitle() const;
    // The ranges of dates the run is narrowed to, as the page header shows them in place of
    // the client's information (a report of dated returns).
    void SetRangeSubtitle(const QString& text) { m_rangeSubtitle = text; }
    QString rangeSubtitle() const { return m_rangeSubtitle; }
    // The summary's line of a report over one recipient's returns; empty for all.
    void SetSpecificWinner(const QString& text) { m_specificWinner = text; }
    QString specificWinner() const { return m_specificWinner; }
    std::vector<TSortSubtitle> sortSubtitles;

protected:
    // The totals and the hash over the returns that are not void: the fields' amounts, the
    // report's own sums, then the counts and the decimals.
    void SetSummedFields(const QStringList& fields, const std::vector<TNamedSum>& own = {},
                         const QStringList& counts = {}, const QStringList& decimals = {});
    // The field whose numbers the hash adds up ("TIN" unless set).
    void SetHashField(const QString& field) { m_hashField = field; }
    // The page header: page number and run time, the title with the tax year, the client,
    // the client information line and (unless left out) the sort subtitle, all in one size
    // (a register's 9 pt, a control report's 10 pt).
    void BuildPageHeader(double points, const TReportValue& clientInfo, bool sortSubtitle = true);
    TReportBand Band(TReportBand::Kind kind, const QString& name, const TReportLine& line);

private:
    Table& m_returns;
    Table& m_client;
    std::array<QString, 10> m_address;
    QStringList m_summed;
    QString m_hashField = QStringLiteral("TIN");
    QString m_rangeSubtitle = QStringLiteral("Complete Listing");
    bool m_suppressDashes = false;
    QString m_specificWinner;
};

#pragma once

#include <QDate>
#include <QString>
#include <optional>

class Field;

// A day named by its place in the tax year: a month and day of the year `years` after the tax
// year (before it when negative).
struct TYearDay
{
    int years = 0;
    int month = 1;
    int day = 1;
    QDate in(int taxYear) const { return QDate(taxYear + years, month, day); }
};
// January 1 and December 31 of the tax year; December 31 of the year after it, the latest day
// most date boxes take.
inline constexpr TYearDay FirstDayOfTaxYear{};
inline constexpr TYearDay LastDayOfTaxYear{.month = 12, .day = 31};
inline constexpr TYearDay LastDayOfNextYear{.years = 1, .month = 12, .day = 31};

// The program's tax year as a number (2010).
int TaxYearNumber();

// What a date field of a return type is: how its box shows and reads a date, the days the box
// takes, what a new return starts with, and how the imports read its column.
struct TDateFacts
{
    // How the box shows a date ("MM/dd/yy" for a two-digit year).
    QString picture = QStringLiteral("MM/dd/yyyy");
    // A two-digit year typed in the box is the year from this one on that ends in those digits:
    // with 1950, 50 is 1950 and 49 is 2049.
    int epoch = 1950;
    // The box refuses a day before the earliest or after the latest; none: no bound.
    std::optional<TYearDay> earliest, latest;
    // The calendar's list of years begins this many years after the tax year (before it when
    // negative) and ends with the latest day's year, or with the year after the tax year for a
    // box without a latest day; none: the calendar's own year box.
    std::optional<int> yearListFrom;
    // What a new return starts with: no date, the first or the last day of the tax year, or the
    // date of the last return saved in the window (January 1 of the tax year while the window
    // knows none).
    enum class Start { Empty, FirstDay, LastDay, LastSaved };
    Start start = Start::Empty;

    // How the text import reads the column of the field.
    struct Import
    {
        bool required = false; // an empty column refuses its line
        // An empty column leaves what the new return started with; otherwise no date.
        bool blankKeepsStart = false;
        // A date after the box's latest stops the import with "Date %1 on record %2 exceeds
        // maximum %3".
        bool latestChecked = false;
        // A date outside the box's days refuses its line with this text, whose first "%s" is
        // the date as rewritten and second the tax year. Empty: the days are not checked so.
        QString outsideText;
        // A column that is no date refuses its line with this text, its "%s" the column as
        // rewritten; empty for the usual text.
        QString badText;
    };
    Import import;
    // Verify's finding for a return without the date ("Date is required"); empty for none.
    QString verifyText;
};

// What a date box made of a typed text: a date, no date (the box left empty), or a refusal.
struct TBoxDateRead
{
    QDate date;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
// Reads what was typed in a date box: month/day/year with one or two digits for the month and
// the day and two (by the epoch) or four for the year, or the same as digits alone (MMDDYY,
// MMDDYYYY); an empty box is no date. A text that is no date, or a day outside the box's days,
// is refused.
TBoxDateRead ReadBoxDate(const QString& text, const TDateFacts& facts,
                         int taxYear = TaxYearNumber());
// What the box shows of a date: the date by the picture; empty for no date.
QString BoxDateText(const QDate& date, const TDateFacts& facts);
// A date as a form or a file prints it, by a picture ("MM/dd/yyyy", "MMddyyyy"); empty for no
// date.
QString DateText(const QDate& date, const QString& picture);
// A date field holds no date: empty, or the zero date (December 30, 1899) of older files.
bool IsNoDate(const QDate& date);
bool IsNoDate(const Field& field);

// A date column of the text import rewritten by position alone: six characters MMDDYY as
// MM/DD/20YY, eight MMDDYYYY as MM/DD/YYYY; any other text as it stands.
QString NormaliseImportDate(const QString& text);
// The rewritten column read as month/day/year; an invalid date when it is none.
QDate ReadImportDate(const QString& normalised);
// An agency file's date, eight characters YYYYMMDD; an invalid date when it is none (blanks
// included).
QDate ReadFileDate(const QString& yyyymmdd);

// The date a new return starts with. lastSaved is the date of the last return saved in the
// window (an invalid date when that return had none), or nothing when the window knows none.
QDate StartDate(const TDateFacts& facts, const std::optional<QDate>& lastSaved,
                int taxYear = TaxYearNumber());

// A date every return needs: its box takes days up to the end of the year after the tax year,
// its calendar lists the years from the prior one; a new return starts without one, which a
// save, the text import and the IRS file import require, and Verify reports its absence.
TDateFacts RequiredDateThroughNextYear();

// A value that a text import or a roll forward writes into a field, whatever its source holds.
enum class TFixedValue {
    Empty,    // no date, an empty text
    FirstDay, // January 1 of the tax year
    LastDay,  // December 31 of the tax year
    Unset,    // a flag cleared
    Set,      // a flag set
};
struct TFieldValue
{
    QString field;
    TFixedValue value = TFixedValue::Empty;
};
void WriteFixedValue(Field& field, TFixedValue value, int taxYear = TaxYearNumber());

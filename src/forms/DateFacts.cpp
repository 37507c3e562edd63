/*
 * Reads, checks and writes the dates of the return boxes and the imports. ReadBoxDate turns typed
 * text into a date under a box's TDateFacts, placing the earliest and latest bounds in the given
 * tax year. BoxDateText and DateText print a date back through a picture, and print blank for no
 * date. ReadImportDate takes M/D/YYYY text, which NormaliseImportDate makes from six or eight
 * digits, while ReadFileDate takes the compact YYYYMMDD form. StartDate and WriteFixedValue give a
 * box its first or fixed value from the tax year, which TaxYearNumber reads from the application
 * context.
 */
#include "forms/DateFacts.h"

#include "core/AppContext.h"
#include "db/Field.h"

#include <QRegularExpression>

int TaxYearNumber()
{
    return AppContext::taxYear().toInt();
}

TBoxDateRead ReadBoxDate(const QString& text, const TDateFacts& facts, int taxYear)
{
    const QString typed = text.trimmed();
    // An emptied masked box keeps its separators.
    if (typed.isEmpty() || typed == QLatin1String("/  /") || typed == QLatin1String("//"))
        return {};
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    // Digits alone (MMDDYY or MMDDYYYY) are a date typed without its separators.
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    // The slashed form is tried first. Only text that misses it is tried as bare digits, so
    // "1/2/24" and "010224" both reach the same captures.
    QRegularExpressionMatch match = shape.match(typed);
    if (!match.hasMatch())
        match = digits.match(typed);
    const QString notADate = QStringLiteral("'%1' is not a valid date").arg(typed);
    if (!match.hasMatch())
        return {.refusal = notADate};
    int year = match.captured(3).toInt();
    // A two-digit year lands in the hundred years that start at the epoch. With an epoch of 1950,
    // the base is 1900, so "49" gives 1949, which is below 1950 and becomes 2049, while "50" stays
    // 1950.
    if (match.captured(3).size() == 2) {
        year += facts.epoch - facts.epoch % 100;
        if (year < facts.epoch)
            year += 100;
    }
    // QDate is invalid for a day the month lacks, such as 2/30, and that is refused with the same
    // message as text of the wrong shape.
    const QDate date(year, match.captured(1).toInt(), match.captured(2).toInt());
    if (!date.isValid())
        return {.refusal = notADate};
    // The bounds are placed in the tax year passed in, so the same TDateFacts accepts different
    // dates in different tax years.
    if (facts.earliest && date < facts.earliest->in(taxYear))
        return {.refusal = QStringLiteral("Date %1 is before %2, the earliest this box takes")
                               .arg(BoxDateText(date, facts),
                                    BoxDateText(facts.earliest->in(taxYear), facts))};
    if (facts.latest && date > facts.latest->in(taxYear))
        return {.refusal = QStringLiteral("Date %1 is after %2, the latest this box takes")
                               .arg(BoxDateText(date, facts),
                                    BoxDateText(facts.latest->in(taxYear), facts))};
    return {.date = date};
}

QString BoxDateText(const QDate& date, const TDateFacts& facts)
{
    return DateText(date, facts.picture);
}

QString DateText(const QDate& date, const QString& picture)
{
    return IsNoDate(date) ? QString() : date.toString(picture);
}

bool IsNoDate(const QDate& date)
{
    // A valid QDate of 1899-12-30 is treated like an invalid one, so DateText prints it blank.
    return !date.isValid() || date == QDate(1899, 12, 30);
}

bool IsNoDate(const Field& field)
{
    return field.isNull() || IsNoDate(field.asDate());
}

QString NormaliseImportDate(const QString& text)
{
    // The characters are copied by position without being checked. A result that is not M/D/YYYY
    // is then refused by ReadImportDate.
    if (text.size() != 6 && text.size() != 8)
        return text;
    // Built in one string: every date of a large import is rewritten.
    const QChar* digits = text.constData();
    QString rewritten;
    rewritten.reserve(10);
    rewritten.append(digits, 2).append(QLatin1Char('/')).append(digits + 2, 2);
    // Six digits take the century 20: "010224" becomes "01/02/2024", while "01022024" becomes the
    // same text with its own four-digit year.
    rewritten.append(text.size() == 6 ? QLatin1String("/20") : QLatin1String("/"));
    rewritten.append(digits + 4, text.size() - 4);
    return rewritten;
}

QDate ReadImportDate(const QString& normalised)
{
    // M/D/YYYY with one or two digits of month and day and four of year. Every date of a large
    // import passes here, twice, so the digits are read where they stand.
    const QString text = normalised.trimmed();
    const QChar* at = text.constData();
    const QChar* const end = at + text.size();
    int parts[3] = {};
    for (int part = 0; part < 3; ++part) {
        int digits = 0;
        // The cap of 5 digits keeps a long run of digits from overflowing int. Such a run fails
        // the length check just below.
        for (; at < end && digits < 5 && at->unicode() >= u'0' && at->unicode() <= u'9';
             ++at, ++digits)
            parts[part] = parts[part] * 10 + (at->unicode() - u'0');
        // A month or day needs one or two digits and the year exactly four, so "1/2/2024" passes
        // and "01/02/24" does not.
        if (part < 2 ? digits < 1 || digits > 2 : digits != 4)
            return {};
        if (part < 2 && (at == end || *at++ != QLatin1Char('/')))
            return {};
    }
    // Anything after the year, such as a time or a space inside the trimmed text, refuses the
    // whole date.
    if (at != end)
        return {};
    return QDate(parts[2], parts[0], parts[1]);
}

QDate ReadFileDate(const QString& yyyymmdd)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (!digits.match(yyyymmdd).hasMatch())
        return {};
    // "20240131" gives 2024-01-31. Eight digits that name no real day, such as month 13, give an
    // invalid QDate.
    return QDate(yyyymmdd.left(4).toInt(), yyyymmdd.mid(4, 2).toInt(), yyyymmdd.mid(6, 2).toInt());
}

QDate StartDate(const TDateFacts& facts, const std::optional<QDate>& lastSaved, int taxYear)
{
    switch (facts.start) {
    case TDateFacts::Start::Empty:
        break;
    case TDateFacts::Start::FirstDay:
        return FirstDayOfTaxYear.in(taxYear);
    case TDateFacts::Start::LastDay:
        return LastDayOfTaxYear.in(taxYear);
    case TDateFacts::Start::LastSaved:
        // With no date saved yet, LastSaved falls back to the first day of the tax year.
        return lastSaved ? *lastSaved : FirstDayOfTaxYear.in(taxYear);
    }
    return {};
}

void WriteFixedValue(Field& field, TFixedValue value, int taxYear)
{
    switch (value) {
    case TFixedValue::Empty:
        // A date field is cleared to null, while a field of any other type gets an empty string.
        if (field.type() == FieldType::Date)
            field.clear();
        else
            field.setAsString(QString());
        break;
    case TFixedValue::FirstDay:
        field.setAsDate(FirstDayOfTaxYear.in(taxYear));
        break;
    case TFixedValue::LastDay:
        field.setAsDate(LastDayOfTaxYear.in(taxYear));
        break;
    case TFixedValue::Unset:
        field.setAsBool(false);
        break;
    case TFixedValue::Set:
        field.setAsBool(true);
        break;
    }
}

// No earliest bound is set, so ReadBoxDate refuses only dates after the last day of the year after
// the tax year.
TDateFacts RequiredDateThroughNextYear()
{
    TDateFacts date;
    date.latest = LastDayOfNextYear;
    date.yearListFrom = -1;
    date.import.required = true;
    date.import.latestChecked = true;
    date.verifyText = QStringLiteral("Date is required");
    return date;
}

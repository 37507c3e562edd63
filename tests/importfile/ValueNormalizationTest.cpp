/*
 * Checks the import value normalizers against tables of inputs and expected outputs. The areas
 * covered are the shortest amount text, currency under a field code and decimal mode, numbers,
 * indicators and ids, and dates, years and employer types that also return an error. They also
 * include the in-place pass over a record's shown rows and the per-code file value with its
 * refusal message. Each table runs in a loop that tags a failure with its case name. The last
 * tests show that the header hint depends on the context's header flag and record number. They
 * also show that an implied amount taken through the row pass and then the file value pass is
 * divided by one hundred only once.
 */
#include "importfile/ValueNormalization.h"

#include "support/TestEnvironment.h"

namespace {

// Suffix of a refusal that appears only when a header was read and the failing record is the
// first; the header test appends it to the bare refusal before comparing.
const QString header = QStringLiteral("\r\n\r\nTry skipping the header (see the \"Header\" group "
                                      "above) and executing your mapping again");

// Expected text of a routine-level refusal: record number, then caption and message. The
// two-string arg fills %2 and %3 in one pass, so a caption that itself contains "%3" is not filled
// a second time.
QString routineError(int record, const QString& caption, const QString& text)
{
    return QStringLiteral("Source record: %1\r\n\r\nDestination Field:\r\n%2\r\n\r\n%3")
        .arg(record)
        .arg(caption, text);
}

// Money keeps four decimal places, as the raw values show: 15005000 is 1500.5000 and prints as
// 1500.5, 2500 prints as 0.25, and trailing zeros and a bare point are dropped, so zero is "0".
TEST(ValueNormalization, AmountTextIsTheShortestForm)
{
    struct Case
    {
        qint64 raw;
        const char* text;
    };
    const Case cases[] = {
        {15000000, "1500"}, {15005000, "1500.5"}, {2500, "0.25"}, {-2500, "-0.25"},
        {0, "0"},           {12345, "1.2345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), AmountText(Money::fromRaw(c.raw))) << c.text;
}

// Lower-case 'c' drops a minus while 'C' keeps it. A blank or the placeholder text gives 0.
// Implied mode divides a value without a point by one hundred and prints two decimals.
TEST(ValueNormalization, Currency)
{
    struct Case
    {
        const char* name;
        const char* value;
        char code;
        DecimalMode decimal;
        const char* normalized;
    };
    const DecimalMode normal = DecimalMode::Normal;
    const DecimalMode implied = DecimalMode::Implied;
    // Parts split on blanks are added: "100  50" gives 100, an empty part counting 0, and 50, so
    // 150. A bad part before the last is skipped ("USD 50" is 50), but a bad last part returns the
    // input unchanged. Parentheses only lose their commas.
    const Case cases[] = {
        {"dollars and commas", "$1,234.50", 'c', normal, "1234.5"},
        {"thousands", "1,500.00", 'c', normal, "1500"},
        {"minus dropped without sign", "-25", 'c', normal, "25"},
        {"minus kept with sign", "-25", 'C', normal, "-25"},
        {"plus dropped", "+7", 'C', normal, "7"},
        {"blank", "", 'c', normal, "0"},
        {"placeholder", "(12) NOT ALLOCATED?", 'c', normal, "0"},
        {"parts added", "100 50", 'c', normal, "150"},
        {"a blank part counts 0", "100  50", 'c', normal, "150"},
        {"a bad early part is skipped", "USD 50", 'c', normal, "50"},
        {"a bad last part keeps the value", "50 USD", 'c', normal, "50 USD"},
        {"parentheses are no sign", "(1,234.50)", 'C', normal, "(1234.50)"},
        {"implied cents", "150000", 'c', implied, "1500.00"},
        {"implied cents with a fraction", "150075", 'c', implied, "1500.75"},
        {"implied keeps a point", "1500.5", 'c', implied, "1500.5"},
        {"implied never divides a point twice", "150000.00", 'c', implied, "150000.00"},
        {"implied blank", "", 'c', implied, "0.00"},
        {"implied negative", "-150000", 'C', implied, "-1500.00"},
        {"implied leaves a bad value", "abc", 'c', implied, "abc"},
    };
    // QLatin1Char turns the case's char code into the QChar the normalizer takes.
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.normalized),
                  NormalizeCurrency(QString::fromLatin1(c.value), QLatin1Char(c.code), c.decimal))
            << c.name;
}

// A function pointer lets one table drive five normalizers that share the QString-to-QString
// signature.
TEST(ValueNormalization, NumbersIndicatorsAndIds)
{
    struct Case
    {
        const char* name;
        QString (*normalize)(const QString&);
        const char* value;
        const char* normalized;
    };
    // A whole number is rewritten only when it is an exact integer ("12.0", "1e3"); a fraction or
    // a value beyond 32 bits stays as typed. An unknown indicator comes back upper-cased. An
    // 11-character SSN or TIN loses positions 3 and 6 (0-based), whatever they hold. A
    // 10-character TIN loses position 2, the EIN dash, so "123-45-678" becomes "12-45-678".
    const Case cases[] = {
        {"whole: point zero", NormalizeWholeNumber, "12.0", "12"},
        {"whole: exponent", NormalizeWholeNumber, "1e3", "1000"},
        {"whole: fraction stays", NormalizeWholeNumber, "12.5", "12.5"},
        {"whole: commas and plus", NormalizeWholeNumber, "+1,200", "1200"},
        {"whole: blank", NormalizeWholeNumber, "", "0"},
        {"whole: beyond 32 bits stays", NormalizeWholeNumber, "3000000000", "3000000000"},
        {"whole: placeholder", NormalizeWholeNumber, "(4) NOT ALLOCATED?", "0"},
        {"number: dollars", NormalizeNumber, "$1,000.125", "1000.125"},
        {"number: blank", NormalizeNumber, " ", "0"},
        {"number: text stays", NormalizeNumber, "ten", "ten"},
        {"TIN type: blank", NormalizeTINType, "", "N/A"},
        {"TIN type: 1", NormalizeTINType, "1", "EIN"},
        {"TIN type: 2", NormalizeTINType, "2", "SSN"},
        {"TIN type: other stays", NormalizeTINType, "ssn", "ssn"},
        {"indicator: yes", NormalizeIndicator, "Yes", "X"},
        {"indicator: true", NormalizeIndicator, "true", "X"},
        {"indicator: x", NormalizeIndicator, "x", "X"},
        {"indicator: null", NormalizeIndicator, "null", ""},
        {"indicator: no", NormalizeIndicator, "N", ""},
        {"indicator: zero", NormalizeIndicator, "0", ""},
        {"indicator: other stays", NormalizeIndicator, "maybe", "MAYBE"},
        {"SSN: dashes", NormalizeSSN, "123-45-6789", "123456789"},
        {"SSN: other positions not looked at", NormalizeSSN, "123 45 6789", "123456789"},
        {"SSN: 10 characters stay", NormalizeSSN, "123-45-678", "123-45-678"},
        {"TIN: EIN", NormalizeTaxpayerId, "12-3456789", "123456789"},
        {"TIN: SSN", NormalizeTaxpayerId, "123-45-6789", "123456789"},
        {"TIN: 10 characters cut as an EIN", NormalizeTaxpayerId, "123-45-678", "12-45-678"},
        {"TIN: 9 stay", NormalizeTaxpayerId, "123456789", "123456789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.normalized), c.normalize(QString::fromLatin1(c.value)))
            << c.name;
    // An empty string counts as all digits. Only ASCII 0 to 9 count, so a Unicode decimal digit
    // from another script is refused.
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("12 3")));
    EXPECT_FALSE(IsAllDigits(QString::fromUtf8("\xD9\xA3"))); // an Arabic-Indic three
}

TEST(ValueNormalization, DatesYearsAndEmployerTypes)
{
    const QString caption = QStringLiteral("Date won");
    struct Case
    {
        const char* name;
        // std::function lets lambdas with different captures share one field of the table.
        std::function<TFileValue(const QString&)> normalize;
        const char* value;
        const char* normalized;
        // An empty error means accepted. Format refusals are the bare "is not a valid" text, while
        // rule refusals are wrapped by routineError.
        QString error;
    };
    // Each lambda fixes record 4, the caption and current year 2011, so every case is a
    // one-argument call.
    auto required = [&](const QString& v) { return NormalizeDate(4, v, true, caption, 2011); };
    auto optional = [&](const QString& v) { return NormalizeDate(4, v, false, caption, 2011); };
    auto year = [&](const QString& v) { return NormalizeYear(4, v, caption); };
    auto fourDigits = [&](const QString& v) { return NormalizeFourDigitYear(4, v, caption); };
    auto employer = [&](const QString& v) { return NormalizeEmployerType(4, v, caption); };
    // Dates become MMDDYYYY from slashes or five to eight digits. With 2011 as the current year, a
    // two-digit date year maps 91 to 1991 and 90 to 2090. An ISO-ordered date is regrouped into
    // slash form, and that regrouped text is both the value and the one quoted in the error.
    const Case cases[] = {
        {"date with slashes", required, "1/31/10", "01312010", {}},
        {"date of six digits", required, "013110", "01312010", {}},
        {"date of five digits", required, "10110", "01012010", {}},
        {"date of seven digits", required, "1312010", "01312010", {}},
        {"date of eight digits", required, "01311990", "01311990", {}},
        {"two-digit year at the window's start", required, "1/1/91", "01011991", {}},
        {"two-digit year at the window's end", required, "12/31/90", "12312090", {}},
        {"date that does not exist", required, "02/30/2010", "02/30/2010",
         "'02/30/2010' is not a valid date"},
        {"ISO date reshaped and refused", required, "2010-01-31", "10/-0/1-31",
         "'10/-0/1-31' is not a valid date"},
        {"three-digit year", required, "1/31/201", "1/31/201", "'1/31/201' is not a valid date"},
        {"blank required date", required, "", "", routineError(4, caption, "ERROR: Date required")},
        {"blank optional date", optional, "", "", {}},
        {"year of two digits", year, "09", "2009", {}},
        {"year of the last century", year, "75", "1975", {}},
        {"year of four digits", year, "2010", "2010", {}},
        {"year of one digit", year, "9", "9", routineError(4, caption, "ERROR: Invalid Year")},
        {"blank year", year, " ", "", routineError(4, caption, "ERROR: Year required")},
        {"year not a number", year, "2O10", "2O10", "'2O10' is not a valid integer value"},
        {"negative year", year, "-1", "-1",
         routineError(4, caption, "ERROR: Year is not acceptable")},
        {"four-digit year", fourDigits, "2010", "2010", {}},
        {"four-digit year left blank", fourDigits, "", "", {}},
        {"four-digit year of two", fourDigits, "10", "10",
         routineError(4, caption, "ERROR: Enter a 4-digit year or leave blank")},
        {"four-digit year with a letter", fourDigits, "201O", "201O",
         routineError(4, caption, "ERROR: Invalid year")},
        {"employer blank", employer, "", "R", {}},
        {"employer word", employer, "military", "M", {}},
        {"employer regular", employer, " regular ", "R", {}},
        {"employer unknown", employer, "Z", "Z",
         routineError(4, caption, "ERROR: Invalid employer type")},
    };
    for (const Case& c : cases) {
        // Value and error are both compared, so a refused case also fixes the value that comes
        // back with it.
        const TFileValue result = c.normalize(QString::fromLatin1(c.value));
        EXPECT_EQ(QString::fromLatin1(c.normalized), result.value) << c.name;
        EXPECT_EQ(c.error, result.error) << c.name;
    }
}

// NormalizeDestinationValues rewrites each row's value in place by its code. The 'T' row is reset
// from the 'N' id: an EIN-shaped id makes it EIN, a blank id N/A, and a nine-digit id leaves the
// mapped "2" to become SSN. Codes outside the handled set keep their text untrimmed.
TEST(ValueNormalization, TheShownValuesOfARecord)
{
    struct Case
    {
        const char* name;
        DecimalMode decimal;
        std::vector<std::pair<char, const char*>> shown; // code, value before
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"an EIN decides the TIN type",
         DecimalMode::Normal,
         {{'T', "2"}, {'N', " 12-3456789 "}, {'c', "$1,234.50"}},
         {"EIN", "123456789", "1234.5"}},
        {"nine digits leave the mapped TIN type",
         DecimalMode::Normal,
         {{'T', "2"}, {'N', "123456789"}},
         {"SSN", "123456789"}},
        {"a blank id makes it N/A", DecimalMode::Normal, {{'T', "SSN"}, {'N', ""}}, {"N/A", ""}},
        {"an SSN with dashes",
         DecimalMode::Normal,
         {{'T', ""}, {'N', "123-45-6789"}, {'n', "987-65-4321"}},
         {"SSN", "123456789", "987654321"}},
        {"amounts, whole numbers and indicators",
         DecimalMode::Implied,
         {{'c', "150000"}, {'C', ""}, {'w', "12.0"}, {'I', " yes "}, {'I', "null"}},
         {"1500.00", "0.00", "12", "X", ""}},
        {"other codes keep their value",
         DecimalMode::Normal,
         {{'$', " HARBOR "}, {'#', ""}, {'d', "1/31/10"}, {'e', "m"}, {'y', "10"}, {'g', "x"}},
         {" HARBOR ", "", "1/31/10", "m", "10", "x"}},
    };
    for (const Case& c : cases) {
        std::vector<TDestinationRow> rows;
        // Every row gets caption "Field" and 0 as its third member; only value and code vary.
        for (const auto& [code, value] : c.shown)
            rows.push_back(
                {QStringLiteral("Field"), QString::fromLatin1(value), 0, QLatin1Char(code)});
        NormalizeDestinationValues(rows, c.decimal);
        // ASSERT rather than EXPECT, because the index loop below reads c.expected[i] and a size
        // mismatch would overrun it.
        ASSERT_EQ(c.expected.size(), rows.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(QString::fromLatin1(c.expected[i]), rows[i].value) << c.name << " " << i;
    }
}

TEST(ValueNormalization, TheFileValueOfEachCode)
{
    struct Case
    {
        const char* name;
        char code;
        const char* value;
        const char* fileValue;
        const char* fault; // the kind of a refusal, empty when accepted
    };
    // A refusal still returns the file value: 'C' keeps "(1234.50)", 'N' cuts a 10-character id
    // and then refuses it, and 'u' accepts only digits or blank. Unlike the row pass, '$' is
    // trimmed here. 'T' and 'g' pass as mapped, and 'Y' corrects "09" to 2009.
    const Case cases[] = {
        {"amount", 'c', "$1,234.50", "1234.5", ""},
        {"amount in parentheses", 'C', "(1,234.50)", "(1234.50)", "an invalid currency value "},
        {"delivery point", 'u', "07", "07", ""},
        {"delivery point blank", 'u', "", "", ""},
        {"delivery point text", 'u', "7A", "7A",
         "an invalid US Postal Service Delivery Point value "},
        {"whole number", 'w', "-12", "-12", ""},
        {"whole number with a fraction", 'w', "12.5", "12.5", "an invalid whole number value "},
        {"whole number beyond 32 bits", 'w', "3000000000", "3000000000",
         "an invalid whole number value "},
        {"decimal number", '#', "$12.75", "12.75", ""},
        {"decimal number blank", '#', "", "0", ""},
        {"decimal number text", '#', "12%", "12%", "an invalid floating point value "},
        {"indicator", 'I', "y", "X", ""},
        {"indicator unknown", 'I', "maybe", "MAYBE", "an invalid indicator value "},
        {"SSN", 'n', "123-45-6789", "123456789", ""},
        {"SSN of 10 characters", 'n', "123-45-678", "123-45-678",
         "an invalid social security value "},
        {"TIN of 10 characters", 'N', "123-45-678", "12-45-678",
         "an invalid taxpayer identification value "},
        {"TIN blank", 'N', "", "", ""},
        {"text trimmed", '$', "  HARBOR  ", "HARBOR", ""},
        {"TIN type as mapped", 'T', "ein", "ein", ""},
        {"wager code as mapped", 'g', "7", "7", ""},
        {"required date", 'D', "1/31/10", "01312010", ""},
        {"employer type", 'e', "", "R", ""},
        {"year corrected", 'Y', "09", "2009", ""},
        {"four-digit year", 'y', "", "", ""},
    };
    // Record 2 keeps the header hint out of every case; current year 2011 drives the two-digit
    // date window.
    TValueContext context;
    context.caption = QStringLiteral("Box");
    context.recordNumber = 2;
    context.currentYear = 2011;
    for (const Case& c : cases) {
        const TFileValue result =
            NormalizeFileValue(QLatin1Char(c.code), QString::fromLatin1(c.value), context);
        EXPECT_EQ(QString::fromLatin1(c.fileValue), result.value) << c.name;
        const QString fault = QString::fromLatin1(c.fault);
        // Each fault kind ends in a blank, so appending the quoted file value gives the exact
        // message, such as maps to an invalid currency value "(1234.50)".
        const QString expected =
            fault.isEmpty() ? QString()
                            : QStringLiteral("Execution failed!\r\n\r\nDestination field \"Box\" "
                                             "maps to ") +
                                  fault + '"' + QString::fromLatin1(c.fileValue) + '"';
        EXPECT_EQ(expected, result.error) << c.name;
    }
}

TEST(ValueNormalization, TheFirstRecordOfAReadHeaderSuggestsSkippingIt)
{
    // The first call leaves the record number at its default and still gets the hint. The third
    // sets 1 with headerRead cleared, which shows that the flag alone also gates the hint.
    TValueContext context;
    context.caption = QStringLiteral("Wages");
    context.headerRead = true;
    const QString fault = QStringLiteral("Execution failed!\r\n\r\nDestination field \"Wages\" "
                                         "maps to an invalid currency value \"Wages\"");
    EXPECT_EQ(fault + header,
              NormalizeFileValue(QLatin1Char('c'), QStringLiteral("Wages"), context).error);
    context.recordNumber = 2;
    EXPECT_EQ(fault, NormalizeFileValue(QLatin1Char('c'), QStringLiteral("Wages"), context).error);
    context.recordNumber = 1;
    context.headerRead = false;
    EXPECT_EQ(fault, NormalizeFileValue(QLatin1Char('c'), QStringLiteral("Wages"), context).error);
}

// Stage 2 on a stage-1 value divides an implied amount only once.
TEST(ValueNormalization, ImpliedAmountsAreDividedOnce)
{
    // The row pass turns "150000" into "1500.00". The file value pass then sees the point and
    // leaves it, as in the "implied keeps a point" currency case.
    std::vector<TDestinationRow> rows = {
        {QStringLiteral("Wages"), QStringLiteral("150000"), 1, QLatin1Char('c')}};
    NormalizeDestinationValues(rows, DecimalMode::Implied);
    TValueContext context;
    context.decimal = DecimalMode::Implied;
    const TFileValue result = NormalizeFileValue(QLatin1Char('c'), rows.front().value, context);
    EXPECT_EQ(QStringLiteral("1500.00"), result.value);
    EXPECT_TRUE(result.accepted());
}

} // namespace

/*
 * Table-driven Google Test cases for the fixed-width text helpers: padding and cutting to a width,
 * writing money to cents and decimal fields and reading it back, parsing amounts, splitting CSV
 * lines, a reversible byte scramble, and reducing Unicode text to ASCII for agency files and raw
 * printer jobs. Most tests loop over a case table and stream each case's name into the failure
 * message, so the failing row is named. Several cases check that a width is applied after
 * conversion, since one character may become two letters or none. The last tests check that width
 * cuts never split a UTF-16 surrogate pair.
 */
#include "core/TextFields.h"
#include "core/Exceptions.h"
#include "support/TestEnvironment.h"

#include <cstring>

namespace {

// One row of the padding table. The helper under test is held as a plain function pointer, so all
// four pad helpers share one loop, and the width may be zero or negative.
struct PadCase
{
    const char* name;
    QString (*pad)(int, const QString&);
    int width;
    const char* text;
    const char* expected;
};

TEST(TextFields, PaddingAndCutting)
{
    // Left padders keep the last characters when the text is too long ("123" at width 2 gives
    // "23"), and right padders keep the first. A width of zero or below yields an empty string.
    const PadCase cases[] = {
        {"zero left fills", ZeroPadLeft, 5, "123", "00123"},
        {"zero left keeps last characters", ZeroPadLeft, 2, "123", "23"},
        {"zero left width zero", ZeroPadLeft, 0, "123", ""},
        {"zero right fills", ZeroPadRight, 5, "12", "12000"},
        {"zero right cuts", ZeroPadRight, 2, "123", "12"},
        {"blank left fills", BlankPadLeft, 5, "12", "   12"},
        {"blank left keeps last characters", BlankPadLeft, 3, "12345", "345"},
        {"blank right cuts long text", BlankPadRight, 5, "ABCDEFG", "ABCDE"},
        {"blank right fills short text", BlankPadRight, 5, "AB", "AB   "},
        {"blank right negative width", BlankPadRight, -1, "AB", ""},
    };
    // The case name goes into the failure message so a failing row can be found without stepping
    // through the loop.
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), c.pad(c.width, QString::fromLatin1(c.text)))
            << c.name;
}

TEST(TextFields, MidTakeAndRepeat)
{
    const QString ten = QStringLiteral("ABCDEFGHIJ");
    // MidOrBlanks takes a 1-based start. Start 7 with length 4 on ten letters gives GHIJ, but
    // start 8 would run past the end, and the result is then four blanks rather than a short
    // piece.
    EXPECT_EQ(QStringLiteral("    "), MidOrBlanks(ten, 8, 4));
    EXPECT_EQ(QStringLiteral("GHIJ"), MidOrBlanks(ten, 7, 4));
    EXPECT_EQ(QStringLiteral("A"), MidOrBlanks(ten, 1, 1));
    EXPECT_EQ(QString(), MidOrBlanks(ten, 1, 0));
    EXPECT_EQ(QStringLiteral("ABC"), TakeLeft(ten, 3));
    // TakeLeft with a count past the end returns the whole text, and TakeRight with a negative
    // count returns an empty string.
    EXPECT_EQ(ten, TakeLeft(ten, 30));
    EXPECT_EQ(QStringLiteral("IJ"), TakeRight(ten, 2));
    EXPECT_EQ(QString(), TakeRight(ten, -2));
    EXPECT_EQ(QStringLiteral("***"), RepeatChar(QLatin1Char('*'), 3));
    EXPECT_EQ(QStringLiteral("   "), Blanks(3));
    EXPECT_EQ(QStringLiteral("00"), Zeros(2));
    EXPECT_EQ(QString(), Zeros(0));
}

TEST(TextFields, SmallTextHelpers)
{
    // The trailing-mark helpers add the mark only when it is missing, so on an empty string they
    // return the mark alone.
    EXPECT_EQ(QStringLiteral("\\"), AddTrailingBackslash(QString()));
    EXPECT_EQ(QStringLiteral("C:\\A\\"), AddTrailingBackslash(QStringLiteral("C:\\A\\")));
    EXPECT_EQ(QStringLiteral("C:\\A"), RemoveTrailingBackslash(QStringLiteral("C:\\A\\")));
    EXPECT_EQ(QStringLiteral("."), AddTrailingPeriod(QString()));
    EXPECT_EQ(QStringLiteral("Done."), AddTrailingPeriod(QStringLiteral("Done.")));
    EXPECT_EQ(QStringLiteral("hint"), RemoveTrailingBar(QStringLiteral("hint|")));
    // Possessive adds 's, but after a final capital S, as in JAMES, it adds only the apostrophe.
    EXPECT_EQ(QStringLiteral("John's"), Possessive(QStringLiteral("John")));
    EXPECT_EQ(QStringLiteral("JAMES'"), Possessive(QStringLiteral("JAMES")));

    // The string holds an embedded NUL character, and TrimAtNul cuts everything from it onward in
    // place.
    QString nul = QStringLiteral("abc");
    nul += QChar(0);
    nul += QStringLiteral("def");
    TrimAtNul(nul);
    EXPECT_EQ(QStringLiteral("abc"), nul);

    // Tab, carriage return and line feed count as blank for IsNotBlank, not only spaces.
    EXPECT_FALSE(IsNotBlank(QStringLiteral(" \t\r\n ")));
    EXPECT_TRUE(IsNotBlank(QStringLiteral(" x ")));

    QString digits = QStringLiteral("(555) 123-4567");
    KeepDigits(digits);
    EXPECT_EQ(QStringLiteral("5551234567"), digits);
    // KeepDigits leaves a text that has no digits unchanged, so an all-blank value does not become
    // empty.
    QString blank = QStringLiteral("   ");
    KeepDigits(blank);
    EXPECT_EQ(QStringLiteral("   "), blank);

    // Apostrophe, comma and period are each replaced by one blank, so the length is kept. The
    // ampersand stays.
    QString name = QStringLiteral("O'Neil, Smith & Co.");
    BlankInvalidNameChars(name);
    EXPECT_EQ(QStringLiteral("O Neil  Smith & Co "), name);

    // Only the first dollar sign is blanked. RemoveCommas then deletes the comma, so the text
    // shrinks by one character.
    QString dollars = QStringLiteral("$1,234$");
    BlankDollarSign(dollars);
    EXPECT_EQ(QStringLiteral(" 1,234$"), dollars);
    RemoveCommas(dollars);
    EXPECT_EQ(QStringLiteral(" 1234$"), dollars);

    // 0xA0 is the no-break space, and ReplaceNbsp turns it into an ordinary blank.
    QString nbsp = QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b");
    ReplaceNbsp(nbsp);
    EXPECT_EQ(QStringLiteral("a b"), nbsp);
}

TEST(TextFields, CapitalizeWords)
{
    // With the flag true, each word is capitalized except small words such as "of" and "the".
    // Those stay lower case unless they open the text. A final "and" is capitalized, and a letter
    // after a period starts a new capital (J.R.).
    EXPECT_EQ(QStringLiteral("Bank of the West"),
              CapitalizeWords(QStringLiteral("bank of the west"), true));
    EXPECT_EQ(QStringLiteral("The Bank of the West"),
              CapitalizeWords(QStringLiteral("the bank of the west"), true));
    EXPECT_EQ(QStringLiteral("Smith And"), CapitalizeWords(QStringLiteral("smith and"), true));
    EXPECT_EQ(QStringLiteral("J.R. Smith"), CapitalizeWords(QStringLiteral("j.r. smith"), true));
    // With the flag false, the text comes back unchanged. ProperCase applies the same rule to text
    // written all in capitals.
    EXPECT_EQ(QStringLiteral("bank of the west"),
              CapitalizeWords(QStringLiteral("bank of the west"), false));
    EXPECT_EQ(QStringLiteral("Acme Corp for the Arts"),
              ProperCase(QStringLiteral("ACME CORP FOR THE ARTS")));
}

TEST(TextFields, BlankLeadingZeros)
{
    // Leading zeros and commas before the first significant digit become blanks, keeping the
    // width: "000,012.50" becomes five blanks followed by "12.50". A zero just before the point is
    // kept, so "000.00" keeps "0.00" behind two blanks.
    EXPECT_EQ(QStringLiteral("     12.50"), BlankLeadingZeros(QStringLiteral("000,012.50")));
    EXPECT_EQ(QStringLiteral("0.00"), BlankLeadingZeros(QStringLiteral("0.00")));
    EXPECT_EQ(QStringLiteral("  0.00"), BlankLeadingZeros(QStringLiteral("000.00")));
    // When the text opens with a blank, the zeros after it stay as written.
    EXPECT_EQ(QStringLiteral(" 00012"), BlankLeadingZeros(QStringLiteral(" 00012")));
    // Inside parentheses, the zeros after the opening parenthesis are blanked and both parentheses
    // are kept.
    EXPECT_EQ(QStringLiteral("(  12.00)"), BlankLeadingZeros(QStringLiteral("(0012.00)")));
}

TEST(TextFields, CentsFields)
{
    struct Case
    {
        const char* name;
        int width;
        Money amount;
        const char* expected;
    };
    // Raw money holds two digits below the cent: fromRaw(123400) is 1234 cents, zero-filled to
    // twelve digits. A negative amount puts its minus sign in the first place. Sub-cent digits are
    // dropped toward zero, so raw -12399 becomes -123 cents and raw -99 writes as plain zeros with
    // no sign. Cents wider than the field keep their last digits.
    const Case cases[] = {
        {"positive", 12, Money::fromRaw(123400), "000000001234"},
        {"negative takes a sign", 12, Money::fromRaw(-50000), "-00000000500"},
        {"sub-cent dropped", 12, Money::fromRaw(90), "000000000000"},
        {"negative sub-cent is zero", 12, Money::fromRaw(-99), "000000000000"},
        {"cents fraction dropped toward zero", 6, Money::fromRaw(-12399), "-00123"},
        {"too wide keeps last digits", 3, Money::fromCents(12345), "345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), MoneyToCentsField(c.width, c.amount)) << c.name;

    // The fields are 1-based: columns 4 to 15 hold 000000123456, and columns 19 to 26 hold
    // -0000500. The record is 30 characters long.
    const QString record = QStringLiteral("ABC000000123456XYZ-0000500    ");
    EXPECT_EQ(Money::fromCents(123456), CentsFieldToMoney(record, 4, 12));
    EXPECT_EQ(Money::fromCents(-500), CentsFieldToMoney(record, 19, 8));
    // A blank field, letters, or a field reaching past the record end all read as zero Money
    // rather than throwing.
    EXPECT_EQ(Money(), CentsFieldToMoney(record, 27, 4)) << "blank field";
    EXPECT_EQ(Money(), CentsFieldToMoney(record, 1, 6)) << "letters";
    EXPECT_EQ(Money(), CentsFieldToMoney(record, 29, 6)) << "beyond the record";
}

TEST(TextFields, DecimalFields)
{
    struct Case
    {
        const char* name;
        Money amount;
        const char* expected;
    };
    // The decimal field right-aligns dollars and cents with no zero before the point (".05"). A
    // minus sign goes in the leftmost place with blanks between it and the digits. Sub-cent digits
    // are dropped, not rounded, so raw 123499 still shows "12.34".
    const Case cases[] = {
        {"plain", Money::fromRaw(123400), "     12.34"},
        {"under a dollar", Money::fromRaw(500), "       .05"},
        {"negative", Money::fromRaw(-123400), "-    12.34"},
        {"zero", Money(), "       .00"},
        {"sub-cent dropped", Money::fromRaw(123499), "     12.34"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), MoneyToDecimalField(10, c.amount)) << c.name;
}

TEST(TextFields, TextToMoney)
{
    // With the flag true, text without a point is read as cents: "123" gives raw 12300, which is
    // 123 cents. With a point, or with the flag false, it is read as dollars: raw 1230000.
    EXPECT_EQ(Money::fromRaw(12300), TextToMoney(QStringLiteral("123"), true));
    EXPECT_EQ(Money::fromRaw(1230000), TextToMoney(QStringLiteral("123.00"), true));
    EXPECT_EQ(Money::fromRaw(1230000), TextToMoney(QStringLiteral("123"), false));
    // Past the fourth decimal, rounding is half to even: 1.23455 gives 1.2346 and 1.23445 gives
    // 1.2344.
    EXPECT_EQ(Money::fromRaw(12346), TextToMoney(QStringLiteral("1.23455"), false))
        << "half to even";
    EXPECT_EQ(Money::fromRaw(12344), TextToMoney(QStringLiteral("1.23445"), false))
        << "half to even";
    EXPECT_EQ(Money::fromRaw(-500), TextToMoney(QStringLiteral("-5"), true));
    // Empty text gives zero, while letters or a second point throw EConvertError.
    EXPECT_EQ(Money(), TextToMoney(QString(), false));
    EXPECT_THROW(TextToMoney(QStringLiteral("12a"), false), EConvertError);
    EXPECT_THROW(TextToMoney(QStringLiteral("1.2.3"), false), EConvertError);
}

TEST(TextFields, ParseAmountText)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // ParseAmountText returns a normalized decimal string. It drops the dollar sign, commas, and
    // leading and trailing zeros, reads parentheses as negative and adds a zero before a bare
    // point. Empty, unparseable or two-point text gives "0". "--12" gives 12, and "-0" gives 0
    // with no sign.
    const Case cases[] = {
        {"$1,234.50", "1234.5"},
        {"(100)", "-100"},
        {"--12", "12"},
        {"", "0"},
        {"abc", "0"},
        {".", "0"},
        {"1.2.3", "0"},
        {"(12.00)", "-12"},
        {"0012.340", "12.34"},
        {".5", "0.5"},
        {"-0", "0"},
        {"5.", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), ParseAmountText(QString::fromLatin1(c.text)))
            << c.text;
}

TEST(TextFields, NumbersAndChecksum)
{
    // For equal values MinValue returns that value. RoundToDigits rounds halves to even at zero
    // digits (2.5 gives 2, 3.5 gives 4).
    EXPECT_EQ(1.0, MinValue(1.0, 2.0));
    EXPECT_EQ(2.0, MinValue(2.0, 2.0));
    EXPECT_EQ(-1, SignOf(-7));
    EXPECT_EQ(0, SignOf(0));
    EXPECT_EQ(1, SignOf(3));
    EXPECT_DOUBLE_EQ(2.0, RoundToDigits(0, 2.5));
    EXPECT_DOUBLE_EQ(4.0, RoundToDigits(0, 3.5));
    EXPECT_DOUBLE_EQ(1.24, RoundToDigits(2, 1.2351));

    // The checksum weights each character code by its 1-based position: 'A' (65) times 1 plus 'B'
    // (66) times 2 gives 197. The text is trimmed and upper-cased first, so lower case and
    // surrounding blanks do not change it.
    EXPECT_EQ(197, StringChecksum(QStringLiteral("AB")));
    EXPECT_EQ(StringChecksum(QStringLiteral("ABC123")),
              StringChecksum(QStringLiteral("  abc123 ")));
    // 300 characters of "z" upper-cased wrap past 65,535.
    EXPECT_EQ(quint16((90ull * 300 * 301 / 2) % 65536),
              StringChecksum(QString(300, QLatin1Char('z'))));
}

TEST(TextFields, SplitCSV)
{
    struct Case
    {
        const char* name;
        QString line;
        QStringList expected;
    };
    // Fields are trimmed. A quoted field may hold commas, and a doubled quote inside quotes is one
    // quote. A trailing comma adds a final empty field, an empty line gives no fields, and two
    // commas give three empty fields.
    const Case cases[] = {
        {"quoted comma, number, final comma",
         QStringLiteral("\"Smith, John\",12,"),
         {QStringLiteral("Smith, John"), QStringLiteral("12"), QString()}},
        {"empty line", QString(), {}},
        {"commas only", QStringLiteral(",,"), {QString(), QString(), QString()}},
        {"fields trimmed", QStringLiteral("  a , b  "), {QStringLiteral("a"), QStringLiteral("b")}},
        {"doubled quote is one quote",
         QStringLiteral("\"He said \"\"hi\"\"\",x"),
         {QStringLiteral("He said \"hi\""), QStringLiteral("x")}},
        {"empty quoted field",
         QStringLiteral("a,\"\",b"),
         {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"no-break space becomes blank and is trimmed",
         QStringLiteral("a") + QChar(0xA0) + QStringLiteral(",") + QChar(0xA0) +
             QStringLiteral("b"),
         {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SplitCSV(c.line)) << c.name;

    // The overload that fills a given list replaces its old contents instead of appending.
    QStringList reused{QStringLiteral("old")};
    SplitCSV(QStringLiteral("x"), reused);
    EXPECT_EQ(QStringList{QStringLiteral("x")}, reused);

    // What stands between two commas decides what a text field stores: nothing, or quotes
    // alone, is no text at all; blanks alone are an empty text.
    const QStringList kinds = SplitCSV(QStringLiteral(",  ,\"\", \" \""));
    // ASSERT_EQ stops the test on a wrong count, so the index reads below never go out of range.
    ASSERT_EQ(4, kinds.size());
    EXPECT_TRUE(kinds[0].isNull());
    EXPECT_TRUE(kinds[1].isEmpty() && !kinds[1].isNull());
    EXPECT_TRUE(kinds[2].isNull());
    EXPECT_TRUE(kinds[3].isEmpty() && !kinds[3].isNull());
}

TEST(TextFields, ScrambleRoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // Every byte value, including zero and 255, must survive a round trip under each key, and
    // scrambling never changes the length.
    for (quint8 key : {quint8(0), quint8(17), quint8(255)}) {
        EXPECT_EQ(all, UnscrambleText(ScrambleText(all, key), key));
        EXPECT_EQ(all.size(), ScrambleText(all, key).size());
    }
    EXPECT_EQ(QByteArray(), ScrambleText(QByteArray(), 17));
    // Position counts: the same character scrambles differently at each position.
    const QByteArray twice = ScrambleText(QByteArray("  "), 17);
    // With key 17, a blank at the first position is shifted by key plus 1, and at the second
    // position by key plus 2.
    EXPECT_EQ(char(' ' + 17 + 1), twice.at(0));
    EXPECT_EQ(char(' ' + 17 + 2), twice.at(1));
}

TEST(TextFields, AgencyAsciiKeepsPrintableAsciiAndBaseLetters)
{
    struct Case
    {
        const char* name;
        char16_t in;
        const char* out;
    };
    // Accented letters lose their accent. Letters with no base letter take fixed spellings, some
    // of them two letters (sharp s gives ss, ash gives AE, thorn gives TH). Typographic quotes and
    // dashes become their ASCII forms, and tab and no-break space become a blank. Symbols, DEL,
    // lone combining marks and letters of other scripts give nothing, so the count may be zero.
    const Case cases[] = {
        {"letter", u'q', "q"},
        {"punctuation", u'&', "&"},
        {"acute capital", u'\u00C9', "E"},
        {"tilde small", u'\u00F1', "n"},
        {"umlaut small", u'\u00FC', "u"},
        {"cedilla", u'\u00E7', "c"},
        {"sharp s has no accent: two letters", u'\u00DF', "ss"},
        {"capital sharp s", u'\u1E9E', "SS"},
        {"stroke l", u'\u0141', "L"},
        {"slashed o small", u'\u00F8', "o"},
        {"d with stroke", u'\u0110', "D"},
        {"eth small", u'\u00F0', "d"},
        {"ash", u'\u00C6', "AE"},
        {"ethel small", u'\u0153', "oe"},
        {"thorn", u'\u00DE', "TH"},
        {"dotless i", u'\u0131', "i"},
        {"eng small", u'\u014B', "n"},
        {"schwa capital, as Azerbaijani names are spelt", u'\u018F', "A"},
        {"schwa small", u'\u0259', "a"},
        {"ezh small", u'\u0292', "z"},
        {"long s", u'\u017F', "s"},
        {"ligature ij", u'\u0133', "ij"},
        {"ligature ffi", u'\uFB03', "ffi"},
        {"slashed o with acute decomposes to a letter of the table", u'\u01FE', "O"},
        {"two accents", u'\u1EC7', "e"},
        {"right single quotation mark", u'\u2019', "'"},
        {"modifier letter apostrophe", u'\u02BC', "'"},
        {"low double quotation mark", u'\u201E', "\""},
        {"guillemet", u'\u00BB', "\""},
        {"en dash", u'\u2013', "-"},
        {"minus sign", u'\u2212', "-"},
        {"no-break space", u'\u00A0', " "},
        {"tab", u'\t', " "},
        {"euro sign is left out", u'\u20AC', ""},
        {"delete is left out", u'\u007F', ""},
        {"combining accent alone is left out", u'\u0301', ""},
        {"greek alpha with tonos is left out", u'\u03AC', ""},
        {"cyrillic is left out", u'\u0416', ""},
        {"han is left out", u'\u674E', ""},
        {"not-equal sign decomposes but is no letter", u'\u2260', ""},
    };
    for (const Case& c : cases) {
        // The buffer is exactly the most letters one character may produce. Only the first count
        // bytes are read.
        char letters[AgencyAsciiMaxLetters];
        const int count = AgencyAscii(QChar(c.in), letters);
        EXPECT_EQ(std::string(c.out), std::string(letters, std::size_t(count))) << c.name;
    }
}

// The width applies to the converted text: one character may become two letters or none.
TEST(TextFields, AgencyAsciiIntoCutsTheConvertedTextToTheRoom)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        int room;
        const char* out;
    };
    const Case cases[] = {
        {"names of their own letters", u"\u0141ukasz \u00D8ster-Strau\u00DF", 40,
         "Lukasz Oster-Strauss"},
        {"two letters still fit the field", u"\u00D8ster-Strau\u00DF", 20, "Oster-Strauss"},
        {"the cut falls after the conversion", u"Gro\u00DFmann-Wei\u00DFenborn", 20,
         "Grossmann-Weissenbor"},
        {"a letter's second half cut off", u"Ma\u00DF", 3, "Mas"},
        {"ash and d with stroke", u"\u00C6sa \u0110or\u0111evi\u0107", 40, "AEsa Dordevic"},
        {"typographic apostrophe", u"Se\u00E1n O\u2019Brien", 40, "Sean O'Brien"},
        {"thorn and ogonek", u"\u00DE\u00F3ra \u0141\u0119czna", 40, "THora Leczna"},
        {"carons", u"Ji\u0159\u00ED \u0160imek", 40, "Jiri Simek"},
        {"accents written after their letter", u"Jose\u0301 Nu\u0301n\u0303ez", 40, "Jose Nunez"},
        {"another script left out, the field begins with a letter", u"\u674E\u5C0F\u9F8DLee", 10,
         "Lee"},
        {"blanks after a first word of another script left out", u"\u674E\u3000 Wei", 10, "Wei"},
        {"blanks a text begins with are left out", u"  \u00C5se", 10, "Ase"},
        {"a blank typed first", u" Yuki", 10, "Yuki"},
        {"the room holds the letters after the blanks", u"  Em Payee", 5, "Em Pa"},
        {"blanks alone write nothing", u"   ", 10, ""},
        {"an ideographic space an import kept does not begin the field", u"\u3000Yuki", 10, "Yuki"},
        {"nor an em space and the blank after it", u"\u2003 Em Payee", 10, "Em Payee"},
        {"nor a tab", u"\tTab", 10, "Tab"},
        {"a space character within the text is a blank", u"Em\u2003Payee", 10, "Em Payee"},
        {"a character left out makes room for the next", u"Ann\u20AC\u20ACBerg", 7, "AnnBerg"},
        {"nothing fits no room", u"\u00DF", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is larger than any room in the table, so a long conversion cannot overrun it.
        char out[64];
        const int written = AgencyAsciiInto(QStringView(c.text), out, c.room);
        EXPECT_EQ(std::string(c.out), std::string(out, std::size_t(written)));
    }
}

// A field the layout aligns right ends with the converted text's last letter.
TEST(TextFields, AgencyAsciiRightIntoAlignsTheConvertedText)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        int width;
        const char* out;
    };
    const Case cases[] = {
        {"blank-filled on the left", u"ABC", 6, "   ABC"},
        {"aligned after the conversion", u"12\u00DF", 6, "  12ss"},
        {"blanks at either end left out", u"  912 ", 6, "   912"},
        {"a character left out at the end leaves no blank", u"ABC \u674E", 6, "   ABC"},
        {"a longer text keeps its last letters", u"Stra\u00DFe", 4, "asse"},
        {"blanks alone fill the field with blanks", u"  ", 3, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[16];
        // Filling with '#' makes any write past the width visible in the check below.
        std::memset(out, '#', sizeof out);
        AgencyAsciiRightInto(QStringView(c.text), out, c.width);
        EXPECT_EQ(std::string(c.out), std::string(out, std::size_t(c.width)));
        EXPECT_EQ('#', out[c.width]) << "nothing written past the width";
    }
}

// A raw printer job draws its bytes by the printer's symbol set, where only ASCII is sure.
TEST(TextFields, PrinterAsciiSendsLettersBeyondAsciiAsTheirLatinLetters)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        QByteArray bytes;
    };
    // Each character outside printable ASCII becomes its Latin letter(s) or is left out. An emoji,
    // which is two UTF-16 units, disappears entirely, and escape, tab, carriage return and line
    // feed each become one blank.
    const Case cases[] = {
        {"stroke l and caron", u"\u0141ukasz Ji\u0159\u00ED", "Lukasz Jiri"},
        {"acute and slashed o", u"\u0141\u00F3d\u017A \u00D8ster", "Lodz Oster"},
        {"code page letters too", u"Jos\u00E9 \u0160imek", "Jose Simek"},
        {"tilde", u"N\u00FA\u00F1ez", "Nunez"},
        {"sharp s as two letters, case kept", u"Stra\u00DFe", "Strasse"},
        {"a symbol or another script is left out", u"\u20AC5 \u674E", "5 "},
        {"no-break space as a blank", u"A\u00A0B", "A B"},
        {"an emoji is left out whole", u"Ann\U0001F600", "Ann"},
        {"printable ASCII goes as it is", u"O'BRIEN & CO. #7 ~ 100%", "O'BRIEN & CO. #7 ~ 100%"},
        {"a value's escape sequence, tab and line end go as blanks", u"\x1B(11U\x1B&a2R\tX\r\n",
         " (11U &a2R X  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, PrinterAscii(QStringView(c.text))) << c.name;
}

// Only the job's own commands may control the printer: every control character of a value goes
// as a blank, so the value keeps its width and moves nothing.
TEST(TextFields, PrinterAsciiSendsAValuesControlCharactersAsBlanks)
{
    // This covers every C0 control code, including NUL. The view has length 3, so the array's
    // terminating zero is not part of it, but a NUL in the middle is.
    for (char16_t code = 0; code < 0x20; ++code) {
        const char16_t text[] = {u'A', code, u'B', 0};
        EXPECT_EQ(PrinterAscii(QStringView(text, 3)), "A B") << int(code);
    }
    EXPECT_EQ(PrinterAscii(QStringLiteral("A") + QChar(0x7F) + QStringLiteral("B")), "A B");
    const QString escapes = QChar(0x1B) + QStringLiteral("E") + QChar(0x0C) + QChar(0x07) +
                            QChar(0) + QStringLiteral("X");
    // Each control character becomes exactly one blank, so ESC E form-feed bell NUL X keeps six
    // places.
    EXPECT_EQ(PrinterAscii(escapes), " E   X");
}

// In a word written in capitals the sharp s prints as SS; in any other word as ss, and each
// value is cut to its box after it takes its letters.
TEST(TextFields, PrinterTextWritesTheSharpSByItsWordAndCutsAfterTheConversion)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        int width;
        const char* printed;
    };
    const Case cases[] = {
        {"capitals", u"GRO\u00DFE STRA\u00DFE", 0, "GROSSE STRASSE"},
        {"small letters", u"Gro\u00DFe Stra\u00DFe", 0, "Grosse Strasse"},
        {"each word by its own letters", u"STRA\u00DFE Wei\u00DF", 0, "STRASSE Weiss"},
        {"capitals with an accent", u"\u00C4\u00DF\u00DF", 0, "ASSSS"},
        {"the capital sharp s", u"STRA\u1E9EE", 0, "STRASSE"},
        {"a word of sharp s alone", u"\u00DF", 0, "ss"},
        {"a word ends at a hyphen", u"Ost-STRA\u00DFE", 0, "Ost-STRASSE"},
        {"a word ends at a digit", u"A1\u00DF", 0, "A1ss"},
        {"cut after the conversion", u"Wei\u00DFenfels Gro\u00DFhandel", 12, "Weissenfels "},
        {"a character left out makes room", u"\u674EAnn Berg", 4, "Ann "},
        {"no width: the whole text", u"\u0141\u00F3d\u017A", 0, "Lodz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrinterText(QStringView(c.text), c.width), QString::fromLatin1(c.printed))
            << c.name;
}

// A cut to a field's width never parts the two halves of a character beyond U+FFFF.
TEST(TextFields, CutsKeepWholeCharacters)
{
    // The emoji is a surrogate pair of two UTF-16 units, so name is 41 units long. A cut at 40
    // would fall between the halves, so TakeLeft returns 39 units.
    const QString smile = QString::fromUtf16(u"\U0001F600");
    const QString name = QString(39, QLatin1Char('a')) + smile;
    EXPECT_EQ(QString(39, QLatin1Char('a')), TakeLeft(name, 40));
    EXPECT_EQ(name, TakeLeft(name, 41));
    // BlankPadRight pads the dropped half back with a blank, so the field stays 40 wide.
    EXPECT_EQ(QString(39, QLatin1Char('a')) + QLatin1Char(' '), BlankPadRight(40, name))
        << "the field keeps its width";
    EXPECT_EQ(smile + QStringLiteral("b"), TakeRight(smile + QStringLiteral("b"), 3));
    // Taking the last 2 units would start on a low half, so only "b" is kept.
    EXPECT_EQ(QStringLiteral("b"), TakeRight(smile + QStringLiteral("b"), 2));
    EXPECT_EQ(QStringLiteral(" b"), BlankPadLeft(2, smile + QStringLiteral("b")));
    // WholeCharacters reports how many leading units can be taken without splitting a pair: 40
    // gives 39, 38 stays 38, and a negative count gives 0.
    EXPECT_EQ(39, WholeCharacters(name, 40));
    EXPECT_EQ(38, WholeCharacters(name, 38));
    EXPECT_EQ(0, WholeCharacters(name, -1));

    struct Case
    {
        const char* name;
        QString text;
        int cursor;
        QString kept;
        int cursorAfter;
    };
    // The high and low halves are used alone to build texts with unpaired surrogates.
    const QChar high = smile.at(0);
    const QChar low = smile.at(1);
    // Each lone half is removed. The cursor moves back one for each half removed before it and is
    // unchanged for a half after it, and the return value is true only when the text changed.
    const Case cases[] = {
        {"a half left at the end by a length limit", QStringLiteral("abc") + high, 4, "abc", 3},
        {"a low half alone before the cursor", QStringLiteral("a") + low + QStringLiteral("bc"), 3,
         "abc", 2},
        {"a half after the cursor", QStringLiteral("ab") + high + QStringLiteral("c"), 1, "abc", 1},
        {"whole pairs stay", QStringLiteral("a") + smile, 3, QStringLiteral("a") + smile, 3},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        int cursor = c.cursor;
        EXPECT_EQ(c.text != c.kept, DropLoneSurrogates(text, &cursor)) << c.name;
        EXPECT_EQ(c.kept, text) << c.name;
        EXPECT_EQ(c.cursorAfter, cursor) << c.name;
    }
}

TEST(TextFields, TrimTextDropsControlCharacters)
{
    // TrimText removes tab, carriage return and line feed and trims the outer blanks.
    EXPECT_EQ(QStringLiteral("a b"), TrimText(QStringLiteral("\t a b\r\n")));
}

} // namespace

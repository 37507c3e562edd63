// The value kinds that tokens, Copy A items and raw items share, on the returns of the types
// whose forms print them: a mark and its inverse, an "X" in one of two places, an amount forced
// by a flag, an amount with a suffix, a text with a prefix, a count by its picture and the lines
// of a list.
#include "forms/PrintValue.h"

#include "core/AppContext.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnTotals.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <memory>

namespace {

// A new return of a type in its table, with the calculated fields its rules file would add.
class PrintValueTest : public QyTest
{
protected:
    void open(int formType, const std::function<void(Table&)>& calculated = {})
    {
        close();
        const TFormDescriptor& d = *FormDescriptorOf(formType);
        db = std::make_unique<Database>();
        db->openInMemory();
        db->createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1001")));
        row = std::make_unique<Table>(*db, d.tableCode + QStringLiteral("1001"));
        if (calculated)
            calculated(*row);
        row->open();
        row->insert();
    }
    ~PrintValueTest() override { close(); }

    void close()
    {
        if (row)
            row->cancel();
        row.reset();
        db.reset();
    }

    void set(const char* field, const QVariant& value)
    {
        Field& f = row->fieldByName(QLatin1String(field));
        if (f.type() == FieldType::Currency)
            f.setAsMoney(Money::fromCents(value.toLongLong()));
        else if (f.type() == FieldType::Boolean)
            f.setAsBool(value.toBool());
        else if (f.type() == FieldType::Text)
            f.setAsString(value.toString());
        else
            f.setAsInteger(value.toLongLong());
    }

    QString text(const TPrintValue& value, TPrintTarget target, bool suppressZero = false,
                 const char* picture = "")
    {
        return PrintValueText(value, *row, target, suppressZero, QLatin1String(picture));
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<Table> row;
};

// 1099-A box 5: "~5T" and "~5F" show the Yes and No boxes of the image; Copy A and the
// dot-matrix form print one "X", at column 60 when the borrower was liable and at 64 when not.
// 1098-C box 6a: "~6AY" and "~6AN" always show opposite boxes; the dot-matrix form marks its
// Yes or its No box with "XXX".
TEST_F(PrintValueTest, AMarkItsInverseAndAnXInOneOfTwoPlaces)
{
    open(ftA);
    const TPrintValue yes = MarkOf("Responsible");
    const TPrintValue no = InverseMarkOf("Responsible");
    const TPrintValue either = MarkEitherOf("Responsible", 64);
    struct Case
    {
        bool liable;
        const char* imageYes;
        const char* imageNo;
        const char* paperYes;
        const char* paperNo;
        float column;
    };
    const Case cases[] = {{true, "+", ",", "X", "", 60}, {false, ",", "+", "", "X", 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liable);
        set("Responsible", c.liable);
        EXPECT_EQ(text(yes, TPrintTarget::Image), c.imageYes);
        EXPECT_EQ(text(no, TPrintTarget::Image), c.imageNo);
        EXPECT_EQ(text(yes, TPrintTarget::Paper), c.paperYes);
        EXPECT_EQ(text(no, TPrintTarget::Raw), c.paperNo);
        for (TPrintTarget target : {TPrintTarget::Paper, TPrintTarget::Raw})
            EXPECT_EQ(text(either, target), "X") << "always one of the two";
        EXPECT_EQ(PrintValueColumn(either, *row, 60), c.column);
        EXPECT_EQ(PrintValueColumn(yes, *row, 60), 60);
    }
    open(ft1098C);
    for (bool goods : {true, false}) {
        set("Box6a", goods);
        EXPECT_NE(text(MarkOf("Box6a"), TPrintTarget::Image),
                  text(InverseMarkOf("Box6a"), TPrintTarget::Image));
        EXPECT_EQ(text(MarkOf("Box6a", "XXX"), TPrintTarget::Raw), goods ? "XXX" : "");
        EXPECT_EQ(text(InverseMarkOf("Box6a", "XXX"), TPrintTarget::Raw), goods ? "" : "XXX");
        EXPECT_EQ(text(InverseMarkOf("Box6a", "XXX"), TPrintTarget::Image), goods ? "," : "+");
        EXPECT_EQ(text(MarkEitherOf("Box6a", 65, "XXX"), TPrintTarget::Raw), "XXX");
    }
}

// 1099-R box 2a: a zero taxable amount prints only while the distribution code holds G, N, R or
// W (a flag the type's rules file computes), and then whatever zero suppression says; a
// taxable amount prints always.
TEST_F(PrintValueTest, AnAmountForcedByAFlag)
{
    open(ftR, [](Table& t) {
        t.addCalculatedField(QStringLiteral("PrintZeroTaxable"), FieldType::Boolean);
        t.onCalcFields = [](Table& r) {
            const QString code = r.fieldByName(QStringLiteral("DistCode")).asString().trimmed();
            r.fieldByName(QStringLiteral("PrintZeroTaxable"))
                .setAsBool(code.contains(QRegularExpression(QStringLiteral("[GNRW]"))));
        };
    });
    const TPrintValue taxable = ForcedAmountOf("Taxable", "PrintZeroTaxable");
    const char* laser = "0000000000.00;(00000000.00)";
    struct Case
    {
        const char* code;
        qint64 cents;
        bool suppressZero;
        const char* text;
    };
    const Case cases[] = {
        {"7", 0, false, ""},
        {"2", 0, true, ""},
        {"G", 0, true, "         0.00"},
        {"W6", 0, false, "         0.00"},
        {"7", 123450, true, "      1234.50"},
        {"G4", -1200, true, "(      12.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.cents));
        set("DistCode", c.code);
        set("Taxable", c.cents);
        for (TPrintTarget target : {TPrintTarget::Image, TPrintTarget::Paper, TPrintTarget::Raw})
            EXPECT_EQ(text(taxable, target, c.suppressZero, laser), c.text);
    }
}

// 1099-Q: "~FMV" is the fair market value followed by " (FMV)" when there is one; Copy A prints
// "DISTRIBUTION CODE " and the code when the code is not blank.
TEST_F(PrintValueTest, AnAmountWithASuffixAndATextWithAPrefix)
{
    open(ftQ);
    const TPrintValue fmv = AmountWithSuffix("FMV", " (FMV)");
    const TPrintValue code = TextWithPrefix("DistCode", "DISTRIBUTION CODE ");
    const char* picture = "00000000.00;(000000.00)";
    set("FMV", 0);
    EXPECT_EQ(text(fmv, TPrintTarget::Image, false, picture), "");
    set("FMV", 125000);
    EXPECT_EQ(text(fmv, TPrintTarget::Image, true, picture), "    1250.00 (FMV)");
    for (const auto& [stored, printed] :
         {std::pair{"", ""}, {" ", ""}, {"1", "DISTRIBUTION CODE 1"}}) {
        set("DistCode", stored);
        EXPECT_EQ(text(code, TPrintTarget::Paper), printed) << stored;
    }
}

// 1099-B box 5 prints the shares on the image only when there are some, and on Copy A only
// above 0; 1099-CAP box 3 prints a zero count as blanks, or nothing when zeros are suppressed;
// 1099-H box 2 prints its months in two places on the image, 0 too, as they are on the raw
// printers, and Copy A as the amounts do.
TEST_F(PrintValueTest, ACountByItsPicture)
{
    using S = TPrintValue::Shown;
    struct Case
    {
        const char* name;
        int formType;
        TPrintValue value;
        qint64 count;
        bool suppressZero;
        const char* text;
    };
    const Case cases[] = {
        {"1099-B image, none", ftB, CountOf("Shares", "00000000", S::NonZero), 0, false, ""},
        {"1099-B image", ftB, CountOf("Shares", "00000000", S::NonZero), 250, true, "     250"},
        {"1099-B Copy A, none", ftB, CountOf("Shares", "000000000", S::Positive), 0, false, ""},
        {"1099-B Copy A", ftB, CountOf("Shares", "000000000", S::Positive), 250, true, "      250"},
        {"1099-CAP, none", ftCAP, CountOf("Shares", "00000000"), 0, false, "        "},
        {"1099-CAP, none suppressed", ftCAP, CountOf("Shares", "00000000"), 0, true, ""},
        {"1099-CAP", ftCAP, CountOf("Shares", "00000000"), 1200, true, "    1200"},
        {"1099-H image, none", ftH, CountOf("Months", "00", S::ZeroToo), 0, true, " 0"},
        {"1099-H image", ftH, CountOf("Months", "00", S::ZeroToo), 12, true, "12"},
        {"1099-H raw, none", ftH, CountOf("Months", nullptr, S::ZeroToo), 0, true, "0"},
        {"1099-H raw", ftH, CountOf("Months", nullptr, S::ZeroToo), 7, false, "7"},
        {"1099-H Copy A", ftH, CountOf("Months", "00"), 7, true, " 7"},
        {"1099-H Copy A, none", ftH, CountOf("Months", "00"), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.formType);
        set(qPrintable(c.value.field), c.count);
        EXPECT_EQ(text(c.value, TPrintTarget::Image, c.suppressZero), c.text);
    }
}

// 3921 box 6: "~6.1" to "~6.4" and the Copy A lines show Other1 to Other4 with the blank ones
// closed up. A list that the rules file makes (1098 box 5) is read the same way.
TEST_F(PrintValueTest, ListLinesFilledFromAReturnsLines)
{
    open(ft3921);
    const QStringList others = {"Other1", "Other2", "Other3", "Other4"};
    struct Case
    {
        const char* other[4];
        const char* lines[4];
    };
    const Case cases[] = {
        {{"", "", "ACME PLAN", ""}, {"ACME PLAN", "", "", ""}},
        {{"FIRST", "", "  SECOND ", "THIRD"}, {"FIRST", "SECOND", "THIRD", ""}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i)
            set(others.at(i).toLatin1().constData(), c.other[i]);
        for (int line = 1; line <= 4; ++line)
            EXPECT_EQ(text(ListLineOf(line, others), TPrintTarget::Image), c.lines[line - 1])
                << c.other[2] << " line " << line;
    }
    EXPECT_EQ(text(ListLineOf(5, others), TPrintTarget::Paper), "") << "past the list's end";

    open(ft1098);
    const auto descriptionLines = [](Table& r, TextLetters) {
        QStringList lines;
        for (const char* field : {"Desc1", "Desc2"})
            if (const QString line = r.fieldByName(QLatin1String(field)).asString().trimmed();
                !line.isEmpty())
                lines << line;
        if (!r.fieldByName(QStringLiteral("RETax")).asMoney().isZero())
            lines << QStringLiteral("R/E TAXES");
        return lines;
    };
    set("Desc2", "LOT 12");
    set("RETax", 100000);
    EXPECT_EQ(text(ListLineOf(1, +descriptionLines), TPrintTarget::Image), "LOT 12");
    EXPECT_EQ(text(ListLineOf(2, +descriptionLines), TPrintTarget::Image), "R/E TAXES");
}

// A raw item that writes nothing moves the print head only where an item of its kind would:
// a laser amount box and a text line do; a mark, or a text shown only when set, do not.
TEST_F(PrintValueTest, ARawValueThatPrintsNothingMovesOnlyWhereItsKindWould)
{
    using S = TPrintValue::Shown;
    struct Case
    {
        const char* name;
        TPrintValue value;
        bool laser;
        bool dot;
    };
    const Case cases[] = {
        {"a mark", MarkOf("Void"), false, false},
        {"an amount forced by a flag", ForcedAmountOf("Taxable", "Void"), true, false},
        {"a count", CountOf("Shares", "00000000"), true, false},
        {"a count shown above 0", CountOf("Shares", "00000000", S::Positive), false, false},
        {"a text with a prefix", TextWithPrefix("DistCode", "CODE "), false, false},
        {"a list line", ListLineOf(1, QStringList{"Other1"}), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintValueMovesWhenEmpty(c.value, true), c.laser) << c.name;
        EXPECT_EQ(PrintValueMovesWhenEmpty(c.value, false), c.dot) << c.name;
    }
}

// The type's tokens that print a value kind answer through the token look-up of the print
// routine, as the 1099-A's Yes/No pair of box 5 would.
TEST_F(PrintValueTest, ATokenOfAValueKindAnswersTheLookUp)
{
    open(ftA);
    TFormDescriptor a = *FormDescriptorOf(ftA);
    a.tokens.clear(); // the kinds' own tokens only
    a.tokens.push_back(ValueToken("~5T", MarkOf("Responsible")));
    a.tokens.push_back(ValueToken("~5F", InverseMarkOf("Responsible")));
    a.tokens.push_back(ValueToken("~2", ForcedAmountOf("Balance", "Responsible")));
    set("Responsible", false);
    set("Balance", 0);
    ctx().prefs.SuppressZero = false;
    QString value;
    ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~5T"), value));
    EXPECT_EQ(value, ",");
    ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~5F"), value));
    EXPECT_EQ(value, "+");
    ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~2"), value));
    EXPECT_EQ(value, "") << "not forced";
    set("Responsible", true);
    ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~2"), value));
    EXPECT_EQ(value, "       0.00") << "the usual picture of the form images";

    const TFormField liable = CheckField("Responsible")
                                  .tokenAs("~5T")
                                  .inverseTokenAs("~5F")
                                  .printAt(60, 15.95f)
                                  .paperPrints(MarkEitherOf("", 64));
    ASSERT_TRUE(liable.paperValue.has_value());
    EXPECT_EQ(liable.paperValue->field, "Responsible");
    EXPECT_EQ(liable.inverseToken, "~5F");
    EXPECT_FALSE(liable.tokenValue.has_value());
}

// 1099-A box 5 is one row of data from entry to paper: a check box with its caption, read by the
// text import as an indicator, the Yes and No boxes of the image, and one "X" in one of two
// places on Copy A and on the dot-matrix form.
TEST_F(PrintValueTest, AYesNoBoxIsOneRowOfData)
{
    TFormFacts facts;
    facts.formType = ftA;
    facts.formName = "1099-A";
    facts.fields = {CheckField("Responsible")
                        .inBox("5")
                        .tokenAs("~5T")
                        .inverseTokenAs("~5F")
                        .printAt(60, 15.95f)
                        .paperPrints(MarkEitherOf("", 64))
                        .onScreen(24, "pnBox5",
                                  "5 Was borrower personally liable for repayment of the debt?",
                                  {377, 196, 263, 39}, "chResponsible")
                        .checkCaptioned("Yes (if no, do not check)")};
    facts.raw.dot = {RawValue(14, 60, MarkEitherOf("Responsible", 64))};
    facts.textImport = TTextImport{};
    const TFormDescriptor a = MakeFormDescriptor(std::move(facts));

    ASSERT_EQ(a.boxes.size(), 1u);
    const TBoxControl& check = a.boxes[0].controls.at(0);
    EXPECT_EQ(check.kind, TBoxKind::Check);
    EXPECT_EQ(check.field, "Responsible");
    EXPECT_EQ(check.caption, "Yes (if no, do not check)");
    const auto column =
        std::find_if(a.textImport->positions.begin(), a.textImport->positions.end(),
                     [](const TImportPosition& p) { return p.field == "Responsible"; });
    ASSERT_NE(column, a.textImport->positions.end());
    EXPECT_EQ(column->rule, TImportPosition::Rule::Indicator) << "\"X\" sets it";

    open(ftA);
    for (const bool liable : {true, false}) {
        SCOPED_TRACE(liable ? "liable" : "not liable");
        set("Responsible", liable);
        QString yes, no;
        ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~5T"), yes));
        ASSERT_TRUE(MemberTokenValue(*row, a, QStringLiteral("~5F"), no));
        EXPECT_EQ(yes + no, liable ? "+," : ",+");
        const auto& dot = *a.raw.dot.front().value;
        EXPECT_EQ(text(dot, TPrintTarget::Raw), "X");
        EXPECT_EQ(PrintValueColumn(dot, *row, a.raw.dot.front().column), liable ? 60 : 64);
    }
}

// The rows of a small 1099-A stated with the value kinds: its tokens and Copy A items come
// from them as the rows say (a value on the token, on the Copy A item, or on both; the No box
// of a Yes/No pair as a token of its own), and print so through the look-up and on paper.
TEST_F(PrintValueTest, TheRowsValueKindsBecomeItsTokensAndCopyAItems)
{
    TFormFacts facts;
    facts.formType = ftA;
    facts.formName = "1099-A";
    facts.fields = {
        CheckField("Responsible")
            .inBox("5")
            .tokenAs("~5T")
            .inverseTokenAs("~5F")
            .printAt(60, 15.95f)
            .paperPrints(MarkEitherOf("", 64)),
        AmountField("Balance").inBox("2").tokenAs("~2").printAt(42, 9).printedAs(
            ForcedAmountOf("", "Responsible", "0000.00")),
        TextField("Description1").tokenAs("~4").tokenPrints(TextWithPrefix("", "LOT ")),
        TextField("Description2").printAt(6, 20).paperPrints(TextWithPrefix("", "PARCEL ")),
    };
    const TFormDescriptor a = MakeFormDescriptor(std::move(facts));
    QStringList tokens;
    for (const TFormToken& t : a.tokens)
        tokens << t.token;
    EXPECT_EQ(tokens, (QStringList{"~5T", "~5F", "~2", "~4"}));
    QStringList printed;
    for (const TPrintItem& item : a.printItems)
        printed << item.field;
    EXPECT_EQ(printed, (QStringList{"Responsible", "Balance", "Description2"}))
        << "a token's value alone prints nothing on Copy A";

    open(ftA);
    set("Balance", 0);
    set("Description1", "12");
    set("Description2", "9");
    const auto token = [&](const char* name) {
        QString value;
        EXPECT_TRUE(MemberTokenValue(*row, a, QLatin1String(name), value)) << name;
        return value;
    };
    const auto paper = [&](std::size_t item) {
        const TPrintItem& at = a.printItems.at(item);
        if (!at.value)
            return std::pair(QStringLiteral("no value kind"), at.column);
        return std::pair(PrintValueText(*at.value, *row, TPrintTarget::Paper, true),
                         PrintValueColumn(*at.value, *row, at.column));
    };
    for (const bool liable : {true, false}) {
        SCOPED_TRACE(liable ? "liable" : "not liable");
        set("Responsible", liable);
        EXPECT_EQ(token("~5T"), liable ? "+" : ",");
        EXPECT_EQ(token("~5F"), liable ? "," : "+");
        EXPECT_EQ(paper(0), std::pair(QString("X"), liable ? 60.0f : 64.0f));
        EXPECT_EQ(token("~2"), liable ? "   0.00" : "") << "a zero balance forced by the flag";
        EXPECT_EQ(paper(1).first, token("~2"));
    }
    EXPECT_EQ(token("~4"), "LOT 12");
    EXPECT_EQ(paper(2), std::pair(QString("PARCEL 9"), 6.0f));
}

} // namespace

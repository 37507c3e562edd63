// What the 5498 family holds of its own over a row: 5498's save rules in their order and words
// (a correcting client's codes left as typed), the Form 1096 figures of each member, and each
// member's text import refusing a bad last line before it writes anything.
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "support/FormTypeParamName.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDate>
#include <memory>

namespace {

Money contribution(const char* text)
{
    Money money;
    EXPECT_TRUE(Money::parse(QLatin1String(text), money)) << text;
    return money;
}

// A client's table of one member in a database of its own.
class MemberTest : public QyTest
{
protected:
    explicit MemberTest(int formType) : form(*FormDescriptorOf(formType)), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)("C1"));
        returns = std::make_unique<Table>(db, form.tableCode + "C1");
        returns->open();
    }
    ~MemberTest() override { returns->cancel(); }

    // A new return with a complete domestic recipient.
    void start()
    {
        returns->cancel();
        returns->insert();
        rules.insertDefaults(*returns, "C1", {}, false);
        const std::pair<const char*, const char*> values[] = {{"TINType", "SSN"},
                                                              {"TIN", "123456789"},
                                                              {"Name1", "JOHN Q PUBLIC"},
                                                              {"Street", "12 ELM STREET"},
                                                              {"State", "IL"}};
        for (const auto& [name, value] : values)
            returns->fieldByName(QLatin1String(name)).setAsString(QLatin1String(value));
    }

    const TFormDescriptor& form;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

class Form5498Rules : public MemberTest
{
protected:
    Form5498Rules() : MemberTest(ft5498) {}
};

// The checks of a save after the TIN and the required boxes: the codes of boxes 13c and 14b,
// two characters each, then a postponed contribution's year. A correcting client's codes are
// not checked; the year still is.
TEST_F(Form5498Rules, CodesThenThePostponedYear)
{
    const QString codeText = "%1 contains an invalid code.\r\nClick OK, then depress F1 for more "
                             "information";
    const QString yearText = "Specify the year to which the postponed contribution was credited";
    struct Case
    {
        const char* name;
        bool corrections;
        const char* box13a;
        const char* box13b;
        const char* box13c;
        const char* box14b;
        const char* field; // the field refused; nullptr for none
    };
    const Case cases[] = {
        {"no codes and no postponed contribution", false, "0", "", "", "", nullptr},
        {"two characters, letters or digits", false, "0", "", "PO", "1A", nullptr},
        {"a code of one character", false, "0", "", "P", "", "Box13c"},
        {"box 13c before box 14b", false, "0", "", "P", "Q", "Box13c"},
        {"box 14b of one character", false, "0", "", "PO", "Q", "Box14b"},
        {"a code before the year", false, "100", "", "P", "", "Box13c"},
        {"a postponed contribution without its year", false, "100", "", "", "", "Box13b"},
        {"a negative one too", false, "-1", "", "", "", "Box13b"},
        {"with its year", false, "100", "2008", "PO", "", nullptr},
        {"a correcting client's codes as typed", true, "0", "", "P", "Q", nullptr},
        {"a correcting client's year is still needed", true, "100", "", "P", "", "Box13b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        returns->fieldByName("CorrectedG").setAsBool(c.corrections);
        returns->fieldByName("Box13a").setAsMoney(contribution(c.box13a));
        returns->fieldByName("Box13b").setAsString(c.box13b);
        returns->fieldByName("Box13c").setAsString(c.box13c);
        returns->fieldByName("Box14b").setAsString(c.box14b);
        const RuleResult result = rules.check(*returns, c.corrections);
        ASSERT_EQ(c.field != nullptr, result.has_value()) << (result ? result->message : "");
        if (!c.field)
            continue;
        EXPECT_EQ(QString(c.field), result->field);
        EXPECT_EQ(QString(c.field) == "Box13b" ? yearText : codeText.arg(c.field), result->message);
    }
}

// Form 1096 of each member: the non-void returns marked for it; box 5 is the member's own sum
// (5498: every amount but the life insurance cost; 5498-SA: box 1 alone); no federal tax.
TEST(Form5498Family, Form1096Figures)
{
    struct Amount
    {
        const char* field;
        const char* value;
    };
    struct Case
    {
        int formType;
        std::vector<Amount> amounts; // of each return
        const char* amountTotal;     // of the two counted returns
        const char* allReturns;      // the tally outside 1096 mode (three returns)
    };
    const Case cases[] = {
        {ft5498,
         {{"IRA", "1.00"},
          {"FairMarket", "10.00"},
          {"LifeInsurance", "100.00"},
          {"SEP", "0.50"},
          {"Box14a", "0.25"}},
         "23.50",
         "35.25"},
        {ft5498ESA, {{"Box1", "3.00"}, {"Box2", "4.00"}}, "14.00", "21.00"},
        {ft5498SA, {{"Box1", "2.00"}, {"Box2", "50.00"}, {"Box5", "70.00"}}, "4.00", "6.00"},
    };
    for (const Case& c : cases) {
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        SCOPED_TRACE(d.formName.toStdString());
        Database db;
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(d.tableCode)("C1"));
        Table t(db, d.tableCode + "C1");
        t.open();
        const TReturnRules rules(d);
        // Counted twice; a void return; one not marked for the 1096.
        const std::pair<bool, bool> marks[] = {
            {false, true}, {false, true}, {true, true}, {false, false}};
        int tin = 100000001;
        for (const auto& [isVoid, summary] : marks) {
            t.insert();
            rules.insertDefaults(t, "C1", {}, false);
            t.fieldByName("TIN").setAsString(QString::number(tin++));
            t.fieldByName("Void").setAsBool(isVoid);
            t.fieldByName("Summary").setAsBool(summary);
            for (const Amount& a : c.amounts)
                t.fieldByName(a.field).setAsMoney(contribution(a.value));
            t.post();
        }
        const TTally for1096 = TallyReturns(t, d, true);
        EXPECT_EQ(2, for1096.count);
        EXPECT_EQ(Money(), for1096.federal);
        EXPECT_EQ(contribution(c.amountTotal), for1096.amountTotal);
        EXPECT_EQ(100000001 + 100000002, for1096.tinHash);
        const TTally all = TallyReturns(t, d, false);
        EXPECT_EQ(3, all.count);
        EXPECT_EQ(contribution(c.allReturns), all.amountTotal);
    }
}

// What 5498 carries into next year and into its files, in the orders its lists give: the boxes
// unless the year starts afresh (the CFSP state while it is one of the program's), the export
// chooser's fields with the boxes of 12 to 14 after the history, the print-and-mail columns.
TEST(Form5498Family, RollForwardAndFileListsOf5498)
{
    const TFormDescriptor& d = *FormDescriptorOf(ft5498);
    const QStringList boxes{"IRA",        "Rollover",   "RothIRAConversion",
                            "Rechar",     "FairMarket", "LifeInsurance",
                            "IRAInd",     "SEPInd",     "SIMPLEInd",
                            "RothIRAInd", "SEP",        "SIMPLE",
                            "RothIRA",    "RMDInd",     "Box12a",
                            "Box12b",     "Box13a",     "Box13b",
                            "Box13c",     "Box14a",     "Box14b"};
    ASSERT_TRUE(d.rollForward && d.files);
    EXPECT_EQ(d.rollForward->always, QStringList{"Account"});
    EXPECT_EQ(d.rollForward->yearly, boxes);
    EXPECT_TRUE(d.rollForward->cfsp);
    EXPECT_EQ(
        d.files->exportAvailable,
        QStringList({"CFSP", "NameControl", "Account"}) + boxes.mid(0, 14) +
            QStringList({"CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID"}) +
            boxes.mid(14));
    EXPECT_EQ(d.files->printAndMail.mid(14), boxes);
}

// A text import of each member: the file's lines are checked first, so a bad last line leaves
// the table as it was; a good file brings every column in.
class Form5498FamilyImport : public MemberTest, public ::testing::WithParamInterface<int>
{
protected:
    Form5498FamilyImport() : MemberTest(GetParam()), reader(form) {}

    // The recipient block, the given columns (counted from 1) and the client id.
    QString line(const QMap<int, QString>& columns, const QString& tin = "123456789") const
    {
        QStringList fields{"JOHN SMITH", "", "1 ELM ST", "",    "AKRON", "OH",  "443011234",
                           "",           "", "",         "SSN", tin,     "SMIT"};
        while (fields.size() < form.textImport->fieldCount() - 1)
            fields << QString();
        for (auto it = columns.begin(); it != columns.end(); ++it)
            fields[it.key() - 1] = it.value();
        fields << "C1";
        return fields.join(QLatin1Char(','));
    }
    QBuffer& file(const QStringList& lines)
    {
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    // The refusal of the first pass; empty when the file passes.
    QString refusal(const QStringList& lines)
    {
        try {
            reader.scan(file(lines), "C1");
        } catch (const ETextImportRefused& refused) {
            return refused.message();
        }
        return QString();
    }
    int run(const QStringList& lines)
    {
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.isCfspState = [](const QString& code) { return code == "OH"; };
        options.newReturn = [this](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
        return reader.import(file(lines), *returns, options);
    }

    TReturnTextImport reader;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

TEST_P(Form5498FamilyImport, ABadLastLineLeavesTheTableUnchanged)
{
    const QString good = line({{15, "1"}, {16, "2"}});
    try {
        run({good, good, line({}, "12345678")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(3, refused.line());
    }
    EXPECT_EQ(0, returns->recordCount());
    EXPECT_EQ(2, run({good, good}));
    EXPECT_EQ(2, returns->recordCount());
}

INSTANTIATE_TEST_SUITE_P(Members, Form5498FamilyImport,
                         ::testing::Values(ft5498, ft5498ESA, ft5498SA), FormTypeParamName);

class Form5498Import : public Form5498FamilyImport
{
};

// 5498's own columns: the CFSP state, the indicators, the RMD date in its forms, the year and
// the codes of boxes 13 and 14, each refused in the first pass when it is none, the date and
// the year in the form's own words.
TEST_P(Form5498Import, OwnColumns)
{
    const auto with = [this](const QString& date, const QString& year, const QString& code) {
        return line({{15, "OH"},
                     {16, "1000"},
                     {22, "X"},
                     {29, "X"},
                     {30, date},
                     {32, "5"},
                     {33, year},
                     {34, code},
                     {36, "ZZ"}});
    };
    EXPECT_EQ(refusal({with("13452011", "", "")}), "Bad RMD Date: 13/45/2011");
    // A year that is no number, or none the box takes, in the form's own words.
    for (const char* year : {"20X8", "1989", "2010"})
        EXPECT_EQ(refusal({with("", year, "")}),
                  QStringLiteral("Bad postponed contribution year: ") + year);
    EXPECT_FALSE(refusal({with("", "", "P")}).isEmpty());
    EXPECT_EQ(3, run({with("040111", "2008", "po"), with("04012011", "", ""), with("", "", "")}));
    returns->first();
    EXPECT_EQ("OH", returns->fieldByName("CFSP").asString());
    EXPECT_TRUE(returns->fieldByName("IRAInd").asBool());
    EXPECT_FALSE(returns->fieldByName("SEPInd").asBool());
    EXPECT_TRUE(returns->fieldByName("RMDInd").asBool());
    EXPECT_EQ(contribution("1000"), returns->fieldByName("IRA").asMoney());
    EXPECT_EQ(contribution("5"), returns->fieldByName("Box13a").asMoney());
    EXPECT_EQ("2008", returns->fieldByName("Box13b").asString());
    EXPECT_EQ("PO", returns->fieldByName("Box13c").asString());
    EXPECT_EQ("ZZ", returns->fieldByName("Box14b").asString());
    for (int i = 0; i < 2; ++i, returns->next())
        EXPECT_EQ(QDate(2011, 4, 1), returns->fieldByName("Box12a").asDate());
    EXPECT_TRUE(IsNoDate(returns->fieldByName("Box12a")));
}

INSTANTIATE_TEST_SUITE_P(Only, Form5498Import, ::testing::Values(ft5498));

} // namespace

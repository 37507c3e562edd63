// The code grammars of the return types, as one table of accepted and refused codes with what the
// IRS file carries for each; and the one check a code meets as it is typed.
#include "forms/CodeGrammar.h"

#include "core/Exceptions.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FieldKinds.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace {

TEST(CodeGrammar, AcceptedAndRefusedCodes)
{
    struct Case
    {
        const char* grammar;
        const TCodeGrammar& rule;
        const char* value;
        const char* filed; // nullptr: refused
    };
    const TCodeGrammar& distribution = DistributionCodeGrammar();
    const TCodeGrammar& percent = PercentGrammar();
    const Case cases[] = {
        // 1099-R box 7: the picture of the window's edit; the file puts "A" last and a digit
        // after a letter.
        {"distribution", distribution, "7", "7"},
        {"distribution", distribution, "7A", "7A"},
        {"distribution", distribution, "7B", nullptr},
        {"distribution", distribution, "33", nullptr},
        {"distribution", distribution, "G", "G"},
        {"distribution", distribution, "G4", "G4"},
        {"distribution", distribution, "3", "3"},
        {"distribution", distribution, "31", nullptr},
        {"distribution", distribution, "A7", "7A"},
        {"distribution", distribution, "4G", "G4"},
        {"distribution", distribution, "81", "18"},
        {"distribution", distribution, "18", "81"},
        {"distribution", distribution, "1B", "B1"},
        {"distribution", distribution, "B1", "B1"},
        {"distribution", distribution, "g4 ", "G4"},
        {"distribution", distribution, "W6", "W6"},
        {"distribution", distribution, "6W", "W6"},
        {"distribution", distribution, "X", nullptr},
        {"distribution", distribution, "7AA", nullptr},
        {"distribution", distribution, "", ""},
        // 1099-R boxes 8 and 9a: 0 to 100 without leading zeros; the file carries 1 to 99.
        {"percent", percent, "100", ""},
        {"percent", percent, "101", nullptr},
        {"percent", percent, "05", nullptr},
        {"percent", percent, "0", ""},
        {"percent", percent, "5", "05"},
        {"percent", percent, "35", "35"},
        {"percent", percent, "99", "99"},
        {"percent", percent, "-5", nullptr},
        // 1099-R first year of a designated Roth contribution.
        {"four-digit year", FourDigitYearGrammar(), "2008", "2008"},
        {"four-digit year", FourDigitYearGrammar(), "208", nullptr},
        {"four-digit year", FourDigitYearGrammar(), "20a8", nullptr},
        // 5498 box 13b.
        {"postponed year", PostponedYearGrammar(), "1990", "1990"},
        {"postponed year", PostponedYearGrammar(), "2009", "2009"},
        {"postponed year", PostponedYearGrammar(), "2010", nullptr},
        {"postponed year", PostponedYearGrammar(), "1989", nullptr},
        // 5498 boxes 13c and 14b: any two characters.
        {"two characters", TwoCharacterCodeGrammar(), "PO", "PO"},
        {"two characters", TwoCharacterCodeGrammar(), "x1", "X1"},
        {"two characters", TwoCharacterCodeGrammar(), "P", nullptr},
        {"two characters", TwoCharacterCodeGrammar(), " P ", nullptr},
        {"two characters", TwoCharacterCodeGrammar(), "POX", nullptr},
        // The 1099-Q and 1099-SA distribution codes.
        {"one to six", OneToSixCodeGrammar(), "3", "3"},
        {"one to six", OneToSixCodeGrammar(), "7", nullptr},
        {"one to six", OneToSixCodeGrammar(), "12", nullptr},
        {"one to six", OneToSixCodeGrammar(), "A", nullptr},
        // The W-2G type of wager.
        {"wager", WagerTypeGrammar(), "9", "9"},
        {"wager", WagerTypeGrammar(), "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grammar) + " \"" + c.value + "\"");
        EXPECT_EQ(c.filed != nullptr, c.rule.accepts(QLatin1String(c.value)));
        if (c.filed) {
            EXPECT_EQ(QString(c.filed), c.rule.filedText(QLatin1String(c.value)));
        }
    }
}

TEST(CodeGrammar, RefusalNamesTheValueAndWhereItStands)
{
    EXPECT_EQ(OneToSixCodeGrammar().refusal(" 7 ", "box 3"),
              "Distribution code \"7\" is not acceptable for box 3 (acceptable: 1,2,3,4,5,6)");
}

// The code fields of the descriptors point at their grammar, and the grammar is the picture of
// a code's entry edit wherever the type has one.
TEST(CodeGrammar, DescriptorsStateTheirCodes)
{
    struct Case
    {
        int formType;
        const char* field;
        const TCodeGrammar& grammar;
    };
    const Case cases[] = {{ftR, "DistCode", DistributionCodeGrammar()},
                          {ftR, "YourPct", PercentGrammar()},
                          {ftR, "OtherPct", PercentGrammar()},
                          {ftR, "RothDate", FourDigitYearGrammar()},
                          {ft5498, "Box13b", PostponedYearGrammar()},
                          {ft5498, "Box13c", TwoCharacterCodeGrammar()},
                          {ft5498, "Box14b", TwoCharacterCodeGrammar()},
                          {ftSA, "DistributionCode", OneToSixCodeGrammar()},
                          {ftQ, "DistCode", OneToSixCodeGrammar()},
                          {ftW2G, "Box3Type", WagerTypeGrammar()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const TFormField* f = FormDescriptorOf(c.formType)->field(QLatin1String(c.field));
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(&c.grammar, f->grammar);
    }
    for (const TFormDescriptor& d : FormDescriptors())
        for (const TFormBox& box : d.boxes)
            for (const TBoxControl& control : box.controls)
                if (const TFormField* f = d.field(control.field); f && f->grammar) {
                    EXPECT_EQ(QString::fromLatin1(f->grammar->picture), control.mask);
                    EXPECT_EQ(f->grammar->upperCase, control.upperCase);
                }
}

class TypedCodeTest : public QyTest
{
protected:
    TypedCodeTest()
    {
        const TFormDescriptor& r = *FormDescriptorOf(ftR);
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(r.tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, r.tableCode + QStringLiteral("1001"));
        returns->open();
        returns->insert();
        returns->fieldByName("DistCode").setAsString("7");
    }
    ~TypedCodeTest() override { returns->cancel(); }

    Database db;
    std::unique_ptr<Table> returns;
};

// A code typed into its box is kept as the grammar keeps it, or refused and the box keeps its
// value; blanks clear it.
TEST_F(TypedCodeTest, TheBoxTakesWhatTheGrammarTakes)
{
    struct Case
    {
        const char* typed;
        const char* stored;
        bool refused;
    };
    const Case cases[] = {{"g4", "G4", false}, {"7B", "7", true}, {" ", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Field& code = returns->fieldByName("DistCode");
        code.setAsString("7");
        try {
            SetTypedCode(code, QLatin1String(c.typed), DistributionCodeGrammar(), "box 7");
            EXPECT_FALSE(c.refused);
        } catch (const EQyError& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(error.message().startsWith("Distribution code \"7B\" is not acceptable "
                                                   "for box 7"))
                << error.message().toStdString();
        }
        EXPECT_EQ(QString(c.stored), code.asString());
    }
}

} // namespace

/*
 * Checks TW2cRules on the fixture's W-2 and W-2c tables, where each box has a previously reported
 * side (prefix P) and a correct side (prefix C). fetchFromW2 copies a filed W-2 into a W-2c being
 * edited; boxCorrects, box12SlotCorrects and stateLineCorrects compare the two sides; check
 * decides whether a W-2c may be saved; the calculated fields, insertDefaults with lastAfter,
 * fillStateId, the box-12 lookups and jurisdictionDiffers are checked in turn. Most cases start an
 * unsaved W-2c with startW2c and cancel it before the next, so rows never pile up.
 */
#include "forms/w2c/W2cRules.h"

#include "W2cFixture.h"
#include "core/Exceptions.h"
#include "forms/w2/EmployerStateIds.h"

namespace {

class W2cRulesTest : public W2cFixture
{
protected:
    // Ann Lee's filed W-2: a 20-character last name, two state lines, a box-12 code.
    void addFiledW2()
    {
        // Last name, street and city are longer than the W-2c's fields, to show fetch cutting
        // them: 20 characters of last name become 16, the street 34 and the city 17.
        addW2({{"TINType", "SSN"},
               {"TIN", "123456789"},
               {"FirstName", "ANN"},
               {"MiddleInitial", "B"},
               {"LastName", "LEEWARD-HIGHTOWERSON"},
               {"Suffix", "JR"},
               {"Street", "1234 LONG AVENUE OF THE AMERICAS WEST"},
               {"City", "NEW YORK CITY NORTH"},
               {"State", "NY"},
               {"Zip", "10001"},
               {"StatutoryEmployee", false},
               {"RetirementPlan", true},
               {"ThirdPartySickPay", false},
               {"Wages", "50000.00"},
               {"Federal", "5000.00"},
               {"SSWages", "51000.00"},
               {"Nonqual", "75.00"},
               {"B12Code1", "D"},
               {"B12Amt1", "1200.00"},
               {"B14Line1", "UNION DUES"},
               {"State1", "NY"},
               {"State1Wages", "50000.00"},
               {"State1Tax", "2500.00"},
               {"Local1", "NYC"},
               {"Local1Tax", "300.00"},
               {"State2", "NJ"},
               {"State2Wages", "10.00"}});
    }

    // Starts a W-2c where the user has already typed a year, a previous first name, correct wages
    // and correct state-2 wages, then fetches from the first W-2; withAmounts decides whether
    // amounts, codes and state lines come too.
    void fetch(bool withAmounts)
    {
        w2->first();
        startW2c({{"Year", 2009},
                  {"PFirstName", "ANNE"},
                  {"CWages", "52000.00"},
                  {"CState2Wages", "12.00"}});
        TW2cRules::fetchFromW2(*w2, *w2c, withAmounts, TEmployerStateIds(db, clientId));
    }
};

// The W-2 gives the correct identity and address, the SSN and both box-13 columns; with its
// amounts the previously reported column, and the correct one wherever the user typed nothing,
// so that a box left alone corrects nothing. What the user typed stays.
TEST_F(W2cRulesTest, FetchFillsTheW2cFromTheFiledW2)
{
    // Only New York has an employer id, so the New Jersey line gets an empty id below.
    addStateId("NY", "NY-998877", true);
    addFiledW2();
    fetch(true);
    EXPECT_EQ("ANN", text("FirstName"));
    EXPECT_EQ("B", text("MiddleInitial"));
    EXPECT_EQ("LEEWARD-HIGHTOWE", text("LastName")) << "cut to the W-2c's 16 characters";
    EXPECT_EQ("JR", text("Suffix"));
    EXPECT_EQ("1234 LONG AVENUE OF THE AMERICAS W", text("Street"));
    EXPECT_EQ("NEW YORK CITY NOR", text("City"));
    EXPECT_EQ("NY", text("State"));
    EXPECT_EQ("123456789", text("SSN"));
    EXPECT_FALSE(flag("PSTA"));
    EXPECT_TRUE(flag("PRET"));
    EXPECT_TRUE(flag("CRET"));
    EXPECT_EQ(money("50000.00"), amountOf("PWages"));
    EXPECT_EQ(money("5000.00"), amountOf("PFederal"));
    EXPECT_EQ(money("51000.00"), amountOf("PSSWages"));
    EXPECT_EQ(money("75.00"), amountOf("PNonqual"));
    EXPECT_EQ("D", text("PB12Code1"));
    EXPECT_EQ(money("1200.00"), amountOf("PB12Amt1"));
    EXPECT_EQ("UNION DUES", text("PB14Line1"));
    EXPECT_EQ("NY", text("PState1"));
    EXPECT_EQ("NY-998877", text("PState1ID")) << "the employer's id in New York";
    EXPECT_EQ(money("2500.00"), amountOf("PState1Tax"));
    EXPECT_EQ("NYC", text("PLocal1"));
    EXPECT_EQ(money("300.00"), amountOf("PLocal1Tax"));
    EXPECT_EQ("NJ", text("PState2"));
    EXPECT_EQ("", text("PState2ID")) << "no id in New Jersey";
    EXPECT_EQ(money("10.00"), amountOf("PState2Wages"));
    // The correct column as reported, but for what the user typed; the previously reported name
    // and the year are the user's.
    EXPECT_EQ(money("52000.00"), amountOf("CWages"));
    EXPECT_EQ(money("5000.00"), amountOf("CFederal"));
    EXPECT_EQ(money("51000.00"), amountOf("CSSWages"));
    EXPECT_EQ(money("75.00"), amountOf("CNonqual"));
    // The filed W-2 has no SSTax, so the correct side keeps the 0 from startW2c.
    EXPECT_EQ(Money(), amountOf("CSSTax"));
    EXPECT_EQ("D", text("CB12Code1"));
    EXPECT_EQ(money("1200.00"), amountOf("CB12Amt1"));
    EXPECT_EQ("UNION DUES", text("CB14Line1"));
    EXPECT_EQ("NY", text("CState1"));
    EXPECT_EQ("NY-998877", text("CState1ID"));
    EXPECT_EQ(money("50000.00"), amountOf("CState1Wages"));
    EXPECT_EQ(money("2500.00"), amountOf("CState1Tax"));
    EXPECT_EQ("NYC", text("CLocal1"));
    EXPECT_EQ(money("300.00"), amountOf("CLocal1Tax"));
    // The typed CState2Wages of 12.00 marks that line as the user's, so CState2 is not filled and
    // the line corrects state 2's wages from 10.00 to 12.00.
    EXPECT_EQ("", text("CState2")) << "the user began the second state line";
    EXPECT_EQ(money("12.00"), amountOf("CState2Wages"));
    // After fetching, these boxes hold the same value on both sides, so none corrects anything.
    for (const char* box : {"Federal", "SSWages", "Nonqual", "State1Wages", "Local1", "B14Line1"})
        EXPECT_FALSE(TW2cRules::boxCorrects(*w2c, QLatin1String(box))) << box;
    // The typed 52000.00 differs from the reported 50000.00.
    EXPECT_TRUE(TW2cRules::boxCorrects(*w2c, "Wages"));
    EXPECT_FALSE(TW2cRules::box12SlotCorrects(*w2c, 1));
    EXPECT_FALSE(TW2cRules::stateLineCorrects(*w2c, 1));
    EXPECT_TRUE(TW2cRules::stateLineCorrects(*w2c, 2));
    EXPECT_EQ("ANNE", text("PFirstName"));
    EXPECT_EQ(2009, w2c->fieldByName("Year").asInteger());
}

// A box corrects something when its two values differ: amounts in whole cents, texts trimmed
// and in any case, marks; a box-12 slot by its code or its amount; a state line by any of its
// fields.
TEST_F(W2cRulesTest, ABoxCorrectsWhenItsTwoValuesDiffer)
{
    struct Case
    {
        const char* name;
        const char* field; // without its side
        const char* previous;
        const char* correct;
        bool corrects;
    };
    // 8000.001 and 8000.009 both truncate to 8000.00, so they count as equal; "DUES " and "dues"
    // match once trimmed and compared without case.
    const Case cases[] = {
        {"equal amounts", "Federal", "8000.00", "8000.00", false},
        {"equal in whole cents", "Federal", "8000.001", "8000.009", false},
        {"a cent apart", "Federal", "8000.00", "8000.01", true},
        {"corrected to zero", "Federal", "8000.00", "0", true},
        {"equal texts but for case and blanks", "B14Line1", "DUES ", "dues", false},
        {"another text", "B14Line1", "DUES", "FEES", true},
        {"an amount of a state line", "State2Tax", "1100.00", "1100.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the P and C field names from the side-less name, e.g. "Federal" gives PFederal
        // and CFederal.
        startW2c({{(std::string("P") + c.field).c_str(), c.previous},
                  {(std::string("C") + c.field).c_str(), c.correct}});
        EXPECT_EQ(c.corrects, TW2cRules::boxCorrects(*w2c, QLatin1String(c.field)));
        // Discards the row so the next case starts from a fresh W-2c with every amount 0.
        w2c->cancel();
    }

    // The box-13 marks compare as booleans: RET is true on both sides, STA goes from false to
    // true.
    startW2c({{"PRET", true}, {"CRET", true}, {"PSTA", false}, {"CSTA", true}});
    EXPECT_FALSE(TW2cRules::boxCorrects(*w2c, "RET"));
    EXPECT_TRUE(TW2cRules::boxCorrects(*w2c, "STA"));
    w2c->cancel();

    startW2c({{"PB12Code1", "D"},
              {"PB12Amt1", "500.00"},
              {"CB12Code1", "E"},
              {"CB12Amt1", "500.00"},
              {"PB12Code2", "W"},
              {"PB12Amt2", "20.00"},
              {"CB12Code2", "W"},
              {"CB12Amt2", "20.00"},
              {"PState1", "NJ"},
              {"CState1", "NJ"},
              {"PState2", "NY"},
              {"CState2", "NY"},
              {"PLocal2", "NYC"},
              {"CLocal2", "YONKERS"}});
    EXPECT_TRUE(TW2cRules::box12SlotCorrects(*w2c, 1)) << "the code";
    EXPECT_FALSE(TW2cRules::box12SlotCorrects(*w2c, 2));
    EXPECT_FALSE(TW2cRules::box12SlotCorrects(*w2c, 3)) << "empty on both sides";
    EXPECT_FALSE(TW2cRules::stateLineCorrects(*w2c, 1));
    // Both sides name NY, but the locality goes from NYC to YONKERS, which is enough for the whole
    // line.
    EXPECT_TRUE(TW2cRules::stateLineCorrects(*w2c, 2)) << "the locality";
    w2c->cancel();
}

// Without amounts the fetch still copies identity, SSN and box-13 marks, while amounts, codes and
// state lines keep what startW2c set.
TEST_F(W2cRulesTest, FetchWithoutAmountsTakesTheEmployeeOnly)
{
    addFiledW2();
    fetch(false);
    EXPECT_EQ("ANN", text("FirstName"));
    EXPECT_EQ("123456789", text("SSN"));
    EXPECT_TRUE(flag("PRET"));
    EXPECT_TRUE(flag("CRET"));
    EXPECT_EQ(Money(), amountOf("PWages"));
    EXPECT_EQ("", text("PB12Code1"));
    EXPECT_EQ("", text("PState1"));
    EXPECT_EQ(Money(), amountOf("CFederal"));
    EXPECT_EQ("", text("CState1"));
}

// check returns an empty RuleResult when saving is allowed, otherwise the refused field and its
// message.
TEST_F(W2cRulesTest, SaveRequiresTheCorrectSsnOfNineDigits)
{
    struct Case
    {
        const char* name;
        W2Values values;
        const char* field; // nullptr: the W-2c may be saved
        const char* message;
    };
    const Case cases[] = {
        {"an SSN and nothing else", {{"SSN", "123456789"}}, nullptr, nullptr},
        {"no SSN", {{"SSN", "   "}}, "SSN", "Field \"Correct SSN\" requires input"},
        {"a short SSN",
         {{"SSN", "12345678"}},
         "SSN",
         "The Correct SSN must be nine digits; \"12345678\" is not."},
        {"a letter in the SSN",
         {{"SSN", "12345678X"}},
         "SSN",
         "The Correct SSN must be nine digits; \"12345678X\" is not."},
        {"a short incorrect SSN",
         {{"SSN", "123456789"}, {"IncorrectSSN", "9876"}},
         "IncorrectSSN",
         "The Incorrect SSN must be nine digits; \"9876\" is not."},
        {"negative and odd amounts are taken as typed",
         {{"SSN", "123456789"}, {"CWages", "-5.00"}, {"PB12Code1", "ZZ"}, {"Year", 1990}},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancels the previous case's unsaved row before starting the next.
        w2c->cancel();
        startW2c(c.values);
        const RuleResult refusal = TW2cRules::check(*w2c);
        if (!c.field) {
            EXPECT_FALSE(refusal);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(QLatin1String(c.field), refusal->field);
        EXPECT_EQ(QLatin1String(c.message), refusal->message);
    }
}

// The fields below are computed by the fixture's onCalcFields, which calls
// TW2cRules::calculateFields each time a row is calculated.
TEST_F(W2cRulesTest, CalculatedFields)
{
    struct Case
    {
        const char* name;
        W2Values values;
        bool corrected;
        const char* fullName;
        const char* previousName;
        const char* provinceLine;
    };
    const Case cases[] = {
        {"the correct name only",
         {{"FirstName", "ANN"}, {"MiddleInitial", "B"}, {"LastName", "LEE"}, {"Suffix", "JR"}},
         false,
         "ANN B LEE JR",
         "",
         ""},
        {"a previous middle initial alone corrects the name",
         {{"FirstName", "ANN"}, {"LastName", "LEE"}, {"PMiddleInitial", "C"}},
         true,
         "ANN LEE",
         " C",
         ""},
        {"an incorrect SSN", {{"IncorrectSSN", "111223333"}}, true, "", "", ""},
        {"a blank first name leaves a leading blank",
         {{"LastName", "LEE"}, {"PFirstName", "ANNE"}, {"PLastName", "LEE SR"}},
         true,
         " LEE",
         "ANNE LEE SR",
         ""},
        {"abroad",
         {{"Foreign", true},
          {"City", "TORONTO"},
          {"ForeignState", "ONTARIO"},
          {"ForeignPostalCode", "M5V 2T6"},
          {"CountryCode", "CA"}},
         false,
         "",
         "",
         "TORONTO, ONTARIO M5V 2T6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w2c->cancel();
        startW2c(c.values);
        EXPECT_EQ(c.corrected, flag("CorrectedSSNorName"));
        EXPECT_EQ(QLatin1String(c.fullName), text("EmployeeFullName"));
        EXPECT_EQ(QLatin1String(c.previousName), text("EmployeePFullName"));
        EXPECT_EQ(QLatin1String(c.provinceLine), text("ForeignStatePostalCC"));
    }
    w2c->cancel();
    startW2c({{"SSN", "123456789"}});
    // By default the SSN is shown as 3-2-4 digits with dashes.
    EXPECT_EQ("123-45-6789", text("TaxpayerID"));
    // The calc lambda reads suppressDashes on every calculation, so the change takes effect on the
    // next row started.
    suppressDashes = true;
    w2c->cancel();
    startW2c({{"SSN", "123456789"}});
    EXPECT_EQ("123456789", text("TaxpayerID"));
}

TEST_F(W2cRulesTest, NewW2cDefaults)
{
    const TW2cRules rules;
    TW2cInsertContext context;
    context.clientId = clientId;
    context.clientTaxYear = QStringLiteral("2009");
    // repeatAddress copies the last W-2c's address into the new one: the foreign city and
    // province, with State left empty.
    context.repeatAddress = true;
    context.last.address.city = QStringLiteral("TORONTO");
    context.last.address.foreign = true;
    context.last.address.foreignState = QStringLiteral("ONTARIO");
    context.last.address.countryCode = QStringLiteral("CA");
    w2c->append();
    rules.insertDefaults(*w2c, context);
    EXPECT_EQ(2009, w2c->fieldByName("Year").asInteger()) << "the client's tax year at first";
    EXPECT_EQ(clientId, text("Id"));
    EXPECT_TRUE(flag("Summary"));
    EXPECT_TRUE(flag("Mag"));
    EXPECT_FALSE(flag("Void"));
    EXPECT_TRUE(flag("Foreign"));
    EXPECT_EQ("TORONTO", text("City"));
    EXPECT_EQ("ONTARIO", text("ForeignState"));
    EXPECT_EQ("", text("State"));
    for (const char* mark : {"PSTA", "PRET", "PTPS", "CSTA", "CRET", "CTPS"})
        EXPECT_FALSE(flag(mark)) << mark;
    // Every one of the 46 amounts named by the W-2c descriptor starts at 0.
    EXPECT_EQ(46, FormDescriptorOf(ftW2C)->insertAmounts.size());
    for (const QString& name : FormDescriptorOf(ftW2C)->insertAmounts)
        EXPECT_EQ(Money(), w2c->fieldByName(name).asMoney()) << name.toStdString();
    w2c->fieldByName("SSN").setAsString("123456789");
    w2c->post();

    // lastAfter takes the saved W-2c's values, year 2009 among them, into the context; with a tax
    // year that is no number, the year comes from there.
    context.last = TW2cRules::lastAfter(*w2c, context.last);
    context.clientTaxYear = QStringLiteral("not a year");
    w2c->append();
    rules.insertDefaults(*w2c, context);
    EXPECT_EQ(2009, w2c->fieldByName("Year").asInteger()) << "the last W-2c's year";
    w2c->cancel();

    // With no last year and a tax year that is no number, insertDefaults has no year to use and
    // throws EConvertError.
    context.last.year = 0;
    w2c->append();
    EXPECT_THROW(rules.insertDefaults(*w2c, context), EConvertError);
    w2c->cancel();
}

TEST_F(W2cRulesTest, StateIdOfAStateLine)
{
    addStateId("NY", "NY-1", true);
    struct Case
    {
        const char* name;
        const char* state;
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {"the employer's id is filled in", "NY", "", "NY-1"},
        {"a typed id stays", "NY", "OWN-ID", "OWN-ID"},
        {"no id in that state", "CA", "", ""},
        {"a cleared state clears its id", "", "NY-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w2c->cancel();
        startW2c({{"CState2", c.state}, {"CState2ID", c.id}});
        TW2cRules::fillStateId(*w2c, "CState2", "CState2ID", TEmployerStateIds(db, clientId));
        EXPECT_EQ(QLatin1String(c.expected), text("CState2ID"));
    }
}

TEST_F(W2cRulesTest, Box12AmountOfTheLastSlotWithTheCode)
{
    startW2c({{"PB12Code1", "D"},
              {"PB12Amt1", "100.00"},
              {"PB12Code3", "D"},
              {"PB12Amt3", "300.00"},
              {"CB12Code2", "D"},
              {"CB12Amt2", "50.00"}});
    // Of the two previous slots with code D, the last one wins: slot 3's 300.00, not slot 1's
    // 100.00.
    EXPECT_EQ(money("300.00"), TW2cRules::previousBox12Amount(*w2c, "D"));
    EXPECT_EQ(money("50.00"), TW2cRules::correctBox12Amount(*w2c, "D"));
    // A code found in no slot gives 0.
    EXPECT_EQ(Money(), TW2cRules::previousBox12Amount(*w2c, "E"));
}

TEST(W2cRules, JurisdictionDiffers)
{
    struct Case
    {
        const char* taxCode;
        const char* code;
        bool differs;
    };
    // An empty or "F" tax code differs with an empty code; "G", "N", "P", "S" and "V" do not; "V"
    // against "G" differs.
    const Case cases[] = {{"", "", true},   {"F", "", true},  {"G", "", false}, {"N", "", false},
                          {"P", "", false}, {"S", "", false}, {"V", "", false}, {"V", "V", false},
                          {"V", "G", true}, {"", "G", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.differs, TW2cRules::jurisdictionDiffers(c.taxCode, c.code))
            << c.taxCode << "/" << c.code;
}

} // namespace

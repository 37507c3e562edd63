/*
 * Checks the 1099-INT descriptor, starting with its boxes by panel name with number, caption,
 * control, tab order, place and release flag. It also checks the upper-case text boxes, every
 * token of the form images, sampled Copy A print items with the page layout, the totals and Form
 * 1096 roles, the required fields and the window layout. A second fixture posts returns to an
 * in-memory table for client 1001 and runs TallyReturns in both modes, showing which returns count
 * and which boxes feed the federal and amount totals. interest() and boxNamed read the one
 * descriptor for ftINT, and no test changes it.
 */
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnTotals.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <memory>

namespace {

const TFormDescriptor& interest()
{
    return *FormDescriptorOf(ftINT);
}

// Returns the first box with that panel name, or nullptr for an absent panel, which the TaxPanel3
// check relies on.
const TFormBox* boxNamed(const char* name)
{
    const std::vector<TFormBox>& boxes = interest().boxes;
    const auto found = std::find_if(boxes.begin(), boxes.end(),
                                    [name](const TFormBox& b) { return b.name == name; });
    return found == boxes.end() ? nullptr : &*found;
}

// The boxes of the paper form by their number, with the common boxes that 1099-INT places
// apart from 1099-MISC (the CFSP list before Foreign, the payer's routing number).
TEST(Form1099IntDescriptor, BoxesByNumber)
{
    struct Case
    {
        const char* box;
        const char* number;
        const char* caption;
        const char* control; // empty: a box without a data control
        const char* field;
        int tabOrder;
        QRect bounds;
        bool releasable;
    };
    // Boxes 1 and 3 sit in the column at x 377, and boxes 5 and 7 at x 506. The routing number,
    // payer information and OMB panels hold no control and go through the empty-control check
    // below.
    const Case cases[] = {
        {"pnInterestIncome",
         "1",
         "1 Interest income",
         "edInterestIncome",
         "InterestIncome",
         15,
         {377, 58, 130, 35},
         true},
        {"pnInterestOnBonds",
         "3",
         "3 Interest on U.S. Savings Bonds and Treas. obligations",
         "edInterestOnBonds",
         "InterestOnBonds",
         17,
         {377, 126, 268, 39},
         true},
        {"pnInvestment",
         "5",
         "5 Investment expenses",
         "edInvestment",
         "Investment",
         19,
         {506, 164, 139, 56},
         true},
        {"pnForeignCountry",
         "7",
         "7 Foreign country or US poss",
         "edForeignCountry",
         "ForeignCountry",
         21,
         {506, 219, 139, 56},
         true},
        {"pnCUSIP",
         "10",
         "10 Tax-exempt bond CUSIP number",
         "edCUSIP",
         "CUSIP",
         24,
         {377, 312, 268, 39},
         true},
        {"pnSecondTINNotice",
         "",
         "2nd TIN",
         "chSecondTINNotice",
         "SecondTINNotice",
         14,
         {338, 312, 40, 39},
         true},
        {"pnCFSP", "", "CFSP", "coCFSP", "CFSP", 11, {198, 312, 44, 39}, false},
        {"pnForeign", "", "Foreign", "chForeign", "Foreign", 12, {241, 312, 44, 39}, true},
        {"pnRecipientId",
         "",
         "RECIPIENT'S ID Number",
         "edTIN",
         "TIN",
         1,
         {234, 126, 144, 39},
         false},
        {"pnRTN", "", "Payer's RTN (optional)", "", "", 25, {377, 24, 130, 35}, false},
        {"pnPayerInformation",
         "",
         "PAYER'S name, street address, city, state, ZIP code, and telephone number",
         "",
         "",
         26,
         {1, 24, 377, 103},
         false},
        {"pnOMBInformation", "", "OMB No. 1545-0112", "", "", 28, {506, 24, 103, 103}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const TFormBox* box = boxNamed(c.box);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(QString(c.number), box->boxNumber);
        EXPECT_EQ(QString(c.caption), box->caption);
        EXPECT_EQ(c.tabOrder, box->tabOrder);
        EXPECT_EQ(c.bounds, box->bounds);
        EXPECT_EQ(c.releasable, box->releasable);
        // An empty control name marks a box that must have no controls, and such cases skip the
        // control checks.
        if (!*c.control) {
            EXPECT_TRUE(box->controls.empty());
            continue;
        }
        ASSERT_EQ(1u, box->controls.size());
        EXPECT_EQ(QString(c.control), box->controls.front().name);
        EXPECT_EQ(QString(c.field), box->controls.front().field);
    }
    // 29 boxes, one for each tab order from 0 to 28.
    EXPECT_EQ(29u, interest().boxes.size()) << "tab orders 0 to 28";
    EXPECT_EQ(nullptr, boxNamed("TaxPanel3")) << "1099-INT has no blank boxes";
}

// The two text boxes of the form take upper case only, as the recipient's codes do.
TEST(Form1099IntDescriptor, TextBoxesAreUpperCase)
{
    for (const char* name : {"pnForeignCountry", "pnCUSIP", "pnAccountNumber"}) {
        SCOPED_TRACE(name);
        const TFormBox* box = boxNamed(name);
        ASSERT_NE(nullptr, box);
        // front() is read without a size check, so each of these boxes must hold a control.
        EXPECT_TRUE(box->controls.front().upperCase);
    }
}

TEST(Form1099IntDescriptor, TokensOfTheFormImages)
{
    struct Case
    {
        const char* token;
        TFormToken::Kind kind;
        const char* field;
    };
    using K = TFormToken::Kind;
    const Case cases[] = {
        {"~2TIN", K::Check, "SecondTINNotice"}, {"~RTN", K::ClientText, "RTN"},
        {"~1", K::Amount, "InterestIncome"},    {"~2", K::Amount, "Early"},
        {"~3", K::Amount, "InterestOnBonds"},   {"~4", K::Amount, "Federal"},
        {"~5", K::Amount, "Investment"},        {"~6", K::Amount, "ForeignTax"},
        {"~7", K::Text, "ForeignCountry"},      {"~8", K::Amount, "TaxExempt"},
        {"~9", K::Amount, "PrivateActivity"},   {"~10", K::Text, "CUSIP"},
    };
    // With the case list as long as the token list and each of the twelve distinct tokens found,
    // the cases cover every token.
    ASSERT_EQ(std::size(cases), interest().tokens.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const auto found =
            std::find_if(interest().tokens.begin(), interest().tokens.end(),
                         [&c](const TFormToken& t) { return t.token == QLatin1String(c.token); });
        ASSERT_NE(interest().tokens.end(), found);
        EXPECT_EQ(c.kind, found->kind);
        EXPECT_EQ(QString(c.field), found->field);
        EXPECT_TRUE(found->picture.isEmpty()) << "the usual picture";
    }
}

// Copy A on preprinted stock: three forms a sheet, four payer lines, the routing number of
// the client and the foreign country right-aligned.
TEST(Form1099IntDescriptor, PrintItemsOfCopyA)
{
    struct Case
    {
        const char* name;
        TPrintItem::Kind kind;
        const char* field;
        int index;
        float column, line;
    };
    using P = TPrintItem::Kind;
    const Case cases[] = {
        {"void", P::CheckX, "Void", 0, 25.3f, 2.9f},
        {"fourth payer line", P::FilerLine, "", 4, 6.5f, 7.8f},
        {"telephone below the fourth line", P::FilerPhone, "", 0, 6.5f, 8.8f},
        {"recipient TIN", P::RecipientTin, "", 0, 27, 10.8f},
        {"Fed Copy A city line", P::FedCity, "", 0, 6.5f, 17.8f},
        {"account", P::Text, "Account", 0, 7.5f, 19.8f},
        {"routing number", P::ClientText, "RTN", 0, 41.5f, 4.8f},
        {"second TIN notice", P::CheckX, "SecondTINNotice", 0, 36.25f, 19.8f},
        {"box 1", P::Amount, "InterestIncome", 0, 42, 6.8f},
        {"box 5", P::Amount, "Investment", 0, 56, 13.75f},
        {"box 7 in twelve", P::TextRight, "ForeignCountry", 12, 55.5f, 15.8f},
        {"box 9", P::Amount, "PrivateActivity", 0, 56, 17.8f},
        {"box 10", P::Text, "CUSIP", 0, 42, 19.8f},
    };
    const std::vector<TPrintItem>& items = interest().printItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is part of the match, so each case pins one item at its line, and only the
        // column is then compared.
        const auto found = std::find_if(items.begin(), items.end(), [&c](const TPrintItem& i) {
            return i.kind == c.kind && i.field == QLatin1String(c.field) && i.index == c.index &&
                   i.line == c.line;
        });
        ASSERT_NE(items.end(), found);
        EXPECT_FLOAT_EQ(c.column, found->column);
    }
    // Counting over all items proves no FilerLine carries index 5, which fits filerFiveLines being
    // false.
    EXPECT_EQ(0, std::count_if(
                     items.begin(), items.end(),
                     [](const TPrintItem& i) { return i.kind == P::FilerLine && i.index == 5; }))
        << "no fifth payer line";
    const TPrintLayout& print = interest().print;
    EXPECT_EQ(3, print.formsPerPage);
    EXPECT_DOUBLE_EQ(11.0 / 3, print.textPitch);
    EXPECT_FALSE(interest().filerFiveLines);
    EXPECT_FALSE(print.legalPaperForPressureSeal);
    EXPECT_DOUBLE_EQ(3.3, print.secondImage.height);
    EXPECT_DOUBLE_EQ(7.375, print.pressureSeal[2].top);
}

TEST(Form1099IntDescriptor, TotalsForm1096AndRequiredFields)
{
    const TFormDescriptor& d = interest();
    // The eight amounts a new return starts with are also the fields summed for totals.
    const QStringList amounts = {"InterestIncome", "Early",          "InterestOnBonds",
                                 "Federal",        "Investment",     "ForeignTax",
                                 "TaxExempt",      "PrivateActivity"};
    EXPECT_EQ(amounts, d.insertAmounts);
    EXPECT_EQ(amounts, d.summedFields);
    // SecondTINNotice is the one flag set on insert.
    EXPECT_EQ(QStringList{"SecondTINNotice"}, d.insertFlags);
    EXPECT_EQ(QString("Federal"), d.federalField);
    // The Form 1096 amount total takes boxes 1, 3 and 8 only, while box 4, Federal, is tallied as
    // the separate federal figure.
    EXPECT_EQ(QStringList({"InterestIncome", "InterestOnBonds", "TaxExempt"}), d.amountTotalFields);
    EXPECT_DOUBLE_EQ(70.5, d.form1096Column);
    EXPECT_EQ(1, d.form1096Row);
    EXPECT_EQ(QString("12345689      "), d.irsAmountCodes);
    EXPECT_EQ(QStringList{"coState"}, d.stateBoxes);
    EXPECT_EQ(QStringList{"coCFSP"}, d.refocusAfterSave);
    EXPECT_TRUE(d.cfsp);
    EXPECT_TRUE(d.payerStates.empty());

    // Three required entries: Name1, the street address and a third required only for a domestic
    // recipient.
    ASSERT_EQ(3u, d.required.size());
    EXPECT_EQ(QString("Name1"), d.required[0].field);
    EXPECT_EQ(QString("Street Address"), d.required[1].label);
    EXPECT_TRUE(d.required[2].domesticOnly);
    // No rule of its own, unlike 1099-H.
    EXPECT_EQ(nullptr, d.ownRule);
}

TEST(Form1099IntDescriptor, WindowLayout)
{
    const TScreenLayout& screen = interest().screen;
    // The client area is 654 by 356, against 1099-H's 649 by 354.
    EXPECT_EQ(QSize(654, 356), screen.clientSize);
    EXPECT_EQ(QSize(648, 354), screen.containerSize);
    EXPECT_EQ(QPoint(612, 91), screen.modeIcon);
    EXPECT_EQ(QPoint(212, 137), screen.locator);
    EXPECT_EQ(191, screen.topStrip[0]);
    EXPECT_EQ(552, screen.topStrip[5]);
    EXPECT_EQ(9, screen.payerMemoLongPoints);
    EXPECT_FALSE(screen.payerBoxOpensClient);
}

// The tally of a few returns: void ones never count, and the 1096 pass leaves out the returns
// without the 1096 mark; box 5 of Form 1096 is boxes 1, 3 and 8.
class Form1099IntTallyTest : public QyTest
{
protected:
    // Only opens the table. No calculated field or insert defaults are added here, so add sets
    // every field it needs itself.
    Form1099IntTallyTest()
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(interest().tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, interest().tableCode + QStringLiteral("1001"));
        returns->open();
    }

    // Posts one return for client 1001. centsEach scales every box, so each box's share of a total
    // can be told apart.
    void add(const char* tin, bool voided, bool summary, qint64 centsEach)
    {
        returns->insert();
        returns->fieldByName("Id").setAsString(QStringLiteral("1001"));
        returns->fieldByName("TIN").setAsString(QLatin1String(tin));
        returns->fieldByName("Void").setAsBool(voided);
        returns->fieldByName("Summary").setAsBool(summary);
        // Each box its own figure: box n holds n times the return's amount.
        for (qsizetype i = 0; i < interest().insertAmounts.size(); ++i)
            returns->fieldByName(interest().insertAmounts.at(i))
                .setAsMoney(Money::fromCents(centsEach * (i + 1)));
        // Posting makes the return a row that TallyReturns walks over.
        returns->post();
    }

    Database db;
    std::unique_ptr<Table> returns;
};

TEST_F(Form1099IntTallyTest, Form1096Figures)
{
    // Small TINs keep the hash easy to read off: 10 + 20 = 30.
    add("000000010", false, true, 100);   // 1.00 each
    add("000000020", false, false, 1000); // not on the 1096
    add("000000040", true, true, 5000);   // void
    add("12345678A", false, true, 1);     // a TIN with a letter adds nothing to the hash

    // The all mode counts 010, 020 and 12345678A, giving 100 + 1000 + 1 = 1101 cents per factor
    // and a hash of 10 + 20 = 30. The 1096 mode drops 020, giving 101 cents and a hash of 10.
    // Federal, at factor 4, comes to 4 × 1101 = 4404 cents in the all mode.
    struct Case
    {
        const char* name;
        bool for1096;
        int count;
        qint64 tinHash;
        qint64 federalCents;
        qint64 amountTotalCents;
    };
    // Boxes 1, 3, 4 and 8 are the 1st, 3rd, 4th and 7th amounts: factors 1, 3, 4 and 7.
    const Case cases[] = {
        {"File > Totals", false, 3, 30, 4 * 1101, (1 + 3 + 7) * 1101},
        {"Form 1096", true, 2, 10, 4 * 101, (1 + 3 + 7) * 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTally tally = TallyReturns(*returns, interest(), c.for1096);
        EXPECT_EQ(c.count, tally.count);
        EXPECT_EQ(c.tinHash, tally.tinHash);
        EXPECT_EQ(Money::fromCents(c.federalCents), tally.federal);
        EXPECT_EQ(Money::fromCents(c.amountTotalCents), tally.amountTotal);
    }
}

} // namespace

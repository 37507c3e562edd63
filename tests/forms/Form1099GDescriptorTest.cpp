// 1099-G as its descriptor states it: the boxes of the paper form, the tokens of its images,
// Copy A's items, its roles on Form 1096 and what a save of it needs.
#include "forms/FormDescriptor.h"

#include "support/TestEnvironment.h"

#include <algorithm>

namespace {

const TFormDescriptor& g()
{
    return *FormDescriptorOf(ftG);
}

// Each case finds a box by its panel name, then checks its printed number, caption, bounds,
// whether it is releasable, and its one control with the field that control edits. An empty number
// is expected where the box has none, as for the filer's own box, the recipient's TIN, the account
// and the foreign mark.
TEST(Form1099GDescriptor, BoxesByNumber)
{
    struct Case
    {
        const char* name;
        const char* box;
        const char* number;
        const char* caption;
        const char* control;
        const char* field;
        // Bounds are compared as a whole QRect, so left, top, width and height must all match; Box
        // 1 is expected at left 377, top 24, 130 wide and 49 high.
        QRect bounds;
        // Among these cases only the payer's state id and the recipient's TIN expect false.
        bool releasable;
    };
    // The cases need not follow tab order, because each one is looked up by name.
    const Case cases[] = {
        {"unemployment",
         "pnBox1",
         "1",
         "1 Unemployment",
         "edBox1",
         "Box1",
         {377, 24, 130, 49},
         true},
        {"year of a refund",
         "pnBox3",
         "3",
         "3 Box 2 is for tax year",
         "edBox3",
         "Box3",
         {377, 120, 130, 39},
         true},
        {"trade or business mark",
         "pnBox8",
         "8",
         "8 Check if box 2 is",
         "chBox8",
         "Box8",
         {506, 213, 134, 56},
         true},
        {"market gain after the payer block",
         "pnBox9",
         "9",
         "9 Market gain",
         "edBox9",
         "Box9",
         {377, 268, 130, 39},
         true},
        {"filer's own box has no number",
         "pnForFilerUse",
         "",
         "For filer's use",
         "edBlankBox",
         "BlankBox",
         {506, 268, 134, 39},
         true},
        {"payer state",
         "pnState1",
         "10a",
         "10a State",
         "coPayerState1",
         "State1",
         {377, 306, 45, 39},
         true},
        {"payer's state id, shown only",
         "pnState1ID",
         "10b",
         "10b State ID number",
         "rzPayerStateID",
         "PayerState1Number",
         {421, 306, 115, 39},
         false},
        {"state tax",
         "pnBox11",
         "11",
         "11 State tax withheld",
         "edState1IncomeTax",
         "State1IncomeTax",
         {535, 306, 105, 39},
         true},
        {"recipient's TIN sits higher than on 1099-MISC",
         "pnRecipientId",
         "",
         "RECIPIENT'S ID Number",
         "edTIN",
         "TIN",
         {240, 120, 138, 39},
         false},
        {"account box as wide as the city",
         "pnAccountNumber",
         "",
         "Account number",
         "edAccount",
         "Account",
         {1, 306, 241, 39},
         true},
        {"foreign mark beside the delivery point",
         "pnForeign",
         "",
         "Foreign",
         "chForeign",
         "Foreign",
         {338, 306, 40, 39},
         true},
    };
    const std::vector<TFormBox>& boxes = g().boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // find_if stops at the first box with the name, so of two boxes sharing a panel name only
        // the earlier would be checked.
        auto found = std::find_if(boxes.begin(), boxes.end(),
                                  [&](const TFormBox& b) { return b.name == c.box; });
        // ASSERT_NE returns from the whole test body, so a missing box also skips every case after
        // it.
        ASSERT_NE(boxes.end(), found);
        EXPECT_EQ(QString(c.number), found->boxNumber);
        EXPECT_EQ(QString(c.caption), found->caption);
        EXPECT_EQ(c.bounds, found->bounds);
        EXPECT_EQ(c.releasable, found->releasable);
        // Asserting exactly one control comes before front(), which must not be read from an empty
        // vector.
        ASSERT_EQ(1u, found->controls.size());
        EXPECT_EQ(QString(c.control), found->controls.front().name);
        EXPECT_EQ(QString(c.field), found->controls.front().field);
    }
}

TEST(Form1099GDescriptor, TabOrderFollowsThePaperForm)
{
    // The tab order is taken to be the order of the boxes vector itself.
    QStringList order;
    for (const TFormBox& box : g().boxes)
        order << box.name;
    // QStringList equality compares all 30 names position by position, so a box inserted anywhere
    // shifts every later entry; the payer blocks and the OMB panel are expected between box 8 and
    // box 9.
    EXPECT_EQ(QStringList({"pnTINType",
                           "pnRecipientId",
                           "pnRecipientName",
                           "pnNameControl",
                           "pnStreetAddress",
                           "pnApartment",
                           "pnCity",
                           "pnState",
                           "pnZipCode",
                           "pnZipExt",
                           "pnAccountNumber",
                           "pnCFSP",
                           "pnDP",
                           "pnForeign",
                           "pnBox1",
                           "pnBox2",
                           "pnBox3",
                           "pnBox4",
                           "pnBox5",
                           "pnBox6",
                           "pnBox7",
                           "pnBox8",
                           "pnPayerInformation",
                           "pnPayerFederalId",
                           "pnOMBInformation",
                           "pnBox9",
                           "pnForFilerUse",
                           "pnState1",
                           "pnState1ID",
                           "pnBox11"}),
              order);
}

TEST(Form1099GDescriptor, YearOfARefundAcceptsTheTenYearsBefore)
{
    // The lookup is repeated here so that this test stands without BoxesByNumber.
    const auto box = std::find_if(g().boxes.begin(), g().boxes.end(),
                                  [](const TFormBox& b) { return b.name == "pnBox3"; });
    ASSERT_NE(g().boxes.end(), box);
    // front() assumes the year box has a control, which only BoxesByNumber asserts.
    const TBoxControl& year = box->controls.front();
    // The mask and the hint are compared as exact strings, so a change to the accepted years must
    // change both.
    EXPECT_EQ(QString("200{0,1,2,3,4,5,6,7,8,9}"), year.mask);
    EXPECT_EQ(QString("Valid range: 2000 through 2009~(if applicable)|"), year.hint);
}

// Box 5 of Form 1096 adds boxes 1, 2, 5, 6, 7 and 9 of 1099-G, as the instructions of Form 1096
// ask; box 4 is the federal tax withheld.
TEST(Form1099GDescriptor, Form1096Figures)
{
    const TFormDescriptor& d = g();
    EXPECT_EQ(QString("Box4"), d.federalField);
    // Box4 counts only as the federal field and is left out of the amount total, though it is
    // among the summed fields.
    EXPECT_EQ(QStringList({"Box1", "Box2", "Box5", "Box6", "Box7", "Box9"}), d.amountTotalFields);
    // Besides the six amount-total boxes, the summed fields add Box4, BlankBox and
    // State1IncomeTax, nine in all.
    EXPECT_EQ(QStringList({"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Box9", "BlankBox",
                           "State1IncomeTax"}),
              d.summedFields);
    EXPECT_EQ(1, d.form1096Row);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the column must be set to the
    // same literal.
    EXPECT_DOUBLE_EQ(60.1, d.form1096Column);
}

TEST(Form1099GDescriptor, NewReturnDefaultsAndLookups)
{
    const TFormDescriptor& d = g();
    // The amounts a new return starts with are the same nine fields, in the same order, as
    // summedFields.
    EXPECT_EQ(QStringList({"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Box9", "BlankBox",
                           "State1IncomeTax"}),
              d.insertAmounts);
    EXPECT_EQ(QStringList({"Box8"}), d.insertFlags);
    EXPECT_EQ(QStringList({"coState", "coPayerState1"}), d.stateBoxes);
    EXPECT_EQ(QStringList({"coCFSP", "coPayerState1"}), d.refocusAfterSave);
    EXPECT_TRUE(d.cfsp);
    ASSERT_EQ(1u, d.payerStates.size());
    EXPECT_EQ(QString("PayerState1Number"), d.payerStates.front().calcField);
    ASSERT_EQ(1u, d.calculatedFields.size());
    EXPECT_EQ(QString("PMailBlankBox"), d.calculatedFields.front().name);
    EXPECT_EQ(15, d.calculatedFields.front().size);
    // A label gets a trailing asterisk when its input has domesticOnly set, so only the State
    // input is expected to carry it.
    QStringList required;
    for (const TRequiredInput& input : d.required)
        required << input.label + (input.domesticOnly ? "*" : "");
    EXPECT_EQ(QStringList({"Name Line 1", "Street Address", "State*"}), required);
    EXPECT_NE(nullptr, d.ownRule);
    EXPECT_FALSE(d.instructionsSwap.has_value());
}

TEST(Form1099GDescriptor, TokensOfItsImages)
{
    struct Case
    {
        const char* token;
        TFormToken::Kind kind;
        const char* field;
        const char* other;
    };
    using K = TFormToken::Kind;
    const Case cases[] = {
        {"~1", K::Amount, "Box1", ""},
        {"~3", K::Text, "Box3", ""},
        {"~4", K::Amount, "Box4", ""},
        {"~8", K::Check, "Box8", ""},
        {"~9", K::Amount, "Box9", ""},
        {"~10A", K::Text, "State1", ""},
        {"~10B", K::Text, "PayerState1Number", ""},
        {"~11", K::Amount, "State1IncomeTax", ""},
        {"~BLANKTITLE", K::NonZeroText, "BlankBox", "INTEREST INCOME"},
        {"~BLANK", K::NonZeroAmount, "BlankBox", ""},
    };
    const std::vector<TFormToken>& tokens = g().tokens;
    // Ten of the fourteen tokens are checked case by case; the count guards against tokens added
    // or removed unseen.
    EXPECT_EQ(14u, tokens.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Matching is on the whole token string, so "~BLANK" finds its own entry and never
        // "~BLANKTITLE".
        auto found = std::find_if(tokens.begin(), tokens.end(),
                                  [&](const TFormToken& t) { return t.token == c.token; });
        ASSERT_NE(tokens.end(), found);
        EXPECT_EQ(c.kind, found->kind);
        EXPECT_EQ(QString(c.field), found->field);
        // other is expected empty for every case except "~BLANKTITLE".
        EXPECT_EQ(QString(c.other), found->other);
    }
}

TEST(Form1099GDescriptor, CopyAItems)
{
    struct Case
    {
        const char* name;
        TPrintItem::Kind kind;
        const char* field;
        int index;
        float column;
        float line;
    };
    using P = TPrintItem::Kind;
    const Case cases[] = {
        {"void mark", P::CheckX, "Void", 0, 25.3f, 2.9f},
        {"fourth and last filer line", P::FilerLine, "", 4, 6.5f, 7.8f},
        {"telephone under four filer lines", P::FilerPhone, "", 0, 6.5f, 8.8f},
        {"recipient's TIN", P::RecipientTin, "", 0, 27, 10.8f},
        {"sixth recipient line", P::RecipientLine, "", 6, 6.5f, 17.8f},
        {"Fed Copy A city line", P::FedCity, "", 0, 6.5f, 17.8f},
        {"account", P::Text, "Account", 0, 7, 19.8f},
        {"unemployment", P::Amount, "Box1", 0, 42, 5.8f},
        {"year of the refund as text", P::Text, "Box3", 0, 45.5f, 10.8f},
        {"federal tax", P::Amount, "Box4", 0, 56, 10.8f},
        {"trade or business", P::CheckX, "Box8", 0, 65.5f, 15.95f},
        {"payer state apart from its id", P::Text, "State1", 0, 42.5f, 19.8f},
        {"payer state id, smaller when long", P::TextSmallWhenLong, "PayerState1Number", 0, 47,
         19.8f},
        {"state tax", P::Amount, "State1IncomeTax", 0, 57, 19.8f},
        {"filer's own note, not for the IRS", P::TextOffFedCopyA, "PMailBlankBox", 0, 55, 17.8f},
    };
    const std::vector<TPrintItem>& items = g().printItems;
    // Fifteen of the 33 items are checked; the count catches any item added or dropped.
    EXPECT_EQ(33u, items.size());
    // No FilerLine may have index 5, which goes with filerFiveLines being false below.
    EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const TPrintItem& item) {
        return item.kind == TPrintItem::Kind::FilerLine && item.index == 5;
    })) << "Copy A of 1099-G has room for four filer lines";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = std::find_if(items.begin(), items.end(), [&](const TPrintItem& item) {
            return item.kind == c.kind && item.field == c.field && item.index == c.index &&
                   item.line == c.line;
        });
        ASSERT_NE(items.end(), found);
        EXPECT_FLOAT_EQ(c.column, found->column);
    }
    EXPECT_FALSE(g().filerFiveLines);
}

TEST(Form1099GDescriptor, ThreeFormsASheet)
{
    // The layout is held by reference, and each figure is checked on its own.
    const TPrintLayout& print = g().print;
    EXPECT_EQ(3, print.formsPerPage);
    // textPitch and tearLine are both expected to equal 11.0 / 3, about 3.667.
    EXPECT_DOUBLE_EQ(11.0 / 3, print.textPitch);
    EXPECT_DOUBLE_EQ(3.2, print.firstImage.height);
    EXPECT_DOUBLE_EQ(0.35, print.secondImage.top);
    EXPECT_DOUBLE_EQ(3.3, print.secondImage.height);
    EXPECT_DOUBLE_EQ(11.0 / 3, print.tearLine);
    // The three pressure-seal tops are expected to rise as 0.25, 3.8 and 7.375, one entry per form
    // on the sheet.
    EXPECT_DOUBLE_EQ(0.25, print.pressureSeal[0].top);
    EXPECT_DOUBLE_EQ(3.8, print.pressureSeal[1].top);
    EXPECT_DOUBLE_EQ(7.375, print.pressureSeal[2].top);
    EXPECT_FALSE(print.legalPaperForPressureSeal);
}

} // namespace

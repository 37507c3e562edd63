/*
 * Checks the 1099-H form descriptor as plain data. It covers the form's identity and the features
 * it lacks, each box's number, caption, control and place on screen, the window size, and the
 * fields that feed totals and Form 1096. It also covers the IRS amount codes, the tokens of the
 * form images and the items printed on preprinted Copy A. Every test reads the one descriptor for
 * ftH through h(). boxNamed searches that descriptor's boxes by panel name and returns null when a
 * panel is absent, so tests can prove a box missing as well as find one. No test changes the
 * descriptor, so the tests need no order.
 */
#include "efile/IrsRecordLayouts.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <algorithm>

namespace {

// Assumes FormDescriptorOf yields a descriptor for ftH, since the result is dereferenced without a
// check.
const TFormDescriptor& h()
{
    return *FormDescriptorOf(ftH);
}

// Linear search by panel name that returns the first match or nullptr, so tests can both read a
// box and prove one absent.
const TFormBox* boxNamed(const QString& name)
{
    const std::vector<TFormBox>& boxes = h().boxes;
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [&](const TFormBox& b) { return b.name == name; });
    return found == boxes.end() ? nullptr : &*found;
}

TEST(Form1099HDescriptor, IdentityAndWhatTheFormLacks)
{
    // The form is 1099-H, but its return type code and every name derived from it use J.
    const TFormDescriptor& d = h();
    EXPECT_EQ(QString("1099-H"), d.formName);
    EXPECT_EQ(QString("J"), d.returnTypeCode);
    EXPECT_EQ(QString("T00J"), d.tableCode);
    EXPECT_EQ(QString("TqyH"), d.windowClass);
    EXPECT_EQ(QString("PasswordJ"), d.passwordField);
    EXPECT_TRUE(d.bulkTinApplies);
    EXPECT_FALSE(d.combinedFederalState);
    EXPECT_FALSE(d.cfsp);
    EXPECT_FALSE(d.hasAccount);
    EXPECT_FALSE(d.instructionsSwap.has_value());
    // The recipient's state is the only look-up box; no payer state follows a save.
    EXPECT_EQ(QStringList{"coState"}, d.stateBoxes);
    EXPECT_TRUE(d.refocusAfterSave.isEmpty());
    EXPECT_TRUE(d.payerStates.empty());
    // These panels must be absent here; pnCFSP and pnSecondTINNotice are present on the 1099-INT
    // descriptor tested below.
    for (const char* absent : {"pnCFSP", "pnSecondTINNotice", "pnState1", "edAccount"})
        EXPECT_EQ(nullptr, boxNamed(absent)) << absent;
    // The one calculated field is the Currency CheckSum, and its value function must be set. The
    // 1099-H rules fixture calls that function to fill the column.
    ASSERT_EQ(1u, d.calculatedFields.size());
    EXPECT_EQ(QString("CheckSum"), d.calculatedFields.front().name);
    EXPECT_EQ(FieldType::Currency, d.calculatedFields.front().type);
    EXPECT_NE(nullptr, d.calculatedFields.front().value);
    // A rule of its own is set here, unlike 1099-INT, whose ownRule is null.
    EXPECT_NE(nullptr, d.ownRule);
}

TEST(Form1099HDescriptor, BoxesByNumberInTabOrder)
{
    struct Case
    {
        const char* box;
        const char* number;
        const char* caption;
        const char* control;
        const char* field;
        TBoxKind kind;
        int tabOrder;
        QRect bounds;
        bool releasable;
    };
    // Cases sample the table. Jan to June sit at x 377 and July to Dec at x 506, so month m has
    // box number m + 2 and tab order m + 23. For example, June is month 6, box 8, tab 29. The
    // recipient's type, id and city are not releasable, while Foreign and the numbered boxes are.
    const Case cases[] = {
        {"pnTINType",
         "",
         "TIN Type",
         "coTINType",
         "TINType",
         TBoxKind::Combo,
         6,
         {150, 120, 61, 39},
         false},
        {"pnRecipientId",
         "",
         "RECIPIENT'S ID No.",
         "edTIN",
         "TIN",
         TBoxKind::Text,
         7,
         {240, 120, 138, 39},
         false},
        {"pnCity", "", "City", "edCity", "City", TBoxKind::Text, 12, {1, 272, 247, 39}, false},
        {"pnForeign",
         "",
         "Foreign",
         "chForeign",
         "Foreign",
         TBoxKind::Check,
         18,
         {338, 310, 40, 39},
         true},
        {"pnBox1",
         "1",
         "1 HCTC advance payments",
         "edHCTC",
         "HCTCAdvance",
         TBoxKind::Amount,
         22,
         {377, 24, 130, 49},
         true},
        {"pnBox2",
         "2",
         "2 No. of months for which",
         "edMonths",
         "Months",
         TBoxKind::Number,
         23,
         {377, 72, 130, 49},
         true},
        {"pnJan", "3", "3 Jan.", "edJan", "Jan", TBoxKind::Amount, 24, {377, 120, 130, 39}, true},
        {"pnJune", "8", "8 June", "edJune", "Jun", TBoxKind::Amount, 29, {377, 310, 130, 39}, true},
        {"pnJuly", "9", "9 July", "edJuly", "Jul", TBoxKind::Amount, 30, {506, 120, 134, 39}, true},
        {"pnDec", "14", "14 Dec.", "edDec", "Dec", TBoxKind::Amount, 35, {506, 310, 134, 39}, true},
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
        // Each sampled box holds exactly one control, and this assert guarantees front() exists
        // before it is read.
        ASSERT_EQ(1u, box->controls.size());
        EXPECT_EQ(QString(c.control), box->controls.front().name);
        EXPECT_EQ(QString(c.field), box->controls.front().field);
        EXPECT_EQ(c.kind, box->controls.front().kind);
    }
    // Box 2 takes two characters; its second caption line sits inside the box.
    const TFormBox* months = boxNamed("pnBox2");
    ASSERT_NE(nullptr, months);
    // Two characters are enough for a count up to 12.
    EXPECT_EQ(2, months->controls.front().maxLength);
    EXPECT_EQ(QStringList{"HCTC payments received"}, months->labels);
    // The undistributed display fills the account number's place; it edits no field.
    const TFormBox* led = boxNamed("pnAccountNumber");
    ASSERT_NE(nullptr, led);
    EXPECT_TRUE(led->controls.empty());
    EXPECT_EQ(QRect(1, 310, 290, 39), led->bounds);
}

TEST(Form1099HDescriptor, ScreenFitsTheSmallerForm)
{
    const TScreenLayout& screen = h().screen;
    // The client area is 649 by 354, five points narrower and two shorter than 1099-INT's 654 by
    // 356.
    EXPECT_EQ(QSize(649, 354), screen.clientSize);
    EXPECT_EQ(QSize(646, 353), screen.containerSize);
    EXPECT_EQ(QPoint(607, 83), screen.modeIcon);
    EXPECT_EQ(QPoint(218, 131), screen.locator);
    const int strip[6] = {185, 247, 337, 428, 485, 546};
    // std::equal reads six entries from topStrip, so topStrip must hold at least six.
    EXPECT_TRUE(std::equal(std::begin(strip), std::end(strip), std::begin(screen.topStrip)));
}

TEST(Form1099HDescriptor, TotalsAnd1096Roles)
{
    const TFormDescriptor& d = h();
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // summedFields is box 1 followed by the twelve months, 13 fields in all. Only box 1 reaches
    // the 1096 amount total, and with no federal field the federal figure has no source.
    EXPECT_EQ(QStringList{"HCTCAdvance"} + months, d.summedFields);
    EXPECT_EQ(QStringList{"HCTCAdvance"}, d.amountTotalFields);
    EXPECT_TRUE(d.federalField.isEmpty());
    EXPECT_EQ(65.2, d.form1096Column);
    EXPECT_EQ(1, d.form1096Row);
    // A new return starts with box 1, the count of months and every month at 0, in that order.
    EXPECT_EQ(QStringList({"HCTCAdvance", "Months"}) + months, d.insertAmounts);
    EXPECT_TRUE(d.insertFlags.isEmpty());
    // Only the third required entry is checked: State, required only for a domestic recipient.
    ASSERT_EQ(3u, d.required.size());
    EXPECT_EQ(QString("State"), d.required[2].field);
    EXPECT_TRUE(d.required[2].domesticOnly);
}

TEST(Form1099HDescriptor, IrsAmountsAreBox1AndTheMonths)
{
    const TFormDescriptor& d = h();
    // Thirteen codes and a trailing blank. They must equal what AmountCodesOf gives for the return
    // type code, so the descriptor and the record layouts agree.
    EXPECT_EQ(QString("123456789ABCD "), d.irsAmountCodes);
    EXPECT_EQ(AmountCodesOf(d.returnTypeCode), d.irsAmountCodes);
    struct Case
    {
        char code;
        const char* field;
        const char* box;
    };
    // Box 1 takes code 1 and the months follow from 2, so month m has code m + 1, written as a
    // letter past 9. September is month 9, box 11, code A, and December is D.
    const Case cases[] = {{'1', "HCTCAdvance", "1"},
                          {'2', "Jan", "3"},
                          {'9', "Aug", "10"},
                          {'A', "Sep", "11"},
                          {'D', "Dec", "14"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto found = std::find_if(d.irsAmounts.begin(), d.irsAmounts.end(),
                                        [&](const TIrsAmount& a) { return a.code == c.code; });
        ASSERT_NE(d.irsAmounts.end(), found);
        EXPECT_EQ(QString(c.field), found->field);
        EXPECT_EQ(QString(c.box), found->box);
    }
    // 13 entries in all: box 1 and the twelve months.
    EXPECT_EQ(13u, d.irsAmounts.size());
}

TEST(Form1099HDescriptor, TokensOfTheImages)
{
    using K = TFormToken::Kind;
    struct Case
    {
        const char* token;
        K kind;
        const char* field;
        const char* picture;
    };
    const Case cases[] = {
        {"~1", K::Amount, "HCTCAdvance", ""}, {"~2", K::Text, "Months", "00"},
        {"~3", K::Amount, "Jan", ""},         {"~8", K::Amount, "Jun", ""},
        {"~9", K::Amount, "Jul", ""},         {"~14", K::Amount, "Dec", ""},
    };
    const std::vector<TFormToken>& tokens = h().tokens;
    // Fourteen tokens: ~1 for box 1, ~2 for the count and ~3 to ~14 for the months, so each
    // token's number matches its box number.
    EXPECT_EQ(14u, tokens.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const auto found = std::find_if(tokens.begin(), tokens.end(),
                                        [&](const TFormToken& t) { return t.token == c.token; });
        ASSERT_NE(tokens.end(), found);
        EXPECT_EQ(c.kind, found->kind);
        EXPECT_EQ(QString(c.field), found->field);
        // The picture comes from the print value when one is set, and from the token itself
        // otherwise. Only Months carries a value, and its picture is 00.
        EXPECT_EQ(QString(c.picture), found->value ? found->value->picture : found->picture);
        // The count of months prints as a count, 0 too.
        EXPECT_EQ(found->field == "Months", found->value.has_value());
        if (found->value) {
            EXPECT_EQ(found->value->kind, TPrintValue::Kind::Count);
            EXPECT_EQ(found->value->shown, TPrintValue::Shown::ZeroToo);
        }
    }
}

TEST(Form1099HDescriptor, PreprintedCopyAItems)
{
    using P = TPrintItem::Kind;
    struct Case
    {
        const char* name;
        P kind;
        float column;
        float line;
        const char* field;
        const char* picture;
        int index;
    };
    const Case cases[] = {
        {"void", P::CheckX, 25.3f, 2.9f, "Void", "", 0},
        {"filer line 3", P::FilerLine, 6.4f, 7, "", "", 3},
        {"telephone", P::FilerPhone, 6.4f, 8, "", "", 0},
        {"filer TIN", P::FilerTin, 10, 9.8f, "", "", 0},
        {"recipient TIN", P::RecipientTin, 26.5f, 9.8f, "", "", 0},
        {"recipient line 6", P::RecipientLine, 6.4f, 17.5f, "", "", 6},
        {"Fed Copy A name 2", P::FedText, 6.4f, 13.3f, "Name2", "", 0},
        {"Fed Copy A city", P::FedCity, 6.4f, 17.5f, "", "", 0},
        {"box 1", P::Amount, 42, 5.3f, "HCTCAdvance", "", 0},
        {"months", P::Text, 46, 7.8f, "Months", "00", 0},
        {"April", P::Amount, 42, 15.5f, "Apr", "", 0},
        {"December", P::Amount, 56, 19.2f, "Dec", "", 0},
    };
    const std::vector<TPrintItem>& items = h().printItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind, field and index are matched together, since filer and recipient lines differ from
        // one another only by index.
        const auto found = std::find_if(items.begin(), items.end(), [&](const TPrintItem& i) {
            return i.kind == c.kind && i.field == c.field && i.index == c.index;
        });
        ASSERT_NE(items.end(), found);
        EXPECT_FLOAT_EQ(c.column, found->column);
        EXPECT_FLOAT_EQ(c.line, found->line);
        EXPECT_EQ(QString(c.picture), found->value ? found->value->picture : found->picture);
        EXPECT_EQ(found->field == "Months",
                  found->value && found->value->kind == TPrintValue::Kind::Count);
    }
    // Three filer lines, no fourth or fifth; no Street2 on Fed Copy A; no account.
    for (const TPrintItem& item : items) {
        EXPECT_FALSE(item.kind == P::FilerLine && item.index > 3);
        EXPECT_FALSE(item.kind == P::FedText && item.field == "Street2");
        EXPECT_NE(QString("Account"), item.field);
    }
    // 32 print items on Copy A in all.
    EXPECT_EQ(32u, items.size());
    const TPrintLayout& print = h().print;
    // Three filer lines, which fits the check above that no FilerLine index passes 3.
    EXPECT_TRUE(h().filerThreeLines);
    EXPECT_EQ(3, print.formsPerPage);
    // Compared against the expression 11.0 / 3, since the pitch is a repeating fraction.
    EXPECT_DOUBLE_EQ(11.0 / 3, print.textPitch);
    EXPECT_EQ(QString("00000000.00;(000000.00)"), print.amountPicture);
    EXPECT_DOUBLE_EQ(3.2, print.firstImage.height);
    EXPECT_DOUBLE_EQ(7.375, print.pressureSeal[2].top);
    EXPECT_FALSE(print.legalPaperForPressureSeal);
}

} // namespace

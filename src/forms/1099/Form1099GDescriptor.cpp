/*
 * Assembles the 1099-G descriptor: Form1099GFacts fills one TFormFacts with the form's fields,
 * extra tokens, the calculated filer's-use text, the shared boxes plus a read-only state ID box,
 * the Copy A items and the raw layouts. It also hooks in the rules from Form1099GRules for saving,
 * Verify and imports. The tax-year range is computed once at the start and drives box 3's import
 * range, mask and hint, so all three agree. Unlike the 1099-DIV descriptor, the raw layouts come
 * from LaserBlockItems and DotBlockItems, with the form's own items grouped by where they fall in
 * the shared block.
 */
#include "Form1099GRules.h"
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

namespace {

// The boxes of the common return record as Form 1099-G places them: its payer box is shorter
// than 1099-MISC's, so the recipient's boxes sit 34 pixels higher.
std::vector<TFormBox> commonBoxes()
{
    // The bare false passed to Box is given a name so the call reads by its meaning.
    constexpr bool Fixed = false;
    // Box 10b shows the client's id for the state of box 10a; it is not typed here.
    TBoxControl stateId = TextControl("rzPayerStateID", "PayerState1Number");
    stateId.readOnly = true;

    // Each row starts one pixel above the bottom of the one over it. The payer box spans y 24 to
    // 121 (24 + 97), so the TIN row starts at 120, where 1099-DIV's 115-pixel payer box puts it at
    // 138. Tab orders 6 to 19 cover the recipient block and payer and OMB take 28 to 30. The own
    // fields fill 20 to 27 and 31 to 35 around them.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId", .tabOrder = 7, .bounds = {240, 120, 138, 39}},
        {.box = "pnRecipientName", .tabOrder = 8, .bounds = {1, 158, 338, 56}},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 241, 39}},
        {.box = "pnCFSP", .tabOrder = 17, .bounds = {241, 306, 44, 39}},
        {.box = "pnDP", .tabOrder = 18, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 19, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 28,
         .bounds = {1, 24, 377, 97},
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 29, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 30,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-0120"},
    });
    // The 10b box takes tab order 34, between box 10a (33) and box 11 (35), and fills the gap
    // between them. Box 10a ends at x 377 + 45 = 422, box 10b spans 421 to 536, and box 11 starts
    // at 535.
    boxes.insert(boxes.end(), {
                                  Box(34, "pnState1ID", "10b State ID number", {421, 306, 115, 39},
                                      Fixed, {stateId}, "10b"),
                              });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-G's own fields: three forms a sheet,
// four filer lines.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Unlike 1099-DIV, which passes every position, this form takes the block's defaults.
    std::vector<TPrintItem> items = CopyABlockItems({});
    items.insert(items.end(),
                 {
                     PrintField(P::Text, 7, 19.8f, "Account"),
                     PrintField(P::Text, 42.5f, 19.8f, "State1"),
                     PrintField(P::TextSmallWhenLong, 47, 19.8f, "PayerState1Number"),
                     // The For filer's use note is the payer's and the recipient's, not the IRS's.
                     PrintField(P::TextOffFedCopyA, 55, 17.8f, "PMailBlankBox"),
                 });
    return items;
}

// Box 10a and 10b print apart on this form, and the For filer's use box carries a caption.
std::vector<TFormToken> ownTokens()
{
    using K = TFormToken::Kind;
    // BlankBox gets two tokens of the non-zero kinds: one for its amount, and one that carries
    // INTEREST INCOME as its other value. State1 and PayerState1Number get separate 10A and 10B
    // tokens.
    return {
        {.token = QStringLiteral("~10A"), .kind = K::Text, .field = QStringLiteral("State1")},
        {.token = QStringLiteral("~10B"),
         .kind = K::Text,
         .field = QStringLiteral("PayerState1Number")},
        {.token = QStringLiteral("~BLANKTITLE"),
         .kind = K::NonZeroText,
         .field = QStringLiteral("BlankBox"),
         .other = QStringLiteral("INTEREST INCOME")},
        {.token = QStringLiteral("~BLANK"),
         .kind = K::NonZeroAmount,
         .field = QStringLiteral("BlankBox")},
    };
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // This is the same wrapper as in the 1099-DIV layout: a field item with an optional picture
    // and index.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    TRawPrintLayout r;
    // Own laser items are grouped by the part of the shared block they follow. Boxes 1 and 2 come
    // after the filer lines, 3 and 4 after the TINs, 5 to 9 and the filer's-use text after the
    // federal block, and the state row after the account. Box 11 has the same picture as in the
    // dot layout, so both printers format it alike.
    r.laser = LaserBlockItems({
        .afterFiler =
            {
                f(K::Amount, 4.7f, 38, "Box1"),
                f(K::Amount, 7.7f, 38, "Box2"),
            },
        .afterTins =
            {
                f(K::Text, 9.7f, 42, "Box3"),
                f(K::Amount, 9.7f, 52, "Box4"),
            },
        .afterFed =
            {
                f(K::Amount, 12.7f, 38, "Box5"),
                f(K::Amount, 12.7f, 52, "Box6"),
                f(K::Amount, 14.7f, 38, "Box7"),
                f(K::CheckX, 14.85f, 61.85f, "Box8"),
                f(K::Amount, 16.7f, 38, "Box9"),
                f(K::Text, 16.7f, 51.5f, "PMailBlankBox").blockA(),
            },
        .afterAccount =
            {
                f(K::Text, 18.7f, 39, "State1"),
                f(K::TextSmallWhenLong, 18.7f, 43.5f, "PayerState1Number"),
                f(K::Amount, 18.7f, 55, "State1IncomeTax", "0000000.00;(00000.00)"),
            },
    });
    r.laser1096TypeColumn = 57;
    // Dot amounts sit at columns 41 and 55, three past the laser's 38 and 52, as on 1099-DIV, and
    // every row is a whole line.
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Box1"),
                f(K::Amount, 7, 41, "Box2"),
                f(K::Text, 9, 45, "Box3"),
                f(K::Amount, 9, 55, "Box4"),
                f(K::Amount, 12, 41, "Box5"),
                f(K::Amount, 12, 55, "Box6"),
                f(K::Amount, 14, 41, "Box7"),
                f(K::CheckX, 14, 65, "Box8"),
                f(K::Amount, 16, 41, "Box9"),
                f(K::Text, 18, 42, "State1"),
                f(K::Text, 18, 47, "PayerState1Number", nullptr, 10),
                f(K::Amount, 18, 57, "State1IncomeTax", "0000000.00;(00000.00)"),
            },
    });
    r.dot1096TypeColumn = 60;
    return r;
}

} // namespace

// 1099-G, certain government payments: every own field with its box, its IRS amount code, its
// role in the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099GFacts()
{
    // A program year of 2024 gives 2014 to 2023. Box 3's import range, mask and hint all use this
    // one range.
    const TTaxYearRange years = Form1099GTaxYears();

    TFormFacts f;
    f.formType = ftG;
    f.formName = "1099-G";
    f.returnTypeCode = "F";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyG";
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.form1096Column = 60.1;
    f.screen = SmallFormScreen();
    // Form 1096 box 5 takes what the instructions of Form 1096 name for 1099-G: boxes 1, 2,
    // 5, 6, 7 and 9; box 4 is the federal tax withheld.
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.8f)
            .onScreen(20, "pnBox1", "1 Unemployment", {377, 24, 130, 49}, "edBox1")
            .labelled({"compensation"}),
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.8f)
            .onScreen(21, "pnBox2", "2 State or local income tax", {377, 72, 130, 49}, "edBox2")
            .labelled({"refunds, credits, or offsets"}),
        TextField("Box3")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .importedAs(TImportPosition::Rule::TaxYear, years.first, years.last)
            .inBox("3")
            .tokenAs("~3")
            .printAt(45.5f, 10.8f)
            .onScreen(22, "pnBox3", "3 Box 2 is for tax year", {377, 120, 130, 39}, "edBox3")
            .masked(Form1099GTaxYearMask(years), Form1099GTaxYearHint(years)),
        AmountField("Box4")
            .yearly()
            .inBox("4")
            .irs('4')
            .federal()
            .tokenAs("~4")
            .printAt(56, 10.8f)
            .onScreen(23, "pnBox4", "4 Federal income tax withheld", {506, 120, 134, 39}, "edBox4"),
        AmountField("Box5")
            .yearly()
            .inBox("5")
            .irs('5')
            .amountTotal()
            .tokenAs("~5")
            .printAt(42, 13.8f)
            .onScreen(24, "pnBox5", "5 ATAA payments", {377, 158, 130, 56}, "edBox5"),
        AmountField("Box6")
            .yearly()
            .inBox("6")
            .irs('6')
            .amountTotal()
            .tokenAs("~6")
            .printAt(56, 13.8f)
            .onScreen(25, "pnBox6", "6 Taxable energy grants", {506, 158, 134, 56}, "edBox6"),
        AmountField("Box7")
            .yearly()
            .inBox("7")
            .irs('7')
            .amountTotal()
            .tokenAs("~7")
            .printAt(42, 15.8f)
            .onScreen(26, "pnBox7", "7 Agriculture payments", {377, 213, 130, 56}, "edBox7"),
        CheckField("Box8")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("8")
            .tokenAs("~8")
            .printAt(65.5f, 15.95f)
            .onScreen(27, "pnBox8", "8 Check if box 2 is", {506, 213, 134, 56}, "chBox8")
            .labelled({"trade or business", "income .  .  .  .  .  .  ."}),
        AmountField("Box9")
            .yearly()
            .exportedAfterHistory()
            .inBox("9")
            .irs('9')
            .amountTotal()
            .tokenAs("~9")
            .printAt(42, 17.8f)
            .onScreen(31, "pnBox9", "9 Market gain", {377, 268, 130, 39}, "edBox9"),
        AmountField("BlankBox")
            .exportedAfterHistory()
            .mailedAs("PMailBlankBox")
            .summed()
            .onScreen(32, "pnForFilerUse", "For filer's use", {506, 268, 134, 39}, "edBlankBox")
            .helpedAs(3080),
        StateField("State1")
            .exportedAfterHistory()
            .importedAs(TImportPosition::Rule::EveryLine)
            .inBox("10a")
            .stateIdIn("PayerState1Number")
            .onScreen(33, "pnState1", "10a State", {377, 306, 45, 39}, "coPayerState1"),
        AmountField("State1IncomeTax")
            .exportedAfterHistory()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("11")
            .summed()
            .tokenAs("~11")
            .printAt(57, 19.8f)
            .onScreen(35, "pnBox11", "11 State tax withheld", {535, 306, 105, 39},
                      "edState1IncomeTax"),
    };
    // These add the 10a, 10b and filer's-use tokens to the tokens that each field declares with
    // tokenAs.
    f.extraTokens = ownTokens();
    // Fifteen characters is the width of INTEREST 999.99, the longest text built for an amount
    // under 1000 before rounding reaches 1000.
    f.calculatedFields = {{.name = QStringLiteral("PMailBlankBox"),
                           .size = 15,
                           .value = &Form1099GPrintMailBlankBoxOf}};
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Box 2 needing a year in box 3 is enforced in three places. This save rule refuses a positive
    // box 2, the Own Verify step reports any non-zero box 2, and the text import fills the year in
    // itself.
    f.ownRule = &Form1099GRefundNeedsYear;
    f.verify.steps = {TVerifyStep::Cfsp, TVerifyStep::Negatives, TVerifyStep::Own,
                      TVerifyStep::Account};
    f.verify.own = &Form1099GVerify;
    f.rollForward = TRollForward{};
    // After an IRS record's amounts are read, a non-zero box 11 copies the CFSP code into State1.
    // After each imported text line, a box 2 with no year gets the range's last year.
    f.irsImport = TIrsImport{.afterAmounts = &Form1099GStateOfWithheldTax};
    f.textImport = TTextImport{.afterLine = &Form1099GImportedLine};
    // Three forms print to a page, and pressure-seal output stays off legal paper, unlike
    // 1099-DIV.
    f.print.placeThreeAPage(3.3);
    f.print.legalPaperForPressureSeal = false;
    f.print.commonItems = commonPrintItems();
    // Four filer lines, matching the defaults taken by CopyABlockItems({}).
    f.filerFiveLines = false;
    // The backup heads box 9, the filer's box and the state after the history, as the window
    // lists them.
    f.files = TReturnFiles{
        .backupPlaces = {
            {.after = QStringLiteral("UpdateUser"),
             .fields = {QStringLiteral("Box9"), QStringLiteral("BlankBox"),
                        QStringLiteral("State1"), QStringLiteral("State1IncomeTax")}}}};
    f.raw = rawLayout();
    // The filer's-use box, whose field has help 3080, shows an F1 prompt in its caption while it
    // has focus. The read-only 10b box is the one given the hint colour.
    f.traits = TFormTraits{
        .focusCaptions = {{.control = "edBlankBox",
                           .box = "pnForFilerUse",
                           .focusedCaption = "For filer's use (F1 for Help)"}},
        .shortcutsRemoved = {"muMainToolsVerify"},
        .hintColourBoxes = {"pnState1ID"},
    };
    return f;
}

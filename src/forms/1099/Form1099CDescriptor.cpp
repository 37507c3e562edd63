/*
 * Assembles the TFormFacts that describe Form 1099-C: the fields of boxes 1 to 7 with their IRS
 * amount codes, tokens, Copy A positions and screen boxes, plus the shared screen boxes, the
 * shared Copy A items and the raw laser and dot-matrix layouts. Form1099CFacts fills the facts top
 * to bottom and calls commonBoxes, commonPrintItems and rawLayout from the anonymous namespace.
 * Each of those builds and returns a new value, so there is no shared state and no required call
 * order. The verify steps end with Form1099CVerify, which checks the description lines.
 */
#include "core/StringTable.h"
#include "forms/1099/Form1099CRules.h"
#include "forms/ReturnTypes.h"

namespace {

// The creditor's and debtor's boxes as Form 1099-C places them: the debtor's block under the
// creditor's, boxes 1 to 3 beside the creditor's block, the debt's description, the debtor's
// liability and the bankruptcy mark beside the debtor's.
std::vector<TFormBox> commonBoxes()
{
    // Tab orders 6 to 18 cover the debtor's block, the own boxes take 20 to 27, and the creditor's
    // boxes 30 to 32, so in ascending tab order the debtor comes first, then boxes 1 to 7, then
    // the creditor.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "DEBTOR'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "DEBTOR'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 284, 39}},
        {.box = "pnDP", .tabOrder = 17, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 30,
         .bounds = {1, 24, 377, 97},
         .caption = "CREDITOR'S name, street address, city, state, ZIP code, and telephone no.",
         .hint = "Click here to edit CREDITOR information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 31,
         .bounds = {1, 120, 150, 39},
         .caption = "CREDITOR'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 32,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1424"},
    });
    constexpr bool Rel = true;
    // Fills the strip right of the account row, from x 377 to 651 and y 306 to 345, with no
    // controls, tab order 27.
    TFormBox unused = Box(27, "pnUnused", "", {377, 306, 274, 39}, false, {});
    unused.patternFilled = true;
    // Box 4 spans x 377 to 651 and y 120 to 214 and holds the three description controls; the
    // description fields in Form1099CFacts have no onScreen, so their controls exist only here.
    boxes.insert(boxes.end(), {Box(23, "pnBox4", "4 Debt description", {377, 120, 274, 94}, Rel,
                                   {TextControl("edDescription1", "Description1", true),
                                    TextControl("edDescription2", "Description2", true),
                                    TextControl("edDescription3", "Description3", true)},
                                   "4"),
                               unused});
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-C's own fields: three forms a sheet,
// four filer lines.
std::vector<TPrintItem> commonPrintItems()
{
    // Empty options keep the block's default lines and columns; 1099-CAP overrides them to lower
    // its TINs.
    std::vector<TPrintItem> items = CopyABlockItems({});
    items.push_back(PrintField(TPrintItem::Kind::Text, 7, 19.8f, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Shortens RawField calls, defaulting the picture to nullptr and the index to 0.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    constexpr const char* Date = "MM/dd/yyyy";
    TRawPrintLayout r;
    // Own items are grouped by the shared item they follow, at fractional laser rows; Liable goes
    // through MarkEitherOf with a second column (59 here, 63 on dot-matrix, 62.5 on paper), unlike
    // Bankrupt's single CheckX.
    r.laser = LaserBlockItems({
        .fedRow = 11.8f,
        .accountRow = 18.8f,
        .afterFiler =
            {
                f(K::Date, 3.8f, 39, "Canceled", Date),
                f(K::Amount, 5.6f, 38, "Amount"),
            },
        .afterPhone =
            {
                f(K::Amount, 7.8f, 38, "Interest"),
            },
        .afterTins =
            {
                f(K::Text, 10.8f, 40, "Description1"),
                f(K::Text, 11.8f, 40, "Description2"),
                f(K::Text, 12.8f, 40, "Description3"),
            },
        .afterFed =
            {
                RawValue(16.8f, 52.5f, MarkEitherOf("Liable", 59)),
            },
        .afterAccount =
            {
                f(K::CheckX, 18.9f, 43, "Bankrupt"),
                f(K::Amount, 18.9f, 52, "FairMarket"),
            },
    });
    r.laser1096Federal = false;
    // Laser and dot-matrix keep separate 1096 type columns, 41 here and 45 below.
    r.laser1096TypeColumn = 41;
    // Dot lines are the integer part of the laser rows (5.6 becomes 5, 18.9 becomes 18), and most
    // columns sit three to the right of the laser ones (Amount 38 becomes 41).
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Date, 3, 42, "Canceled", Date),
                f(K::Amount, 5, 41, "Amount"),
                f(K::Amount, 7, 41, "Interest"),
                f(K::Text, 10, 41, "Description1"),
                f(K::Text, 11, 41, "Description2"),
                f(K::Text, 12, 41, "Description3"),
                RawValue(16, 56, MarkEitherOf("Liable", 63)),
                f(K::CheckX, 18, 46, "Bankrupt"),
                f(K::Amount, 18, 55, "FairMarket"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 45;
    // These are the form's two check fields and its one date field.
    r.alignmentFlags = {QStringLiteral("Bankrupt"), QStringLiteral("Liable")};
    r.alignmentDates = {QStringLiteral("Canceled")};
    return r;
}

} // namespace

// 1099-C, cancellation of debt: every own field with its box, its IRS amount code, its role on
// Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099CFacts()
{
    TFormFacts f;
    f.formType = ftC;
    f.formName = "1099-C";
    f.returnTypeCode = "5";
    f.recordNounId = 540; // debtor
    f.menu.nameOrder = {
        .name = "muMainOrderByDebtorName", .caption = "Debtor Name", .index = "IX_NAME1"};
    f.windowClass = "TqyC";
    f.form1096Row = 1;
    f.form1096Column = 44.9;
    // The explicit 660 by 359 size holds every box: the rightmost edge is 377 + 274 = 651 and the
    // lowest is 306 + 39 = 345.
    f.screen = SmallFormScreen({660, 359});
    f.screen.payerMemoLongPoints = 9;
    f.screen.openControl = QStringLiteral("coTINType");
    // Amount alone is the amount total; Interest and FairMarket are summed. Canceled rolls forward
    // as the first day and the description lines as empty. Liable sets both a token and an inverse
    // token, so either state of the check yields one. Description3 and Liable are exported after
    // the history, matching backupLast below. The screen tab orders of boxes 1 to 7 run 20 to 26,
    // with box 4's 23 coming from commonBoxes.
    f.fields = {
        DateField("Canceled")
            .yearly()
            .rolledForwardAs(TFixedValue::FirstDay)
            .dated(RequiredDateThroughNextYear())
            .requiredBeforeTin(LoadStr(1051))
            .inBox("1")
            .tokenAs("~1")
            .printAt(43, 4.8f)
            .onScreen(20, "pnBox1", "1 Date canceled", {377, 24, 130, 33}, "edCanceled", false),
        CheckField("Bankrupt")
            .yearly()
            .inBox("6")
            .tokenAs("~6")
            .printAt(46.6f, 19.9f)
            .onScreen(25, "pnBox6", "6 Check for bankruptcy", {377, 268, 130, 39}, "chBankrupt"),
        AmountField("Amount")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 6.6f)
            .onScreen(21, "pnBox2", "2 Amount of debt canceled", {377, 56, 130, 33}, "edAmount"),
        AmountField("Interest")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3")
            .printAt(42, 8.8f)
            .onScreen(22, "pnBox3", "3 Interest if included in box 2", {377, 88, 130, 33},
                      "edInterest"),
        AmountField("FairMarket")
            .yearly()
            .inBox("7")
            .irs('7')
            .summed()
            .tokenAs("~7")
            .printAt(56, 19.9f)
            .onScreen(26, "pnBox7", "7 Fair market value", {506, 268, 145, 39}, "edFairMarket"),
        // Box 4's three lines share one box, with the common ones.
        TextField("Description1")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .inBox("4")
            .tokenAs("~4.1")
            .printAt(43, 11.3f),
        TextField("Description2")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .inBox("4")
            .tokenAs("~4.2")
            .printAt(43, 12.3f),
        TextField("Description3")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .exportedAfterHistory()
            .inBox("4")
            .tokenAs("~4.3")
            .printAt(43, 13.3f),
        CheckField("Liable")
            .yearly()
            .exportedAfterHistory()
            .mailedAt(6)
            .inBox("5")
            .tokenAs("~5Y")
            .inverseTokenAs("~5N")
            .printAt(56.3f, 17.85f)
            .paperPrints(MarkEitherOf("", 62.5f))
            .onScreen(24, "pnBox5", "5 Was borrower personally liable for repayment of the debt?",
                      {377, 213, 274, 56}, "chLiable")
            .checkCaptioned("If yes, check this box . . . "),
    };
    f.commonBoxes = commonBoxes();
    // State is required only for domestic records; Name1 and Street are always required.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Own runs last and calls Form1099CVerify: a row with only Description3 filled fails it,
    // because only the first two lines count, giving "ID # 12: A description should be supplied"
    // for counter 12.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Dates,
                      TVerifyStep::Own};
    f.verify.own = &Form1099CVerify;
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    // Passes 3.3, while 1099-CAP takes the default.
    f.print.placeThreeAPage(3.3);
    f.print.commonItems = commonPrintItems();
    // Agrees with the four filer lines of the Copy A items.
    f.filerFiveLines = false;
    // Its backup keeps the columns where the form's earlier backups had them: the third
    // description line and the liability mark after the history, before the TIN matching.
    f.files =
        TReturnFiles{.backupLast = {QStringLiteral("Description3"), QStringLiteral("Liable"),
                                    QStringLiteral("BulkTinResult"), QStringLiteral("BulkTinId")}};
    f.raw = rawLayout();
    return f;
}

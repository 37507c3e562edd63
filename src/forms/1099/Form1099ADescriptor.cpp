/*
 * Assembles the TFormFacts of Form 1099-A: the own fields with their boxes, codes, tokens and
 * places, the common boxes plus box 3, box 6 and an unused box, the Copy A items and the raw
 * printer layout. Form1099AFacts gathers what the helpers in the unnamed namespace return.
 * Form1099AVerify is hooked in as verify's own step and asks for a description.
 */
#include "core/StringTable.h"
#include "forms/1099/Form1099ARules.h"
#include "forms/ReturnTypes.h"

namespace {

// The lender's and borrower's boxes as Form 1099-A places them: the payer box of 1099-G's
// height, the borrower's block under it; box 3 is the form's unused box.
std::vector<TFormBox> commonBoxes()
{
    // Recipient boxes take tab orders 6 to 18 and the lender's boxes 30 to 32. The own fields and
    // the added boxes fill 20 to 27 between them, and no box here takes 22.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "BORROWER'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "BORROWER'S name"},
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
         .caption = "LENDER'S name, street address, city, state, ZIP code, and telephone no.",
         .hint = "Click here to edit LENDER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 31,
         .bounds = {1, 120, 150, 39},
         .caption = "LENDER'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 32,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-0877"},
    });
    // Rel names the true passed to Box for box 6, where box 3 and the unused box pass false.
    constexpr bool Rel = true;
    TFormBox box3 = Box(23, "pnBox3", "3", {377, 120, 130, 39}, false, {}, "3");
    box3.patternFilled = true;
    // Spans the right column at the bottom, from 377 to 640 (377 + 263), the same right edge as
    // boxes 5 and 6 above it.
    TFormBox unused = Box(27, "pnUnused", "", {377, 306, 263, 39}, false, {});
    unused.patternFilled = true;
    // The description lines get their screen controls only from this box, because the Description1
    // and Description2 field rows set no screen box of their own.
    boxes.insert(boxes.end(),
                 {box3,
                  Box(26, "pnBox6", "6 Description of property", {377, 213, 263, 94}, Rel,
                      {TextControl("edDescription1", "Description1", true),
                       TextControl("edDescription2", "Description2", true)},
                      "6"),
                  unused});
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-A's own fields: three forms a sheet,
// four filer lines.
std::vector<TPrintItem> commonPrintItems()
{
    // Copy A's recipient TIN goes at column 26; no other block setting is given here.
    std::vector<TPrintItem> items = CopyABlockItems({.recipientTinColumn = 26});
    items.push_back(PrintField(TPrintItem::Kind::Text, 7.5f, 19.8f, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    // Wide is the same picture 1098-T uses for Copy A. In this layout only the laser Balance and
    // FairMarket take it, and the dot-matrix amounts pass no picture.
    constexpr const char* Wide = "0000000000.00;(00000000.00)";
    constexpr const char* Date = "MM/dd/yyyy";
    TRawPrintLayout r;
    // Box 5 prints through MarkEitherOf at columns 56.5 and 60.5 rather than as a single check
    // mark, and the dot-matrix layout does the same at 60 and 64.
    r.laser = LaserBlockItems({
        .correctedColumn = 29.5f,
        .afterTins =
            {
                f(K::Date, 9.7f, 39.5f, "Acquired", Date),
                f(K::Amount, 9.7f, 52, "Balance", Wide),
            },
        .afterFed =
            {
                f(K::Amount, 12.7f, 52, "FairMarket", Wide),
                RawValue(14.95f, 56.5f, MarkEitherOf("Responsible", 60.5f)),
                f(K::Text, 16.9f, 40, "Description1"),
                f(K::Text, 17.9f, 40, "Description2"),
            },
    });
    // Form 1096 carries no amount of 1099-A, neither the tax withheld nor the total.
    r.laser1096Federal = false;
    r.laser1096Total = false;
    // Only the type mark reaches Form 1096: column 30.5 on the laser, 34 on the dot-matrix
    // printer.
    r.laser1096TypeColumn = 30.5f;
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Date, 9, 42, "Acquired", Date),
                f(K::Amount, 9, 55, "Balance"),
                f(K::Amount, 12, 55, "FairMarket"),
                RawValue(14, 60, MarkEitherOf("Responsible", 64)),
                f(K::Text, 16, 41, "Description1"),
                f(K::Text, 17, 41, "Description2"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096Total = false;
    r.dot1096TypeColumn = 34;
    // The alignment settings list the form's one mark and its one date.
    r.alignmentFlags = {QStringLiteral("Responsible")};
    r.alignmentDates = {QStringLiteral("Acquired")};
    return r;
}

} // namespace

// 1099-A, acquisition or abandonment of secured property: every own field with its box, its IRS
// amount code, its token, its place on Copy A and its screen box. No amount goes to Form 1096.
TFormFacts Form1099AFacts()
{
    TFormFacts f;
    f.formType = ftA;
    f.formName = "1099-A";
    f.returnTypeCode = "4";
    f.recordNounId = 523; // borrower
    f.menu.nameOrder = {
        .name = "muMainOrderByBorrowerName", .caption = "Borrower Name", .index = "IX_NAME1"};
    f.windowClass = "TqyA";
    f.form1096Row = 1;
    f.form1096Column = 34.1;
    f.screen = SmallFormScreen();
    // The default small screen, with an account locator 20 wide.
    f.screen.locateAccountWidth = 20;
    // The same picture as rawLayout's Wide, used for both the token and Copy A of boxes 2 and 4.
    constexpr const char* Wide = "0000000000.00;(00000000.00)";
    // Box 1 rolls forward as a fixed first day and is required before the TIN, with the
    // LoadStr(1040) text as its message. Box 5 has ~5T as its token and ~5F as its inverse token,
    // and prints on paper through MarkEitherOf at column 64. Boxes 2 and 4 are summed but not
    // marked amountTotal() as 1098-T's amounts are. Both description lines roll forward empty, so
    // a rolled return fails Form1099AVerify until a description is typed.
    f.fields = {
        DateField("Acquired")
            .yearly()
            .rolledForwardAs(TFixedValue::FirstDay)
            .dated(RequiredDateThroughNextYear())
            .requiredBeforeTin(LoadStr(1040))
            .importedOnEveryLine()
            .inBox("1")
            .tokenAs("~1")
            .printAt(43.5f, 10.8f)
            .onScreen(20, "pnBox1", "1 Date of lender's acquisition", {377, 24, 130, 49},
                      "edAcquired", false)
            .labelled({"or knowledge of abandonment"}),
        CheckField("Responsible")
            .yearly()
            .importedOnEveryLine()
            .inBox("5")
            .tokenAs("~5T")
            .inverseTokenAs("~5F")
            .printAt(60, 15.95f)
            .paperPrints(MarkEitherOf("", 64))
            .onScreen(25, "pnBox5", "5 Was borrower personally liable for repayment of the debt?",
                      {377, 158, 263, 56}, "chResponsible")
            .checkCaptioned("Yes (if no, do not check)"),
        AmountField("Balance")
            .yearly()
            .inBox("2")
            .irs('2')
            .summed()
            .tokenAs("~2", Wide)
            .printAt(56, 10.8f, Wide)
            // The box's two lines carry the form's caption whole.
            .onScreen(21, "pnBox2", "2 Balance of principal", {377, 72, 130, 49}, "edBalance")
            .labelled({"outstanding"}),
        AmountField("FairMarket")
            .yearly()
            .inBox("4")
            .irs('4')
            .summed()
            .tokenAs("~4", Wide)
            .printAt(56, 13.8f, Wide)
            .onScreen(24, "pnBox4", "4 Fair market value ", {506, 120, 134, 39}, "edFairMarket")
            .labelled({"of property"}),
        // Box 6's two lines share one box, with the common ones.
        TextField("Description1")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .importedOnEveryLine()
            .inBox("6")
            .tokenAs("~6.1")
            .printAt(43, 18),
        TextField("Description2")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .importedOnEveryLine()
            .inBox("6")
            .tokenAs("~6.2")
            .printAt(43, 19),
    };
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Dates are checked before Form1099AVerify's description finding.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Dates,
                      TVerifyStep::Own};
    f.verify.own = &Form1099AVerify;
    // Fresh year is off by default for this form, as it is for 1099-B.
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.placeThreeAPage();
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

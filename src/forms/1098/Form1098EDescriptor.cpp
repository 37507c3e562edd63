#include "forms/ReturnTypes.h"

#include <algorithm>

namespace {

// The boxes of the common return record as Form 1098-E places them: the lender's box and the
// borrower's block on the left, the interest and its origination-fee mark on the right. The
// form has no CFSP box.
std::vector<TFormBox> commonBoxes()
{
    return CommonBoxes({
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
         .tabOrder = 21,
         .bounds = {1, 24, 377, 97},
         .caption = "RECIPIENT'S/LENDER'S name, address, city, state, ZIP code, and telephone "
                    "number",
         .hint = "Click here to edit LENDER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 22,
         .bounds = {1, 120, 150, 39},
         .caption = "RECIPIENT'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 23,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1576"},
    });
}

// The items of the preprinted Copy A that are not 1098-E's own fields: four filer lines, the
// CORRECTED mark only (the form has no VOID box on the paper the lender files) and the account.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({.voidMark = false, .recipientTinColumn = 26});
    items.push_back(PrintField(P::Text, 7.5f, 19.8f, "Account"));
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
    TRawPrintLayout r;
    r.laserPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.laser = LaserBlockItems({
        .recipientTinColumn = 22,
        .afterTins =
            {
                f(K::Amount, 9.8f, 38, "Box1"),
            },
        .afterAccount =
            {
                f(K::CheckX, 19, 62, "Box2"),
            },
    });
    r.laser1096Federal = false;
    r.laser1096TypeColumn = 20;
    r.dotPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.dot = DotBlockItems({
        .recipientTinColumn = 25,
        .own =
            {
                f(K::Amount, 9, 41, "Box1"),
                f(K::CheckX, 18, 65, "Box2"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 24;
    r.alignmentFlags = {QStringLiteral("Box2")};
    return r;
}

} // namespace

// 1098-E, student loan interest statement: the interest the lender received in box 1 and the
// mark of box 2 for a loan made before September 1, 2004 whose interest leaves out the
// origination fees.
TFormFacts Form1098EFacts()
{
    TFormFacts f;
    f.formType = ft1098E;
    f.formName = "1098-E";
    f.returnTypeCode = "2";
    f.recordNounId = 523; // borrower
    f.windowClass = "TqyT98E";
    f.form1096Row = 1;
    f.form1096Column = 23.6;
    f.screen = SmallFormScreen();
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 10.8f)
            .onScreen(19, "pnBox1", "1 Student loan interest received by lender",
                      {377, 120, 263, 94}, "edBox1"),
        CheckField("Box2")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("2")
            .tokenAs("~2")
            .printAt(65.7f, 20.2f)
            .onScreen(20, "pnBox2", "2 Check if box 1 does NOT include loan origination",
                      {377, 213, 263, 94}, "chBox2")
            .labelled({"fees and/or capitalized interest, and the loan was",
                       "made before September 1, 2004 .  .  .  .  .  .  .  ."}),
    };
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives};
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.placeThreeAPage();
    f.print.amountPicture = QStringLiteral("0000000000.00;(00000000.00)");
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    f.menu.nameOrder = {
        .name = "muMainOrderByBorrowerName", .caption = "Borrower Name", .index = "IX_NAME1"};
    f.screen.locateNameWidth = 19;
    f.screen.locateAccountWidth = 20;
    f.repeatsTinType = false;
    return f;
}

#include "forms/1099/Form1099SRules.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-S form places them: the transferor's
// block, the filer's, and the account or escrow number beside the delivery point.
std::vector<TFormBox> commonBoxes()
{
    constexpr bool Rel = true;

    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "TRANSFEROR'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "TRANSFEROR'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber",
         .tabOrder = 16,
         .bounds = {1, 306, 284, 39},
         .caption = "Account or escrow number"},
        {.box = "pnDP", .tabOrder = 17, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 29,
         .bounds = {1, 24, 377, 97},
         .caption = "FILER'S name, street address, city, state, ZIP code, and telephone number",
         .hint = "Click here to edit FILER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 30,
         .bounds = {1, 120, 150, 39},
         .caption = "FILER'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 31,
         .bounds = {506, 24, 134, 97},
         .caption = "OMB No. 1545-0997"},
    });
    boxes.insert(boxes.end(),
                 {
                     Box(21, "pnDescription",
                         "3 Address or legal description (include city, state, and ZIP)",
                         {377, 120, 263, 94}, Rel,
                         {TextControl("edDescription1", "Description1", true),
                          TextControl("edDescription2", "Description2", true),
                          TextControl("edDescription3", "Description3", true),
                          TextControl("edDescription4", "Description4", true)},
                         "3"),
                 });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-S's own fields: three forms a sheet,
// four filer lines, the federal copy's lines a twentieth of a line higher than 1099-OID's.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems(
        {.tinLine = 10.75f, .fedNameLine = 12.75f, .fedStreetLine = 15.75f, .fedCityLine = 17.75f});
    items.insert(items.end(), {
                                  PrintField(P::Text, 7, 19.75f, "Account"),
                              });
    return items;
}

const char* const ClosingPicture = "MM/dd/yyyy";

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
        .tinRow = 9.8f,
        .fedRow = 11.8f,
        .accountRow = 18.8f,
        .afterFiler =
            {
                f(K::Date, 4.5f, 40, "Closing", ClosingPicture),
                f(K::Amount, 7.8f, 38, "Gross"),
            },
        .afterTins =
            {
                f(K::Text, 11, 39, "Description1"),
                f(K::Text, 12, 39, "Description2"),
                f(K::Text, 13, 39, "Description3"),
                f(K::Text, 14, 39, "Description4"),
            },
        .afterFed =
            {
                f(K::CheckX, 16.8f, 62.75f, "Receive"),
            },
        .afterAccount =
            {
                f(K::Amount, 18.8f, 38, "Tax"),
            },
    });
    r.laser1096Federal = false;
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 31;
    r.dotPicture = QStringLiteral("000000000.00;(0000000.00)");
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Date, 4, 42, "Closing", ClosingPicture),
                f(K::Amount, 7, 41, "Gross"),
                f(K::Text, 10, 41, "Description1"),
                f(K::Text, 11, 41, "Description2"),
                f(K::Text, 12, 41, "Description3"),
                f(K::Text, 13, 41, "Description4"),
                f(K::CheckX, 16, 66, "Receive"),
                f(K::Amount, 18, 41, "Tax"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 34;
    r.alignmentFlags = {QStringLiteral("Receive")};
    return r;
}

} // namespace

// 1099-S, proceeds from real estate transactions: every own field with its box, its IRS amount
// code, its role in the totals and on Form 1096, its token, its place on Copy A and its screen
// box.
TFormFacts Form1099SFacts()
{
    TFormFacts f;
    f.formType = ftS;
    f.formName = "1099-S";
    f.returnTypeCode = "S";
    f.recordNounId = 524; // transferor
    f.menu.nameOrder = {
        .name = "muMainOrderByTransferorName", .caption = "Transferor Name", .index = "IX_NAME1"};
    f.windowClass = "TqyS";
    f.form1096Row = 2;
    f.form1096Column = 34;
    f.screen = SmallFormScreen();
    f.screen.locateAccountWidth = 20;
    // The closing date is required, also of a correcting client and of a return that a file
    // brought in; a new return starts with the date of the last one saved. Imported lines and
    // records without a date stay without one, for the save, Verify and the file to refuse.
    TDateFacts closing;
    closing.latest = LastDayOfNextYear;
    closing.start = TDateFacts::Start::LastSaved;
    closing.import.latestChecked = true;
    closing.verifyText = QStringLiteral("Date is required");
    // Form 1096 box 5 takes the gross proceeds; 1099-S has no federal tax withheld.
    f.fields = {
        DateField("Closing")
            .yearly()
            .dated(closing)
            .requiredBeforeTin(QStringLiteral("Date of closing required"))
            .rolledForwardAs(TFixedValue::FirstDay)
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("1")
            .tokenAs("~1", ClosingPicture)
            .printAt(43, 5.25f, ClosingPicture)
            .onScreen(19, "pnClosing", "1 Date of closing", {377, 24, 130, 49}, "edClosing", false),
        AmountField("Gross")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.25f)
            .onScreen(20, "pnGross", "2 Gross proceeds", {377, 72, 130, 49}, "edGross"),
        // Box 3 holds the four description lines in one box of the window (its common boxes).
        TextField("Description1")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("3")
            .tokenAs("~3.1")
            .printAt(43, 11.5f),
        TextField("Description2")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("3")
            .tokenAs("~3.2")
            .printAt(43, 12.5f),
        TextField("Description3")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .inBox("3")
            .tokenAs("~3.3")
            .printAt(43, 13.5f),
        TextField("Description4")
            .yearly()
            .rolledForwardAs(TFixedValue::Empty)
            .inBox("3")
            .tokenAs("~3.4")
            .printAt(43, 14.5f),
        CheckField("Receive")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("4")
            .tokenAs("~4")
            .printAt(66.4f, 17.75f)
            .onScreen(22, "pnBox4", "4 Check here if transferor received or will receive",
                      {377, 213, 263, 56}, "chReceive")
            .labelled({"property or services as part of the consideration. . ."}),
        AmountField("Tax")
            .yearly()
            .inBox("5")
            .irs('5')
            .summed()
            .tokenAs("~5")
            .printAt(42, 19.75f)
            .onScreen(23, "pnTax", "5 Buyer's part of real estate tax", {377, 268, 263, 77},
                      "edTax"),
    };
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Dates,
                      TVerifyStep::Own};
    f.verify.own = &Form1099SVerify;
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.placeThreeAPage();
    f.print.amountPicture = QStringLiteral("0000000000.00;(00000000.00)");
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    // The totals' record starts with the carried closing date, which is no total.
    f.traits = TFormTraits{.hiddenDuringTotals = {QStringLiteral("edClosing")}};
    return f;
}

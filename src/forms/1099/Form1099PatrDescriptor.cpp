/*
 * Describes 1099-PATR for the rest of the program as one TFormFacts value that Form1099PatrFacts
 * builds afresh on each call. Three helpers in the anonymous namespace feed it: commonBoxes lays
 * out the shared record's boxes and box 10 in the window, commonPrintItems places the shared items
 * on preprinted Copy A, and rawLayout gives the laser and dot-matrix positions. The fields list
 * ties each own field to its box, IRS code, role in the totals, token, Copy A spot and screen box.
 * Box 10's two fields have no onScreen call, so their window controls come only from commonBoxes.
 */
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-PATR form places them, its two shaded
// boxes without data and box 10 with its amount and its type of credit.
std::vector<TFormBox> commonBoxes()
{
    // Names for the bool passed to Box so that the calls below read plainly: the shaded boxes get
    // Fixed and box 10 gets Rel.
    constexpr bool Rel = true;
    constexpr bool Fixed = false;

    // Box 10's controls are built here by hand because both of them share a single window box.
    // TextControl makes a text control, so its kind is switched to Amount afterwards.
    TBoxControl box10 = TextControl("edBox10", "Box10");
    box10.kind = TBoxKind::Amount;
    // The two controls sit side by side across the 263-wide box: the amount spans 3 to 123 and the
    // type spans 128 to 258.
    box10.bounds = {3, 16, 120, 20};
    TBoxControl box10Type = TextControl("edBox10Type", "Box10Type", true);
    box10Type.bounds = {128, 16, 130, 20};
    // The help id pairs with the "F1 for Help" caption that focusLabels puts over this edit.
    box10Type.help = 653;
    // Tab orders 6 to 19 and 31 to 33 go to the shared boxes. That leaves 20 for the second TIN
    // notice, 21 to 29 for boxes 1 to 9, and 30 for box 10.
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
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 163, 39}},
        {.box = "pnCFSP", .tabOrder = 17, .bounds = {163, 306, 44, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {206, 306, 40, 39}},
        {.box = "pnDP", .tabOrder = 19, .bounds = {245, 306, 55, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 31,
         .bounds = {1, 24, 377, 97},
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 32, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 33,
         .bounds = {506, 24, 134, 97},
         .caption = "OMB No. 1545-0118"},
    });
    // These go after the shared boxes. Tab orders 34 and 35 put the shaded boxes last, and box
    // 10's 30 falls between box 9 (29) and the payer box (31).
    boxes.insert(boxes.end(), {
                                  // The paper form shades these; they hold nothing.
                                  Box(34, "pnShaded1", "", {506, 120, 134, 39}, Fixed, {}),
                                  Box(35, "pnShaded2", "", {377, 213, 130, 56}, Fixed, {}),
                                  Box(30, "pnBox10", "10 Other credits", {377, 306, 263, 39}, Rel,
                                      {box10, box10Type}, "10"),
                              });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-PATR's own fields: three forms a sheet,
// four filer lines, the TINs a twentieth of a line higher than 1099-OID's.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Only the members named here change. The rest keep the defaults that 1099-OID gets by passing
    // empty braces.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.8f,
                                                     .tinLine = 10.75f,
                                                     .recipientTinColumn = 26,
                                                     .fedNameLine = 12.75f,
                                                     .fedStreetLine = 15.75f,
                                                     .fedCityLine = 17.75f});
    items.insert(items.end(), {
                                  PrintField(P::Text, 7, 19.75f, "Account"),
                              });
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Forwards to RawField with defaults, so entries without a picture or index stay short.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    TRawPrintLayout r;
    // No tinRow is given, so it keeps its default. Each laser item sits one row above and four
    // columns left of its Copy A spot: Patronage prints at (42, 4.8) and lands at row 3.8, column
    // 38, and DomesticDeduction at (56, 13.8) lands at 12.8, 52.
    r.laser = LaserBlockItems({
        .fedRow = 11.8f,
        .accountRow = 18.8f,
        .afterFiler =
            {
                f(K::Amount, 3.8f, 38, "Patronage"),
                f(K::Amount, 5.8f, 38, "NonPatronage"),
                f(K::Amount, 7.8f, 38, "PerUnitRetain"),
            },
        .afterTins =
            {
                f(K::Amount, 9.8f, 38, "Federal"),
            },
        .afterFed =
            {
                f(K::Amount, 12.8f, 38, "Redemption"),
                f(K::Amount, 12.8f, 52, "DomesticDeduction"),
                f(K::Amount, 14.8f, 52, "InvestmentCredit"),
                f(K::Amount, 16.8f, 38, "WorkOpportunityCredit"),
                f(K::Amount, 16.8f, 52, "PatronAMTAdjustment"),
            },
        .afterAccount =
            {
                f(K::CheckX, 18.75f, 33, "SecondTINNotice"),
                f(K::Amount, 18.8f, 38, "Box10"),
                f(K::Text, 18.8f, 51, "Box10Type"),
            },
    });
    // Where the laser output marks this form's type on Form 1096.
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 15;
    // Dot lines are the laser rows with the fraction dropped: 3.8 becomes 3 and 18.75 becomes 18.
    // Amount columns move three to the right (38 to 41, 52 to 55), the check also moves three (33
    // to 36), and the credit type moves two (51 to 53).
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 3, 41, "Patronage"),
                f(K::Amount, 5, 41, "NonPatronage"),
                f(K::Amount, 7, 41, "PerUnitRetain"),
                f(K::Amount, 9, 41, "Federal"),
                f(K::Amount, 12, 41, "Redemption"),
                f(K::Amount, 12, 55, "DomesticDeduction"),
                f(K::Amount, 14, 55, "InvestmentCredit"),
                f(K::Amount, 16, 41, "WorkOpportunityCredit"),
                f(K::Amount, 16, 55, "PatronAMTAdjustment"),
                f(K::CheckX, 18, 36, "SecondTINNotice"),
                f(K::Amount, 18, 41, "Box10"),
                f(K::Text, 18, 53, "Box10Type"),
            },
    });
    // The dot-matrix counterpart of the laser Form 1096 type position.
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 19;
    r.alignmentFlags = {QStringLiteral("SecondTINNotice")};
    return r;
}

} // namespace

// 1099-PATR, taxable distributions received from cooperatives: every own field with its box,
// its IRS amount code, its role in the totals and on Form 1096, its token, its place on Copy A
// and its screen box.
TFormFacts Form1099PatrFacts()
{
    TFormFacts f;
    f.formType = ftPATR;
    f.formName = "1099-PATR";
    // The return type code differs from 1099-OID's "D".
    f.returnTypeCode = "7";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyPATR";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    // 1099-OID uses 13.2 in this place.
    f.form1096Column = 18.75;
    f.screen = SmallFormScreen();
    // Form 1096 box 5 takes boxes 1, 2, 3 and 5; box 4 is the federal tax withheld.
    f.fields = {
        SecondTinNoticeField(36.5f, 19.75f, 20, {299, 306, 79, 39}).notMailed(),
        AmountField("Patronage")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 4.8f)
            .onScreen(21, "pnPatronage", "1 Patronage dividends", {377, 24, 130, 33},
                      "edPatronage"),
        AmountField("NonPatronage")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 6.8f)
            .onScreen(22, "pnNonPatronage", "2 Nonpatronage distributions", {377, 56, 130, 33},
                      "edNonPatronage"),
        AmountField("PerUnitRetain")
            .yearly()
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3")
            .printAt(42, 8.8f)
            .onScreen(23, "pnPerUnitRetain", "3 Per-unit retain allocations", {377, 88, 130, 33},
                      "edPerUnitRetain"),
        FederalWithheldField(42, 10.8f, 24, {377, 120, 130, 39}),
        AmountField("Redemption")
            .yearly()
            .inBox("5")
            .irs('5')
            .amountTotal()
            .tokenAs("~5")
            .printAt(42, 13.8f)
            .onScreen(25, "pnRedemption", "5 Redemption of nonqualified", {377, 158, 130, 56},
                      "edRedemption")
            .labelled({"notices and retain allocation"}),
        AmountField("DomesticDeduction")
            .yearly()
            .inBox("6")
            .irs('6')
            .summed()
            .tokenAs("~6")
            .printAt(56, 13.8f)
            .onScreen(26, "pnDomestic", "6 Domestic production", {506, 158, 134, 56}, "edDomestic")
            .labelled({"activities deduction"}),
        AmountField("InvestmentCredit")
            .yearly()
            .inBox("7")
            .irs('7')
            .summed()
            .tokenAs("~7")
            .printAt(56, 15.8f)
            .onScreen(27, "pnInvestmentCredit", "7 Investment credit", {506, 213, 134, 56},
                      "edInvestmentCredit"),
        AmountField("WorkOpportunityCredit")
            .yearly()
            .inBox("8")
            .irs('8')
            .summed()
            .tokenAs("~8")
            .printAt(42, 17.8f)
            .onScreen(28, "pnWorkOpportunity", "8 Work opportunity credit", {377, 268, 130, 39},
                      "edWorkOpportunity"),
        AmountField("PatronAMTAdjustment")
            .yearly()
            .inBox("9")
            .irs('9')
            .summed()
            .tokenAs("~9")
            .printAt(56, 17.8f)
            .onScreen(29, "pnPatronAMTAdjustment", "9 Patron's AMT adjustment", {506, 268, 134, 39},
                      "edPatronAMTAdjustment"),
        // Box 10 holds its amount and its type of credit in one box of the window (its common
        // boxes).
        AmountField("Box10").yearly().inBox("10").irs('A').summed().tokenAs("~10A").printAt(42,
                                                                                            19.8f),
        TextField("Box10Type")
            .yearly()
            .importedOnEveryLine(true)
            .inBox("10")
            .tokenAs("~10B")
            .printAt(54, 19.8f),
    };
    // Supplies the window controls for Box10 and Box10Type, which their fields lack.
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.rollForward = TRollForward{};
    // Differs from the default import only by its menu caption.
    f.irsImport = TIrsImport{.menuCaption = "IRSTAX file..."};
    f.textImport = TTextImport{};
    // Called with no argument, so it uses the default spacing. 1099-OID passes 3.32 because its
    // Copy B instructions run longer.
    f.print.placeThreeAPage();
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    // Box10Type is text and is not summed, so the totals show this caption in its place beside the
    // summed Box10 amount.
    f.totalsTexts = {{"Box10Type", "= TOTAL CREDITS"}};
    // The type of credit has a caption of its own over its edit, which a click focuses.
    f.traits.focusLabels = {{.box = QStringLiteral("pnBox10"),
                             .name = QStringLiteral("lbBox10Type"),
                             .text = QStringLiteral("Type of credit (F1 for Help)"),
                             .bounds = {128, 1, 133, 14},
                             .control = QStringLiteral("edBox10Type")}};
    // The value is returned whole, and callers get their own copy of every list built above.
    return f;
}

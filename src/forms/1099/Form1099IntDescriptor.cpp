/*
 * Builds the 1099-INT descriptor. Form1099IntFacts fills one TFormFacts with the form's identity,
 * screen geometry, own fields, required fields, imports, printing, backup placement and traits,
 * and calls the three anonymous helpers once each for the common screen boxes, the common Copy A
 * items and the raw-printer layout. The payer's routing number is not an own field: it comes from
 * the client and reaches the screen box, the ~RTN token, Copy A, both raw printers and the
 * print-and-mail column through entries that all name the field "RTN".
 */
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-INT form places them: the recipient's
// block is lower than on 1099-MISC, the CFSP list stands before the Foreign box, and the payer
// block leaves room for the payer's routing number beside it.
std::vector<TFormBox> commonBoxes()
{
    // Names the bool argument of Box by the value it passes; only the RTN box uses it.
    constexpr bool Fixed = false;

    // Tab orders 0 to 13 come before the own fields (14 to 24), and the payer boxes take 26 to 28
    // after them, so the payer block is reached last although it stands at the top.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 0, .bounds = {144, 126, 61, 39}},
        {.box = "pnRecipientId", .tabOrder = 1, .bounds = {234, 126, 144, 39}},
        {.box = "pnRecipientName", .tabOrder = 2, .bounds = {1, 164, 338, 56}},
        {.box = "pnNameControl", .tabOrder = 3, .bounds = {338, 164, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 4, .bounds = {1, 219, 338, 56}},
        {.box = "pnApartment", .tabOrder = 5, .bounds = {338, 219, 40, 56}},
        {.box = "pnCity", .tabOrder = 6, .bounds = {1, 274, 241, 39}},
        {.box = "pnState", .tabOrder = 7, .bounds = {241, 274, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 8, .bounds = {284, 274, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 9, .bounds = {338, 274, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 10, .bounds = {1, 312, 198, 39}},
        {.box = "pnCFSP", .tabOrder = 11, .bounds = {198, 312, 44, 39}},
        {.box = "pnForeign", .tabOrder = 12, .bounds = {241, 312, 44, 39}},
        {.box = "pnDP", .tabOrder = 13, .bounds = {284, 312, 55, 39}},
        {.box = "pnPayerInformation", .tabOrder = 26, .bounds = {1, 24, 377, 103}},
        {.box = "pnPayerFederalId", .tabOrder = 27, .bounds = {1, 126, 144, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 28,
         .bounds = {506, 24, 103, 103},
         .caption = "OMB No. 1545-0112"},
    });
    // The RTN box is appended with tab order 25, between the CUSIP box (24) and the payer
    // information (26). Its control list is empty; the control that shows the value is the one
    // named in the client field trait at the end of Form1099IntFacts.
    boxes.insert(
        boxes.end(),
        {
            // The payer's routing number comes from the client; the window puts its label here.
            Box(25, "pnRTN", "Payer's RTN (optional)", {377, 24, 130, 35}, Fixed, {}),
        });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-INT's own fields: a form of three to a
// sheet, with four payer lines.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Every placement of the common block keeps its default; this form's extras are appended after
    // it.
    std::vector<TPrintItem> items = CopyABlockItems({});
    // ForeignCountry has no printAt among the own fields, so this right-aligned item is its only
    // place on Copy A; the index 12 is the same one the raw layouts give it.
    items.insert(items.end(), {
                                  PrintField(P::Text, 7.5f, 19.8f, "Account"),
                                  PrintField(P::ClientText, 41.5f, 4.8f, "RTN"),
                                  TPrintItem{.kind = P::TextRight,
                                             .column = 55.5f,
                                             .line = 15.8f,
                                             .field = QStringLiteral("ForeignCountry"),
                                             .index = 12},
                              });
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // f wraps RawField so that items with no picture or index can leave them out.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    // Unlike the 1099-LTC layout, this one lists only the form's own items and leaves the common
    // lines to LaserBlockItems and DotBlockItems.
    TRawPrintLayout r;
    // Each own list is named for the common item it follows. ForeignCountry appears twice:
    // right-aligned at row 14.9 when printed without an overlay, left-aligned at 14.8 with one.
    r.laser = LaserBlockItems({
        .fedRow = 11.8f,
        .accountRow = 18.8f,
        .afterFiler =
            {
                f(K::ClientText, 3.8f, 38, "RTN"),
                f(K::Amount, 5.8f, 38, "InterestIncome"),
            },
        .afterPhone =
            {
                f(K::Amount, 7.8f, 38, "Early"),
            },
        .afterTins =
            {
                f(K::Amount, 9.8f, 38, "InterestOnBonds"),
            },
        .afterFed =
            {
                f(K::Amount, 12.8f, 38, "Federal"),
                f(K::Amount, 12.8f, 52, "Investment"),
                f(K::Amount, 14.8f, 38, "ForeignTax"),
                f(K::TextRight, 14.9f, 53, "ForeignCountry", nullptr, 12).withoutOverlay(),
                f(K::Text, 14.8f, 53, "ForeignCountry").withOverlay(),
                f(K::Amount, 16.8f, 38, "TaxExempt"),
                f(K::Amount, 16.8f, 52, "PrivateActivity"),
            },
        .afterAccount =
            {
                f(K::CheckX, 18.8f, 32.5f, "SecondTINNotice"),
                f(K::Text, 18.8f, 38, "CUSIP"),
            },
    });
    // The column of this form's type on the raw-printed 1096: 67 on laser, 71 on dot matrix.
    r.laser1096TypeColumn = 67;
    // The dot-matrix items mirror the laser ones. Each line is the whole part of the laser row
    // (12.8 becomes 12), and most columns move three to the right (38 to 41, 52 to 55).
    r.dot = DotBlockItems({
        .own =
            {
                f(K::ClientText, 3, 41, "RTN"),
                f(K::Amount, 5, 41, "InterestIncome"),
                f(K::Amount, 7, 41, "Early"),
                f(K::Amount, 9, 41, "InterestOnBonds"),
                f(K::Amount, 12, 41, "Federal"),
                f(K::Amount, 12, 55, "Investment"),
                f(K::Amount, 14, 41, "ForeignTax"),
                f(K::TextRight, 14, 55, "ForeignCountry", nullptr, 12),
                f(K::Amount, 16, 41, "TaxExempt"),
                f(K::Amount, 16, 55, "PrivateActivity"),
                f(K::CheckX, 18, 37, "SecondTINNotice"),
                f(K::Text, 18, 41, "CUSIP"),
            },
    });
    r.dot1096TypeColumn = 71;
    // SecondTINNotice is the only field listed among the layout's alignment flags.
    r.alignmentFlags = {QStringLiteral("SecondTINNotice")};
    return r;
}

} // namespace

// 1099-INT, interest income: every own field with its box, its IRS amount code, its role in
// the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099IntFacts()
{
    TFormFacts f;
    f.formType = ftINT;
    f.formName = "1099-INT";
    f.returnTypeCode = "6";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyINT";
    // Of the three forms in this document, only this one sets combinedFederalState.
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.form1096Column = 70.5;
    f.screen.clientSize = {654, 356};
    f.screen.containerSize = {648, 354};
    f.screen.modeIcon = {612, 91};
    f.screen.locator = {212, 137};
    // Each of the six values is six more than 1099-H's. The copy fills the first six slots of
    // screen.topStrip.
    const int topStrip[6] = {191, 253, 343, 434, 491, 552};
    std::copy(std::begin(topStrip), std::end(topStrip), f.screen.topStrip);
    f.screen.payerMemoLongPoints = 9;
    f.screen.payerBoxOpensClient = false;
    f.screen.shortPayerBox = true;
    // The own fields in tab order 14 to 24. InterestIncome, InterestOnBonds and TaxExempt count
    // with amountTotal(), while Early, Investment, ForeignTax and PrivateActivity use summed().
    // CUSIP is the only field here that is not yearly(); it is read from the IRS file only with
    // amounts in the year.
    f.fields = {
        SecondTinNoticeField(36.25f, 19.8f, 14, {338, 312, 40, 39}),
        AmountField("InterestIncome")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 6.8f)
            .onScreen(15, "pnInterestIncome", "1 Interest income", {377, 58, 130, 35},
                      "edInterestIncome"),
        AmountField("Early")
            .yearly()
            .inBox("2")
            .irs('2')
            .summed()
            .tokenAs("~2")
            .printAt(42, 8.8f)
            .onScreen(16, "pnEarlyWithdrawal", "2 Early withdrawal penalty ", {377, 92, 130, 35},
                      "edEarly"),
        AmountField("InterestOnBonds")
            .yearly()
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3")
            .printAt(42, 10.8f)
            .onScreen(17, "pnInterestOnBonds",
                      "3 Interest on U.S. Savings Bonds and Treas. obligations",
                      {377, 126, 268, 39}, "edInterestOnBonds"),
        FederalWithheldField(42, 13.75f, 18, {377, 164, 130, 56}),
        AmountField("Investment")
            .yearly()
            .inBox("5")
            .irs('5')
            .summed()
            .tokenAs("~5")
            .printAt(56, 13.75f)
            .onScreen(19, "pnInvestment", "5 Investment expenses", {506, 164, 139, 56},
                      "edInvestment"),
        AmountField("ForeignTax")
            .yearly()
            .inBox("6")
            .irs('6')
            .summed()
            .tokenAs("~6")
            .printAt(42, 15.8f)
            .onScreen(20, "pnForeignTaxPaid", "6 Foreign tax paid", {377, 219, 130, 56},
                      "edForeignTax"),
        // Printed right-aligned: a common item of the form.
        TextField("ForeignCountry")
            .yearly()
            .inBox("7")
            .tokenAs("~7")
            .onScreen(21, "pnForeignCountry", "7 Foreign country or US poss", {506, 219, 139, 56},
                      "edForeignCountry"),
        AmountField("TaxExempt")
            .yearly()
            .inBox("8")
            .irs('8')
            .amountTotal()
            .tokenAs("~8")
            .printAt(42, 17.8f)
            .onScreen(22, "pnTaxExempt", "8 Tax-exempt interest", {377, 274, 130, 39},
                      "edTaxExempt"),
        AmountField("PrivateActivity")
            .yearly()
            .inBox("9")
            .irs('9')
            .summed()
            .tokenAs("~9")
            .printAt(56, 17.8f)
            .onScreen(23, "pnPrivateActivity", "9 Private activity bond interest",
                      {506, 274, 139, 39}, "edPrivateActivity"),
        TextField("CUSIP")
            .exportedAfterHistory()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("10")
            .tokenAs("~10")
            .printAt(42, 19.8f)
            .onScreen(24, "pnCUSIP", "10 Tax-exempt bond CUSIP number", {377, 312, 268, 39},
                      "edCUSIP"),
    };
    // Every text field's first screen control is set to upper case, among them ForeignCountry and
    // CUSIP. front() needs each such field to have at least one control, which onScreen supplies.
    for (TFormField& field : f.fields)
        if (field.kind == TFormField::Kind::Text)
            field.screen.controls.front().upperCase = true;
    // The ~RTN token reads the client's RTN, not a field of the return; picture and other stay
    // empty.
    f.extraTokens = {{.token = QStringLiteral("~RTN"),
                      .kind = TFormToken::Kind::ClientText,
                      .field = QStringLiteral("RTN"),
                      .picture = QString(),
                      .other = QString()}};
    f.commonBoxes = commonBoxes();
    // Only State carries domesticOnly; Name1 and Street are required in every case.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Of the three forms here, only this IRS import has a menu caption of its own; the text import
    // and roll forward take their defaults.
    f.irsImport = TIrsImport{.menuCaption = "IRSTAX file..."};
    f.textImport = TTextImport{};
    f.rollForward = TRollForward{};
    // Three forms a sheet, with 3.3 passed where 1099-H leaves the argument out.
    f.print.placeThreeAPage(3.3);
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    // The backup heads the apartment, city and state right after the street and the CUSIP
    // number late, as the window lists them.
    f.files =
        TReturnFiles{.backupPlaces = {{.after = QStringLiteral("Street"),
                                       .fields = {QStringLiteral("Apartment"),
                                                  QStringLiteral("City"), QStringLiteral("State")}},
                                      {.after = QStringLiteral("UpdateUser"),
                                       .fields = {QStringLiteral("CUSIP")}}}};
    // The layout built above goes in whole; no item of it is changed afterwards.
    f.raw = rawLayout();
    // The one client field ties together the pnRTN box, its control, the client's RTN field and
    // the PayerRTN column of print-and-mail.
    f.traits = TFormTraits{
        .clientFields = {{.box = "pnRTN",
                          .control = "dbtextClientRTN",
                          .field = "RTN",
                          .printAndMailColumn = "PayerRTN"}},
    };
    return f;
}

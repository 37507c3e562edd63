/*
 * Describes 1099-MISC as data for the shared form machinery. Form1099MiscFacts sets the type
 * codes, lists each own field through chained builders (box, IRS amount code, role in the totals
 * and on Form 1096, token, place on Copy A, screen panel), then adds the common screen boxes,
 * required inputs, import and roll-forward options and the printed layouts. Each helper in the
 * anonymous namespace builds one part and is called once from Form1099MiscFacts. Many Copy A
 * places, pictures and options here repeat those in MiscMember's table, so a moved box shows in
 * both.
 */
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

namespace {

// The boxes of the common return record as the 1099-MISC form places them, and its labels.
std::vector<TFormBox> commonBoxes()
{
    constexpr bool Fixed = false;

    // Bounds are left, top, width and height, and neighbours share an edge pixel: Recipient name
    // spans 1 to 339 and Name control starts at 338. The recipient panels take tab orders 0 to 13,
    // the own fields 14 to 34 and the payer panels 35 to 37.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 0, .bounds = {150, 154, 61, 39}},
        {.box = "pnRecipientId", .tabOrder = 1, .bounds = {240, 154, 138, 39}},
        {.box = "pnRecipientName", .tabOrder = 2, .bounds = {1, 192, 338, 56}},
        {.box = "pnNameControl", .tabOrder = 3, .bounds = {338, 192, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 4, .bounds = {1, 247, 338, 56}},
        {.box = "pnApartment", .tabOrder = 5, .bounds = {338, 247, 40, 56}},
        {.box = "pnCity", .tabOrder = 6, .bounds = {1, 302, 241, 39}},
        {.box = "pnState", .tabOrder = 7, .bounds = {241, 302, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 8, .bounds = {284, 302, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 9, .bounds = {338, 302, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 10, .bounds = {1, 340, 202, 39}},
        {.box = "pnForeign", .tabOrder = 11, .bounds = {202, 340, 40, 39}},
        {.box = "pnCFSP", .tabOrder = 12, .bounds = {241, 340, 44, 39}},
        {.box = "pnDP", .tabOrder = 13, .bounds = {284, 340, 55, 39}},
        {.box = "pnPayerInformation", .tabOrder = 35, .bounds = {1, 24, 377, 131}},
        {.box = "pnPayerFederalId", .tabOrder = 36, .bounds = {1, 154, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 37,
         .bounds = {509, 24, 97, 97},
         .caption = "OMB No. 1545-0115"},
    });
    // The two extra panels sit in the city row (top 302) of the right-hand amount columns, with
    // tab orders 44 and 45 after the payer panels.
    boxes.insert(boxes.end(), {
                                  Box(44, "TaxPanel3", "", {377, 302, 133, 39}, Fixed, {}, "11"),
                                  Box(45, "TaxPanel4", "", {509, 302, 133, 39}, Fixed, {}, "12"),
                              });
    // Boxes 11 and 12 of the paper form are blank on this form: only their numbers show.
    boxes[boxes.size() - 2].labels = {QStringLiteral("11")};
    // size()-2 and back() are the two panels just inserted, so these assignments must stay after
    // the insert.
    boxes.back().labels = {QStringLiteral("12")};
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-MISC's own fields.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // These lines are the same ones that MiscMember's Copy A table uses: marks on 2.75, five filer
    // lines from 4.9, phone on 10.9, TINs on 14.5 and recipient lines from 17.5.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.75f,
                                                     .filerLine = 4.9f,
                                                     .filerLines = 5,
                                                     .phoneLine = 10.9f,
                                                     .tinLine = 14.5f,
                                                     .recipientLine = 17.5f,
                                                     .fedNameLine = 17.4f,
                                                     .fedStreetLine = 20.9f,
                                                     .fedCityLine = 23.9f,
                                                     .fedStreet2Line = 21.9f});
    items.insert(items.end(), {
                                  PrintField(P::Text, 7, 26.9f, "Account"),
                              });
    return items;
}

// Amounts of Form 1096 and the 409A amounts print with one more digit than the other boxes.
const char* const WidePicture = "000000000.00;(0000000.00)";
// Ten integer digits, used only for the Copy A places of boxes 15a and 15b; their tokens take
// WidePicture.
const char* const WidestPicture = "0000000000.00;(00000000.00)";
// Eight integer digits, one fewer than the usual Copy A picture, for the state income boxes.
const char* const StateIncomePicture = "00000000.00;(000000.00)";

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // f builds a field item and l a computed line (filer, recipient, TIN, street, city). Their
    // defaults keep each table entry on one line.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    // The cut travels in RawField's index argument. Any value of which other than 1 selects State2
    // and its payer state number.
    const auto state = [](float row, float column, int which, int cut) {
        TRawItem item = RawField(TRawItem::Kind::StateSlash, row, column,
                                 which == 1 ? "State1" : "State2", nullptr, cut);
        item.other =
            which == 1 ? QStringLiteral("PayerState1Number") : QStringLiteral("PayerState2Number");
        return item;
    };
    // Rows can be fractional, such as 4.5; a form is 33 rows tall and two forms share a page.
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    // Items are ordered by row, not by box, and the laser columns differ from the Copy A ones:
    // Rents is at 38, 4.5 here and at 42, 5.5 on Copy A.
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 30, "CorrectedG"),
        l(K::FilerLine, 4.5f, 3, 1),
        l(K::FilerLine, 5.5f, 3, 2),
        l(K::FilerLine, 6.5f, 3, 3),
        l(K::FilerLine, 7.5f, 3, 4),
        l(K::FilerLine, 8.5f, 3, 5),
        f(K::Amount, 4.5f, 38, "Rents"),
        f(K::Amount, 7.5f, 38, "Royalties"),
        l(K::FilerPhone, 10.2f, 3),
        f(K::Amount, 10.2f, 38, "Other"),
        f(K::Amount, 10.2f, 52, "Federal"),
        l(K::FilerTin, 13.5f, 7),
        l(K::RecipientTin, 13.5f, 23),
        f(K::Amount, 13.5f, 38, "Fishing"),
        f(K::Amount, 13.5f, 52, "Medical"),
        l(K::RecipientLine, 16.0f, 3, 1),
        l(K::RecipientLine, 17.0f, 3, 2),
        l(K::RecipientLine, 18.0f, 3, 3),
        l(K::RecipientLine, 19.0f, 3, 4),
        l(K::RecipientLine, 20.0f, 3, 5),
        l(K::RecipientLine, 21.0f, 3, 6),
        f(K::FedText, 16, 3, "Name1"),
        f(K::FedText, 17, 3, "Name2"),
        l(K::FedStreet, 19.75f, 3),
        f(K::FedText, 20.75f, 3, "Street2"),
        l(K::FedCity, 22.75f, 3),
        f(K::Amount, 17.6f, 38, "Nonemployee"),
        f(K::Amount, 17.6f, 52, "Substitute"),
        f(K::Amount, 20.5f, 52, "CropInsurance"),
        f(K::CheckX, 20.9f, 49, "DirectSalesIndicator"),
        f(K::Amount, 25.5f, 38, "ExcessGoldenParachute"),
        f(K::Amount, 25.5f, 52, "AttorneyFees"),
        f(K::Text, 25.6f, 4, "Account"),
        f(K::CheckX, 25.9f, 33, "SecondTINNotice"),
        f(K::Amount, 27.8f, 38, "State1IncomeTax"),
        state(27.8f, 51, 1, 16),
        f(K::Amount, 27.8f, 66, "State1Income", "00000000.00;(000000.00)"),
        f(K::Amount, 28.5f, 4, "Box15a", "0000000000.00;(00000000.00)"),
        f(K::Amount, 28.5f, 21, "Box15b", "0000000000.00;(00000000.00)"),
        f(K::Amount, 28.95f, 38, "State2IncomeTax"),
        state(28.95f, 51, 2, 16),
        f(K::Amount, 28.95f, 66, "State2Income", "00000000.00;(000000.00)"),
    };
    // This places the 1099-MISC type mark on a 1096 printed on the laser printer.
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 4.5f;
    r.dotLinesPerForm = 33;
    r.dotFormsPerPage = 2;
    // Dot-matrix rows are whole lines, the state slash is cut to 13 characters instead of 16, and
    // the state incomes use a picture with seven integer digits. Name1, Name2 and Street2 print as
    // plain Text items with a last argument of 32.
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3.0f, 7, 1),
        l(K::FilerLine, 4.0f, 7, 2),
        l(K::FilerLine, 5.0f, 7, 3),
        l(K::FilerLine, 6.0f, 7, 4),
        l(K::FilerLine, 7.0f, 7, 5),
        f(K::Amount, 4, 41, "Rents"),
        f(K::Amount, 7, 41, "Royalties"),
        l(K::FilerPhone, 9, 7),
        f(K::Amount, 9, 41, "Other"),
        f(K::Amount, 9, 55, "Federal"),
        l(K::FilerTin, 13, 9),
        l(K::RecipientTin, 13, 26),
        f(K::Amount, 13, 41, "Fishing"),
        f(K::Amount, 13, 55, "Medical"),
        f(K::Text, 15, 7, "Name1", nullptr, 32),
        f(K::Text, 16, 7, "Name2", nullptr, 32),
        f(K::Amount, 17, 41, "Nonemployee"),
        f(K::Amount, 17, 55, "Substitute"),
        l(K::DotStreet, 19, 7),
        f(K::Text, 20, 7, "Street2", nullptr, 32),
        f(K::CheckX, 20, 52, "DirectSalesIndicator"),
        f(K::Amount, 20, 55, "CropInsurance"),
        l(K::DotCity, 22, 7),
        f(K::Text, 25, 7, "Account"),
        f(K::CheckX, 25, 36, "SecondTINNotice"),
        f(K::Amount, 25, 41, "ExcessGoldenParachute"),
        f(K::Amount, 25, 55, "AttorneyFees"),
        f(K::Amount, 27, 41, "State1IncomeTax"),
        state(27, 55, 1, 13),
        f(K::Amount, 27, 69, "State1Income", "0000000.00;(00000.00)"),
        f(K::Amount, 28, 7, "Box15a", "0000000000.00;(00000000.00)"),
        f(K::Amount, 28, 24, "Box15b", "0000000000.00;(00000000.00)"),
        f(K::Amount, 28, 41, "State2IncomeTax"),
        state(28, 55, 2, 13),
        f(K::Amount, 28, 69, "State2Income", "0000000.00;(00000.00)"),
    };
    // This places the 1099-MISC type mark on a 1096 printed on the dot-matrix printer.
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 8;
    r.alignmentNames << QStringLiteral("Street2");
    r.alignmentFlags = {QStringLiteral("DirectSalesIndicator"), QStringLiteral("SecondTINNotice")};
    return r;
}

} // namespace

// 1099-MISC, the model of the 1099 family: every own field with its box, its IRS amount code,
// its role in the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099MiscFacts()
{
    TFormFacts f;
    f.formType = ftMISC;
    f.formName = "1099-MISC";
    f.returnTypeCode = "A";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyMISC";
    f.combinedFederalState = true;
    // Row 2, column 8 matches the member's typeColumn of 8.
    f.form1096Row = 2;
    f.form1096Column = 8;
    // The IRS amount codes run '1' to '8' for boxes 1 to 8 and 'A' to 'E' for boxes 10, 13, 14,
    // 15a and 15b. Only boxes 1 to 3, 5 to 8, 10, 13 and 14 call amountTotal(); the 409A and state
    // amounts are only summed(). Both states share boxes 16 to 18, told apart by their tokens
    // ending in A or B and by their separate rows on Copy A.
    f.fields = {
        SecondTinNoticeField(36.55f, 26.9f, 14, {338, 340, 40, 39}).notMailed(),
        AmountField("Rents")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.5f)
            .onScreen(15, "pnRents", "1 Rents", {377, 24, 133, 49}, "edRents"),
        AmountField("Royalties")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.5f)
            .onScreen(16, "pnRoyalties", "2 Royalties", {377, 72, 133, 49}, "edRoyalties"),
        AmountField("Other")
            .yearly()
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3")
            .printAt(42, 11.3f)
            .onScreen(17, "pnOtherIncome", "3 Other income", {377, 120, 133, 35}, "edOtherIncome"),
        FederalWithheldField(56, 11.3f, 18, {509, 120, 133, 35}),
        AmountField("Fishing")
            .yearly()
            .inBox("5")
            .irs('5')
            .amountTotal()
            .tokenAs("~5")
            .printAt(42, 14.5f)
            .onScreen(19, "pnFishingBoatProceeds", "5 Fishing boat proceeds", {377, 154, 133, 39},
                      "edFishing"),
        AmountField("Medical")
            .yearly()
            .inBox("6")
            .irs('6')
            .amountTotal()
            .tokenAs("~6")
            .printAt(56, 14.5f)
            .onScreen(20, "pnMedical", "6 Medical and health care", {509, 154, 133, 39},
                      "edMedical"),
        AmountField("Nonemployee")
            .yearly()
            .inBox("7")
            .irs('7')
            .amountTotal()
            .tokenAs("~7")
            .printAt(42, 18.8f)
            .onScreen(21, "pnNonemployee", "7 Nonemployee compensation", {377, 192, 133, 56},
                      "edNonemployee"),
        AmountField("Substitute")
            .yearly()
            .inBox("8")
            .irs('8')
            .amountTotal()
            .tokenAs("~8")
            .printAt(56, 18.8f)
            .onScreen(22, "pnSubstitute", "8 Substitute payments...", {509, 192, 133, 56},
                      "edSubstitute"),
        CheckField("DirectSalesIndicator")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("9")
            .tokenAs("~9")
            .printAt(52.55f, 21.9f)
            .onScreen(23, "pnDirectSales", "9 Payer made direct sales of", {377, 247, 133, 56},
                      "chDirectSalesIndicator"),
        AmountField("CropInsurance")
            .yearly()
            .inBox("10")
            .irs('A')
            .amountTotal()
            .tokenAs("~10")
            .printAt(56, 21.8f)
            .onScreen(24, "pnCropInsurance", "10 Crop insurance proceeds ", {509, 247, 133, 56},
                      "edCropInsurance"),
        AmountField("ExcessGoldenParachute")
            .yearly()
            .inBox("13")
            .irs('B')
            .amountTotal()
            .tokenAs("~13")
            .printAt(42, 26.8f)
            .onScreen(25, "pnExcessGolden", "13 Excess golden parachute", {377, 340, 133, 39},
                      "edExcessGolden"),
        AmountField("AttorneyFees")
            .yearly()
            .inBox("14")
            .irs('C')
            .amountTotal()
            .tokenAs("~14")
            .printAt(56, 26.8f)
            .onScreen(26, "pnGrossProceeds", "14 Gross proceeds paid to...", {509, 340, 133, 39},
                      "edAttorneyFees"),
        AmountField("Box15a")
            .yearly()
            .inBox("15a")
            .irs('D')
            .summed()
            .tokenAs("~15A", WidePicture)
            .printAt(8, 29.5f, WidestPicture)
            .onScreen(27, "pnBox15a", "15a Section 409A deferrals", {1, 378, 170, 77}, "edBox15a"),
        AmountField("Box15b")
            .yearly()
            .inBox("15b")
            .irs('E')
            .summed()
            .tokenAs("~15B", WidePicture)
            .printAt(25, 29.5f, WidestPicture)
            .onScreen(28, "pnBox15b", "15b Section 409A income", {170, 378, 169, 77}, "edBox15b"),
        StateField("State1")
            .yearly()
            .inBox("17")
            .stateIdIn("PayerState1Number")
            .tokenAs("~17A")
            .tokenCutTo(15)
            .printAt(55, 29)
            .onScreen(29, "pnState1", "State 1", {338, 378, 40, 39}, "coPayerState1"),
        AmountField("State1IncomeTax")
            .yearly()
            .mailedAt(16)
            .inBox("16")
            .summed()
            .tokenAs("~16A")
            .printAt(42, 29)
            .onScreen(30, "pnState1IncomeTax", "16 State 1 tax withheld", {377, 378, 133, 39},
                      "edState1IncomeTax", true, "State #1 withholding|"),
        AmountField("State1Income")
            .yearly()
            .exportedAt(17)
            .inBox("18")
            .summed()
            .tokenAs("~18A")
            .printAt(69, 29, StateIncomePicture)
            .onScreen(31, "pnState1Income", "18 State 1 income", {509, 378, 133, 39},
                      "edState1Income", true, "State #1 income|"),
        StateField("State2")
            .yearly()
            .inBox("17")
            .stateIdIn("PayerState2Number")
            .tokenAs("~17B")
            .tokenCutTo(15)
            .printAt(55, 30.1f)
            .onScreen(32, "pnState2", "State 2", {338, 416, 40, 39}, "coPayerState2"),
        AmountField("State2IncomeTax")
            .yearly()
            .mailedAt(19)
            .inBox("16")
            .summed()
            .tokenAs("~16B")
            .printAt(42, 30.1f)
            .onScreen(33, "pnState2IncomeTax", "16 State 2 tax withheld", {377, 416, 133, 39},
                      "edState2IncomeTax", true, "State #2 withholding|"),
        AmountField("State2Income")
            .yearly()
            .exportedAt(20)
            .inBox("18")
            .summed()
            .tokenAs("~18B")
            .printAt(69, 30.1f, StateIncomePicture)
            .onScreen(34, "pnState2Income", "18 State 2 income", {509, 416, 133, 39},
                      "edState2Income", true, "State #2 income|"),
    };
    // This matches the field by name, so renaming DirectSalesIndicator would make the loop change
    // nothing without any error.
    for (TFormField& field : f.fields)
        if (field.field == QLatin1String("DirectSalesIndicator")) {
            // These three lines replace the panel's labels that the builder set.
            field.screen.labels = {QStringLiteral("$5000 or more of consumer"),
                                   QStringLiteral("products to a buyer"),
                                   QStringLiteral("(recipient) for resale =>")};
            // The check box stands where the arrow points, beside the last line: under the
            // four lines there is no room left in the box.
            field.screen.controls.front().bounds = {104, 36, 18, 18};
        }
    f.commonBoxes = commonBoxes();
    // The same three requirements as MiscMember's required list, keyed here by field instead of by
    // screen control.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.screen.locateNameWidth = 22;
    // freshYearByDefault is set to false for this form.
    f.rollForward = TRollForward{.freshYearByDefault = false};
    // The IRSTAX import takes its amounts whatever the payee record's payment year.
    f.irsImport = TIrsImport{.amounts = TIrsReadWhen::WithAmounts};
    f.textImport = TTextImport{};
    // These repeat MiscMember's print settings: two forms per page, a 5.5-inch pitch and legal
    // paper for pressure-seal.
    f.print.formsPerPage = 2;
    f.print.textPitch = 5.5;
    f.print.legalPaperForPressureSeal = true;
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = true;
    // pressureSealIds holds three identifiers separated by commas; formIds holds one.
    f.instructionsSwap = TInstructionsSwap{
        .caption = QStringLiteral("COPY 2"),
        .formIds = QStringLiteral("MIS2"),
        .pressureSealIds = QStringLiteral("MISB,MIS2,LEGPSEALBL"),
    };
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

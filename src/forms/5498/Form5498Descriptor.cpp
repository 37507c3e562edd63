/*
 * Fills a TFormFacts for Form 5498 from its own helpers rather than the stock-transfer ones: the
 * common record's boxes with the kind-of-IRA box and an unused box added, the Copy A common items,
 * box 12a's date rules and the laser and dot-matrix layouts. Form5498Facts sets the screen
 * geometry, the own fields from box 1 to 14b, box 7's mark group, the required fields, imports,
 * print settings, five filer lines and the backup's field order, then attaches the raw layout.
 * Several values must agree across helpers: five filer lines in CopyABlockItems, filerFiveLines
 * and the raw FilerLine items 1 to 5, and DatePicture in box 12a's token, Copy A place and both
 * raw layouts.
 */
#include "Form5498Rules.h"
#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

namespace {

// A kind-of-IRA check box of box 7, whose hint names its kind.
TBoxControl kindOfIraControl(const char* name, const char* field, const char* kind)
{
    // Starts from the plain check control and only adds the hint; with kind "a SEP" it reads
    // "...Fair Market Value for a SEP.|".
    TBoxControl c = CheckControl(name, field);
    c.hint = QStringLiteral("Check this box, if reporting a rollover~or Fair Market Value for ") +
             QLatin1String(kind) + QStringLiteral(".|");
    return c;
}

// The boxes of the common return record as Form 5498 places them: the trustee's box is as
// high as 1099-MISC's, and the recipient is the participant.
std::vector<TFormBox> commonBoxes()
{
    // Tab order runs through the participant's boxes at 6 to 19, own boxes 1 to 11 at 20 to 30
    // with box 7 at 26, the trustee's block, TIN and OMB box at 31 to 33, boxes 12a to 14b at 34
    // to 40, and the unused box last at 41. The added pnCFSP at 17 pushes the DP and foreign boxes
    // to 18 and 19.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 158, 61, 44}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 158, 138, 44},
         .caption = "PARTICIPANT'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 201, 338, 56},
         .caption = "PARTICIPANT'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 201, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 256, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 256, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 311, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 311, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 311, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 311, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 349, 241, 37}},
        {.box = "pnCFSP", .tabOrder = 17, .bounds = {241, 349, 44, 37}},
        {.box = "pnDP", .tabOrder = 18, .bounds = {284, 349, 55, 37}},
        {.box = "pnForeign", .tabOrder = 19, .bounds = {338, 349, 40, 37}},
        {.box = "pnPayerInformation",
         .tabOrder = 31,
         .bounds = {1, 24, 377, 135},
         .caption = "TRUSTEE'S or ISSUER'S name, street address, city, state, and ZIP code ",
         .hint = "Click here to edit TRUSTEE information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 32,
         .bounds = {1, 158, 150, 44},
         .caption = "TRUSTEE'S or ISSUER'S ID No."},
        {.box = "pnOMBInformation",
         .tabOrder = 33,
         .bounds = {508, 24, 97, 97},
         .caption = "OMB No. 1545-0747"},
    });
    // Box 7 spans both columns, 377 to 641, and holds its four controls in the order IRA, SEP,
    // SIMPLE, Roth IRA, the order of their tokens ~7A to ~7D.
    TFormBox kindOfIra = Box(26, "pnBox7", "7 Indicates the kind of IRA reported, if applicable",
                             {377, 201, 264, 35}, true,
                             {kindOfIraControl("chIRA", "IRAInd", "an IRA"),
                              kindOfIraControl("chSEP", "SEPInd", "a SEP"),
                              kindOfIraControl("chSIMPLE", "SIMPLEInd", "a SIMPLE"),
                              kindOfIraControl("chRothIRA", "RothIRAInd", "a Roth IRA")},
                             "7");
    // The paper form leaves the box under the participant's address unused.
    boxes.insert(boxes.end(), {kindOfIra, UnusedBox(41, "pnUnused", {1, 385, 377, 37})});
    return boxes;
}

// A box's control with its help topic.
TFormField helped(TFormField field, int help)
{
    field.helpedAs(help);
    return field;
}

// The items of the preprinted Copy A that are not 5498's own fields: two forms a sheet, five
// filer lines and the street's second line on the federal copy; the form has no void box.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // filerLines 5 must match filerFiveLines in Form5498Facts and the five FilerLine items of both
    // raw layouts.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.9f,
                                                     .voidMark = false,
                                                     .filerLine = 4.9f,
                                                     .filerLines = 5,
                                                     .phoneLine = 10.9f,
                                                     .tinLine = 14.5f,
                                                     .recipientLine = 17.5f,
                                                     .fedNameLine = 16.75f,
                                                     .fedStreetLine = 20,
                                                     .fedCityLine = 23.8f,
                                                     .fedStreet2Line = 21});
    items.push_back(PrintField(P::Text, 7, 29.5f, "Account"));
    return items;
}

// Same text as kStockDatePicture but its own constant; box 12a's token, Copy A place and both raw
// layouts use it, so changing it changes all four.
const char* const DatePicture = "MM/dd/yyyy";

// How the form prints on the raw printers: two forms a page of 33 lines; the laser rows and
// columns of each item (rows from the top of the form's slot) and the dot-matrix lines and
// columns. Boxes 1 to 4, 7 and 11 stand otherwise on the overlaid copies.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Items tied to a record field: picture and index default to none and 0; only Box12a passes a
    // picture, and the dot-matrix name lines pass index 32.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    // Items tied to no field, such as filer lines, TINs and address lines; the index picks the
    // line, 1 to 5 for the filer and 1 to 6 for the recipient.
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    // Two 33-line forms, so a laser page holds 66 lines of forms; the dot-matrix layout uses the
    // same counts.
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    r.laserPicture = QStringLiteral("0000000000.00;(00000000.00)");
    // A field listed twice, with withoutOverlay and withOverlay, has one place for printing
    // without the overlay and one with it: box 1 is at row 5.4 without and 4.8 with.
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 29.5f, "CorrectedG"),
        l(K::FilerLine, 4.8f, 3, 1),
        l(K::FilerLine, 5.8f, 3, 2),
        l(K::FilerLine, 6.8f, 3, 3),
        l(K::FilerLine, 7.8f, 3, 4),
        l(K::FilerLine, 8.8f, 3, 5),
        l(K::FilerPhone, 9.8f, 3),
        l(K::FilerTin, 13.5f, 7),
        l(K::RecipientTin, 13.5f, 23),
        f(K::FedText, 15.8f, 3, "Name1"),
        f(K::FedText, 16.8f, 3, "Name2"),
        l(K::FedStreet, 19.5f, 3),
        f(K::FedText, 20.5f, 3, "Street2"),
        l(K::FedCity, 22.8f, 3),
        l(K::RecipientLine, 16, 3, 1),
        l(K::RecipientLine, 17, 3, 2),
        l(K::RecipientLine, 18, 3, 3),
        l(K::RecipientLine, 19, 3, 4),
        l(K::RecipientLine, 20, 3, 5),
        l(K::RecipientLine, 21, 3, 6),
        f(K::Text, 28.6f, 4, "Account"),
        f(K::Amount, 5.4f, 38, "IRA").withoutOverlay(),
        f(K::Amount, 4.8f, 38, "IRA").withOverlay(),
        f(K::Amount, 7.7f, 38, "Rollover"),
        f(K::Amount, 10.2f, 38, "RothIRAConversion").withoutOverlay(),
        f(K::Amount, 10.7f, 38, "RothIRAConversion").withOverlay(),
        f(K::Amount, 10.2f, 52, "Rechar").withoutOverlay(),
        f(K::Amount, 10.7f, 52, "Rechar").withOverlay(),
        f(K::CheckX, 14.8f, 41.3f, "IRAInd").withoutOverlay(),
        f(K::CheckX, 14.9f, 41.39f, "IRAInd").withOverlay(),
        f(K::CheckX, 14.8f, 47.7f, "SEPInd").withoutOverlay(),
        f(K::CheckX, 14.9f, 47.7f, "SEPInd").withOverlay(),
        f(K::CheckX, 14.8f, 54.6f, "SIMPLEInd").withoutOverlay(),
        f(K::CheckX, 14.9f, 54.59f, "SIMPLEInd").withOverlay(),
        f(K::CheckX, 14.8f, 62.3f, "RothIRAInd").withoutOverlay(),
        f(K::CheckX, 14.9f, 62.33f, "RothIRAInd").withOverlay(),
        f(K::CheckX, 18.8f, 62.3f, "RMDInd").withoutOverlay(),
        f(K::CheckX, 18.77f, 62.33f, "RMDInd").withOverlay(),
        f(K::Amount, 13.7f, 38, "FairMarket"),
        f(K::Amount, 13.7f, 52, "LifeInsurance"),
        f(K::Amount, 16.8f, 38, "SEP"),
        f(K::Amount, 16.8f, 52, "SIMPLE"),
        f(K::Amount, 18.9f, 38, "RothIRA"),
        f(K::Date, 20.95f, 39.5f, "Box12a", DatePicture),
        f(K::Amount, 20.95f, 52, "Box12b"),
        f(K::Amount, 22.95f, 39, "Box13a"),
        f(K::Text, 22.95f, 53, "Box13b"),
        f(K::Text, 22.95f, 61, "Box13c"),
        f(K::Amount, 25.8f, 39, "Box14a"),
        f(K::Text, 25.8f, 56, "Box14b"),
    };
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 51.5f;
    r.dotLinesPerForm = 33;
    r.dotFormsPerPage = 2;
    // One digit shorter than the laser picture on both sides: nine digits before the point against
    // ten, and seven inside the parentheses against eight.
    r.dotPicture = QStringLiteral("000000000.00;(0000000.00)");
    // Listed in line order, top to bottom; one place per field with no overlay variants and no
    // federal-copy text items, and the street and city go through DotStreet and DotCity.
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),
        l(K::FilerLine, 4, 7, 2),
        f(K::Amount, 4, 41, "IRA"),
        l(K::FilerLine, 5, 7, 3),
        l(K::FilerLine, 6, 7, 4),
        l(K::FilerLine, 7, 7, 5),
        f(K::Amount, 7, 41, "Rollover"),
        l(K::FilerPhone, 9, 7),
        f(K::Amount, 9, 41, "RothIRAConversion"),
        f(K::Amount, 9, 55, "Rechar"),
        l(K::FilerTin, 13, 9),
        l(K::RecipientTin, 13, 26),
        f(K::Amount, 13, 41, "FairMarket"),
        f(K::Amount, 13, 55, "LifeInsurance"),
        f(K::CheckX, 14, 45, "IRAInd"),
        f(K::CheckX, 14, 52, "SEPInd"),
        f(K::CheckX, 14, 58, "SIMPLEInd"),
        f(K::CheckX, 14, 66, "RothIRAInd"),
        f(K::Text, 15, 7, "Name1", nullptr, 32),
        f(K::Text, 16, 7, "Name2", nullptr, 32),
        f(K::Amount, 16, 41, "SEP"),
        f(K::Amount, 16, 55, "SIMPLE"),
        l(K::DotStreet, 18, 7),
        f(K::Amount, 18, 41, "RothIRA"),
        f(K::CheckX, 18, 66, "RMDInd"),
        f(K::Text, 19, 7, "Street2", nullptr, 32),
        f(K::Date, 20, 42, "Box12a", DatePicture),
        f(K::Amount, 20, 55, "Box12b"),
        l(K::DotCity, 22, 7),
        f(K::Amount, 22, 41, "Box13a"),
        f(K::Text, 22, 57, "Box13b"),
        f(K::Text, 22, 64, "Box13c"),
        f(K::Amount, 25, 41, "Box14a"),
        f(K::Text, 25, 60, "Box14b"),
        f(K::Text, 28, 7, "Account"),
    };
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 55;
    // Appends Street2 to the alignment names; the alignment flags are exactly the five check
    // fields of boxes 7 and 11, with Void and CorrectedG not among them.
    r.alignmentNames << QStringLiteral("Street2");
    r.alignmentFlags = {QStringLiteral("IRAInd"), QStringLiteral("SEPInd"),
                        QStringLiteral("SIMPLEInd"), QStringLiteral("RothIRAInd"),
                        QStringLiteral("RMDInd")};
    return r;
}

// Box 12a: the date of a required minimum distribution, no later than the end of the second
// year after the tax year, its calendar listing the years from the prior one; new returns have
// none.
TDateFacts rmdDate()
{
    // For tax year Y, latest holds 2 years, month 12, day 31, the last day of Y + 2; yearListFrom
    // -1 starts the box's calendar at Y - 1.
    TDateFacts facts;
    facts.latest = TYearDay{.years = 2, .month = 12, .day = 31};
    facts.yearListFrom = -1;
    // The import message takes the refused text through %s, where CodeRefusal below uses %1.
    facts.import.badText = QStringLiteral("Bad RMD Date: %s");
    return facts;
}

// What a save says of a code of box 13c or 14b that is not two characters.
const char* const CodeRefusal =
    "%1 contains an invalid code.\r\nClick OK, then depress F1 for more information";

} // namespace

// 5498, IRA contribution information: every own field with its box, its IRS amount code, its
// role in the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form5498Facts()
{
    // Read condition for the check, date and code fields, which carry no IRS amount code; the
    // amounts take codes 1 to 6, 8 and 9 for their own box numbers and A to D for boxes 10, 12b,
    // 13a and 14a.
    constexpr auto InYear = TIrsReadWhen::WithAmountsInYear;
    TFormFacts f;
    f.formType = ft5498;
    f.formName = "5498";
    f.returnTypeCode = "L";
    f.recordNounId = 521; // participant
    // Set directly here because this form does not go through StockTransferFacts, which would
    // assign the whole menu.
    f.menu.nameOrder = {
        .name = "muMainOrderByParticipant", .caption = "Participant Name", .index = "IX_NAME1"};
    f.windowClass = "Tqy5498";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.form1096Column = 55;
    // The screen is 649 by 426; the own boxes reach 641 on the right (508 + 133) and 422 at the
    // bottom (385 + 37), just inside it.
    f.screen.clientSize = {649, 426};
    f.screen.containerSize = {649, 426};
    f.screen.modeIcon = {609, 84};
    f.screen.locator = {218, 173};
    f.screen.topStrip[0] = 187;
    f.screen.topStrip[1] = 249;
    f.screen.topStrip[2] = 339;
    f.screen.topStrip[3] = 430;
    f.screen.topStrip[4] = 487;
    f.screen.topStrip[5] = 548;
    f.screen.payerBoxOpensClient = false;
    // Form 1096 box 5 takes every amount but the life insurance cost, which box 1 includes.
    f.fields = {
        AmountField("IRA")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 6.3f)
            .onScreen(20, "pnBox1", "1 IRA contributions (other", {377, 24, 132, 55}, "edIRA")
            .labelled({"than amounts in boxes", "2-4, 8-10, 13a, and 14a)"}),
        AmountField("Rollover")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.6f)
            .onScreen(21, "pnBox2", "2 Rollover contributions", {377, 78, 132, 43}, "edRollover"),
        AmountField("RothIRAConversion")
            .yearly()
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3")
            .printAt(42, 11.1f)
            .onScreen(22, "pnBox3", "3 Roth IRA conversion amt.", {377, 120, 132, 39},
                      "edRothIRAConversion"),
        AmountField("Rechar")
            .yearly()
            .inBox("4")
            .irs('4')
            .amountTotal()
            .tokenAs("~4")
            .printAt(56, 11.1f)
            .onScreen(23, "pnBox4", "4 Recharacterized contrib.", {508, 120, 133, 39}, "edRechar"),
        AmountField("FairMarket")
            .yearly()
            .inBox("5")
            .irs('5')
            .amountTotal()
            .tokenAs("~5")
            .printAt(42, 14.5f)
            .onScreen(24, "pnBox5", "5 Fair market value", {377, 158, 132, 44}, "edFairMarket")
            .labelled({"of account"}),
        AmountField("LifeInsurance")
            .yearly()
            .inBox("6")
            .irs('6')
            .summed()
            .tokenAs("~6")
            .printAt(56, 14.5f)
            .onScreen(25, "pnBox6", "6 Life insurance cost", {508, 158, 133, 44}, "edLifeInsurance")
            .labelled({"included in box 1"}),
        CheckField("IRAInd").yearly().inBox("7").readFromIrs(InYear).tokenAs("~7A").printAt(44.74f,
                                                                                            15.8f),
        CheckField("SEPInd").yearly().inBox("7").readFromIrs(InYear).tokenAs("~7B").printAt(51.45f,
                                                                                            15.8f),
        CheckField("SIMPLEInd")
            .yearly()
            .inBox("7")
            .readFromIrs(InYear)
            .tokenAs("~7C")
            .printAt(58.05f, 15.8f),
        CheckField("RothIRAInd")
            .yearly()
            .inBox("7")
            .readFromIrs(InYear)
            .tokenAs("~7D")
            .printAt(65.65f, 15.8f),
        AmountField("SEP")
            .yearly()
            .inBox("8")
            .irs('8')
            .amountTotal()
            .tokenAs("~8")
            .printAt(42, 17.75f)
            .onScreen(27, "pnBox8", "8 SEP contributions", {377, 235, 132, 39}, "edSEP"),
        AmountField("SIMPLE")
            .yearly()
            .inBox("9")
            .irs('9')
            .amountTotal()
            .tokenAs("~9")
            .printAt(56, 17.75f)
            .onScreen(28, "pnBox9", "9 SIMPLE contributions", {508, 235, 133, 39}, "edSIMPLE"),
        AmountField("RothIRA")
            .yearly()
            .inBox("10")
            .irs('A')
            .amountTotal()
            .tokenAs("~10")
            .printAt(42, 19.75f)
            .onScreen(29, "pnBox10", "10 Roth IRA contributions", {377, 273, 132, 39}, "edRothIRA"),
        helped(CheckField("RMDInd")
                   .yearly()
                   .inBox("11")
                   .readFromIrs(InYear)
                   .tokenAs("~11")
                   .printAt(65.65f, 19.75f)
                   .onScreen(30, "pnBox11", "11 Check if RMD for 2011", {508, 273, 133, 39},
                             "chRMDIndicator"),
               887),
        DateField("Box12a")
            .yearly()
            .exportedAfterHistory()
            .dated(rmdDate())
            .readFromIrs(InYear)
            .inBox("12a")
            .tokenAs("~12A", DatePicture)
            .printAt(43, 21.801f, DatePicture)
            .onScreen(34, "pnBox12a", "12a RMD Date", {377, 311, 132, 39}, "ed12a"),
        AmountField("Box12b")
            .yearly()
            .exportedAfterHistory()
            .inBox("12b")
            .irs('B')
            .amountTotal()
            .tokenAs("~12B")
            .printAt(56, 21.801f)
            .onScreen(35, "pnBox12b", "12b RMD Amount", {508, 311, 133, 39}, "ed12b"),
        AmountField("Box13a")
            .yearly()
            .exportedAfterHistory()
            .inBox("13a")
            .irs('C')
            .amountTotal()
            .tokenAs("~13A")
            .printAt(42, 23.785f)
            .onScreen(36, "pnBox13a", "13a Postponed contribution", {377, 349, 132, 37}, "ed13a"),
        CodeField("Box13b", PostponedYearGrammar())
            .importedCodeRefusedAs("Bad postponed contribution year: %1")
            .yearly()
            .exportedAfterHistory()
            .readFromIrs(InYear)
            .inBox("13b")
            .tokenAs("~13B")
            .printAt(57, 23.785f)
            .onScreen(37, "pnBox13b", "13b Year", {508, 349, 67, 37}, "ed13b", true,
                      "Year to which the postponed contribution was credited|"),
        helped(CodeField("Box13c", TwoCharacterCodeGrammar())
                   .yearly()
                   .exportedAfterHistory()
                   .readFromIrs(InYear)
                   .savedCodeRefusedAs(CodeRefusal, true)
                   .inBox("13c")
                   .tokenAs("~13C")
                   .printAt(65, 23.785f)
                   .onScreen(38, "pnBox13c", "13c Code", {574, 349, 67, 37}, "ed13c"),
               2890),
        AmountField("Box14a")
            .yearly()
            .exportedAfterHistory()
            .inBox("14a")
            .irs('D')
            .amountTotal()
            .tokenAs("~14A")
            .printAt(42, 26.7f)
            .onScreen(39, "pnBox14a", "14a Repayments", {377, 385, 132, 37}, "ed14a"),
        helped(CodeField("Box14b", TwoCharacterCodeGrammar())
                   .yearly()
                   .exportedAfterHistory()
                   .readFromIrs(InYear)
                   .savedCodeRefusedAs(CodeRefusal, true)
                   .inBox("14b")
                   .tokenAs("~14B")
                   .printAt(60, 26.7f)
                   .onScreen(40, "pnBox14b", "14b Code", {508, 385, 133, 37}, "ed14b"),
               2900),
    };
    // Mark captions sit at lefts 4, 70, 132 and 196 inside box 7's 264-wide panel; the group is
    // tied to the box by "7", the inBox value of all four check fields.
    f.markGroups = {
        // Box 7's kinds of IRA: the form asks for none or more, so no tick clears another; the
        // kind whose box has the focus stands out.
        {.box = "7",
         .marks = {{.field = "IRAInd", .caption = "(IRA)", .left = 4},
                   {.field = "SEPInd", .caption = "(SEP)", .left = 70},
                   {.field = "SIMPLEInd", .caption = "(SIMPLE)", .left = 132},
                   {.field = "RothIRAInd", .caption = "(Roth IRA)", .left = 196}},
         .oneMark = false,
         .captionsLitOnFocus = true},
    };
    f.commonBoxes = commonBoxes();
    // The same three required fields StockTransferFacts gives the stock-transfer forms, with State
    // needed only for domestic addresses.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.ownRule = &Form5498PostponedYearNeeded;
    // Default-built roll forward and imports, where StockTransferFacts sets the text import to
    // Merge::Never with amountsSet and sets no roll forward.
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    // Two forms a page, pitch 5.5, half of 11; the third pressure-seal slot starts at 11 and runs
    // to 13.75, beyond 11 but within the 14 of legal paper, which legalPaperForPressureSeal turns
    // on.
    f.print.formsPerPage = 2;
    f.print.textPitch = 5.5;
    f.print.pressureSeal[0] = {.left = 0.6, .top = 0.5, .width = 7.3, .height = 4.7};
    f.print.pressureSeal[1] = {.left = 0.6, .top = 5.25, .width = 7.3, .height = 4.7};
    f.print.pressureSeal[2] = {.left = 0.5, .top = 11, .width = 7.3, .height = 2.75};
    f.print.legalPaperForPressureSeal = true;
    f.print.commonItems = commonPrintItems();
    // Matches filerLines 5 in commonPrintItems and FilerLine items 1 to 5 in both raw layouts;
    // StockTransferFacts sets it false.
    f.filerFiveLines = true;
    // The backup heads boxes 12a to 14b after the history, as the window lists them.
    f.files = TReturnFiles{
        .backupPlaces = {{.after = QStringLiteral("UpdateUser"),
                          .fields = {QStringLiteral("Box12a"), QStringLiteral("Box12b"),
                                     QStringLiteral("Box13a"), QStringLiteral("Box13b"),
                                     QStringLiteral("Box13c"), QStringLiteral("Box14a"),
                                     QStringLiteral("Box14b")}}}};
    f.raw = rawLayout();
    return f;
}

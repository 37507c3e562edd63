/*
 * Builds the 1099-LTC descriptor, where the return carries a second person, the insured, with
 * their own TIN, name and address. The insured's fields and the check boxes of boxes 3 and 5 are
 * own fields without screen boxes. Their boxes are made in commonBoxes and appended to the common
 * ones, and markGroups places the checks inside boxes 4, 3 and 5. Rules, verify findings,
 * calculated fields, tokens and printed texts come from functions of Form1099LtcRules. The raw
 * layout draws the insured's lines as its second block through InsuredAddressLines.
 */
#include "core/StringTable.h"
#include "forms/1099/Form1099LtcRules.h"
#include "forms/ReturnTypes.h"

namespace {

// The policyholder's block as the 1099-LTC form places it, the boxes that hold two of its own
// fields (types of payment, status of illness) and the insured's block.
std::vector<TFormBox> commonBoxes()
{
    // Rel and Fixed name the true and false values of Box's bool argument; only box 5 passes Rel.
    constexpr bool Rel = true;
    constexpr bool Fixed = false;
    // The insured's TIN and ZIP controls are built apart so that their mask and auto-advance can
    // be set before they go into their boxes.
    TBoxControl insuredTin = TextControl("edInsTIN", "InsTIN");
    insuredTin.mask = QStringLiteral("{*9#}");
    TBoxControl insuredZip = TextControl("edInsZip", "InsZip", true);
    insuredZip.autoAdvance = true;
    // The insured's city box is built apart so its help can be set to CityHelp before it joins the
    // list.
    TFormBox insuredCity = Box(26, "pnInsCity", "INSURED'S city", {377, 268, 126, 39}, Fixed,
                               {TextControl("edInsCity", "InsCity")});
    insuredCity.help = CityHelp;

    // Common tab orders run 6 to 19 with 17 skipped; that place goes to box 4 (Qualified), between
    // the account (16) and DP (18). There is no CFSP box, and the payer boxes come last at 31 to
    // 33.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "POLICYHOLDER'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "POLICYHOLDER'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 191, 39}},
        {.box = "pnDP", .tabOrder = 18, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 19, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation", .tabOrder = 31, .bounds = {1, 24, 377, 97}},
        {.box = "pnPayerFederalId", .tabOrder = 32, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 33,
         .bounds = {508, 24, 97, 97},
         .caption = "OMB No. 1545-1519"},
    });
    // These boxes hold the controls of own fields that have no onScreen: box 3's two checks, the
    // insured's TIN, name, street, city, state and ZIP, and box 5's checks. Their tab orders 22 to
    // 29 fall between box 2 (21) and Certified (30). Box 3 and box 5 also pass their box code as
    // the last argument.
    boxes.insert(
        boxes.end(),
        {
            Box(22, "pnBox3", "3 Type of payment:", {377, 120, 132, 39}, Fixed,
                {CheckControl("chPerDiem", "PerDiem"), CheckControl("chReimbursed", "Reimbursed")},
                "3"),
            Box(23, "pnInsTIN", "INSURED'S social security", {508, 120, 134, 39}, Fixed,
                {insuredTin}),
            Box(24, "pnInsName", "INSURED'S name", {377, 158, 265, 56}, Fixed,
                {TextControl("edInsName1", "InsName1"), TextControl("edInsName2", "InsName2")}),
            Box(25, "pnInsStreet", "INSURED'S street address (include apt. no)",
                {377, 213, 265, 56}, Fixed,
                {TextControl("edInsStreet", "InsStreet"),
                 TextControl("edInsStreet2", "InsStreet2")}),
            insuredCity,
            Box(27, "pnInsState", "State", {502, 268, 44, 39}, Fixed,
                {LookupControl("coInsState", "InsState", "States")}),
            Box(28, "pnInsZipCode", "Zip Code (9 digit)", {545, 268, 97, 39}, Fixed, {insuredZip}),
            Box(29, "pnBox5", "5 Status of illness indicator (optional)", {377, 306, 169, 39}, Rel,
                {CheckControl("chChronic", "Chronic"), CheckControl("chTerminal", "Terminal")},
                "5"),
        });
    return boxes;
}

// The items of the preprinted Copy A that are not the form's own fields. The insured's block and
// its TIN print through the window.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Only the recipient TIN column departs from the defaults of the common block.
    std::vector<TPrintItem> items = CopyABlockItems({.recipientTinColumn = 26});
    // The account, plus the insured's two name lines and first street line as federal text at
    // column 41. The insured's city, state, ZIP and TIN are not among these items.
    items.insert(items.end(), {
                                  PrintField(P::Text, 7.5f, 19.8f, "Account"),
                                  PrintField(P::FedText, 41, 12.8f, "InsName1"),
                                  PrintField(P::FedText, 41, 13.8f, "InsName2"),
                                  PrintField(P::FedText, 41, 15.8f, "InsStreet"),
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
    // l places a common line by its kind and index, with no field of its own.
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    // The laser list is written out whole: four filer lines, six recipient lines at column 3 and
    // six insured lines at 37.5, rows 11.8 to 16.8. Box1 and Box2 carry the same amount picture
    // that 1099-H sets for its whole print.
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 30, "CorrectedG"),
        l(K::FilerLine, 3.8f, 3, 1),
        l(K::FilerLine, 4.8f, 3, 2),
        l(K::FilerLine, 5.8f, 3, 3),
        l(K::FilerLine, 6.8f, 3, 4),
        f(K::Amount, 4.8f, 38, "Box1", "00000000.00;(000000.00)"),
        l(K::FilerPhone, 7.8f, 3),
        f(K::Amount, 7.8f, 38, "Box2", "00000000.00;(000000.00)"),
        l(K::FilerTin, 9.7f, 7),
        l(K::RecipientTin, 9.7f, 23),
        f(K::CheckX, 9.75f, 37.4f, "PerDiem"),
        f(K::CheckX, 9.75f, 42.4f, "Reimbursed"),
        f(K::InsuredTin, 9.8f, 53, "InsTIN"),
        l(K::RecipientLine, 11.8f, 3, 1),
        l(K::RecipientLine, 12.8f, 3, 2),
        l(K::RecipientLine, 13.8f, 3, 3),
        l(K::RecipientLine, 14.8f, 3, 4),
        l(K::RecipientLine, 15.8f, 3, 5),
        l(K::RecipientLine, 16.8f, 3, 6),
        l(K::InsuredLine, 11.8f, 37.5f, 1),
        l(K::InsuredLine, 12.8f, 37.5f, 2),
        l(K::InsuredLine, 13.8f, 37.5f, 3),
        l(K::InsuredLine, 14.8f, 37.5f, 4),
        l(K::InsuredLine, 15.8f, 37.5f, 5),
        l(K::InsuredLine, 16.8f, 37.5f, 6),
        f(K::FedText, 11.7f, 3, "Name1"),
        f(K::FedText, 12.7f, 3, "Name2"),
        l(K::FedStreet, 14.7f, 3),
        l(K::FedCity, 16.7f, 3),
        f(K::FedText, 11.7f, 37.5f, "InsName1"),
        f(K::FedText, 12.7f, 37.5f, "InsName2"),
        f(K::FedText, 14.7f, 37.5f, "InsStreet"),
        l(K::InsuredCity, 16.7f, 37.5f),
        f(K::CheckX, 18.05f, 47.4f, "Chronic"),
        f(K::CheckX, 18.65f, 26, "Qualified"),
        f(K::Text, 18.8f, 4, "Account"),
        f(K::Date, 18.8f, 56.2f, "Certified"),
        f(K::CheckX, 18.95f, 47.4f, "Terminal"),
    };
    // Unlike 1099-INT, which sets only the column, this form also sets the laser 1096 rows of the
    // final mark and the type.
    r.laser1096FinalRow = 20.9f;
    r.laser1096TypeRow = 23.9f;
    r.laser1096TypeColumn = 72;
    // On dot matrix the insured's name and street print as plain text at column 41 rather than as
    // federal text. Lines are mostly the whole part of the laser row: Chronic moves from 18.05 to
    // 17.
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Box1"),
                f(K::Amount, 7, 41, "Box2"),
                f(K::CheckX, 9, 41, "PerDiem"),
                f(K::CheckX, 9, 46, "Reimbursed"),
                f(K::InsuredTin, 9, 56, "InsTIN"),
                f(K::Text, 11, 41, "InsName1"),
                f(K::Text, 12, 41, "InsName2"),
                f(K::Text, 14, 41, "InsStreet"),
                l(K::InsuredCity, 16, 41),
                f(K::CheckX, 17, 51, "Chronic"),
                f(K::CheckX, 18, 30, "Qualified"),
                f(K::CheckX, 18, 51, "Terminal"),
                f(K::Date, 18, 59, "Certified"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 76;
    // The raw layout's second block comes from InsuredAddressLines.
    r.secondBlock = &InsuredAddressLines;
    return r;
}

} // namespace

// 1099-LTC: long-term care and accelerated death benefits paid to a policyholder, with the
// insured's own TIN, name and address; no CFSP, second-TIN notice or state boxes.
TFormFacts Form1099LtcFacts()
{
    TFormFacts f;
    f.formType = ftLTC;
    f.formName = "1099-LTC";
    f.returnTypeCode = "T";
    f.recordNounId = 522; // policyholder
    // The order-by-name menu entry is captioned for the policyholder and sorts by the IX_NAME1
    // index.
    f.menu.nameOrder = {.name = "muMainOrderByPolicyholderName",
                        .caption = "Policyholder Name",
                        .index = "IX_NAME1"};
    f.windowClass = "TqyLTC";
    f.form1096Row = 1;
    f.form1096Column = 76;
    f.screen.clientSize = {651, 350};
    f.screen.containerSize = {653, 353};
    f.screen.modeIcon = {609, 84};
    f.screen.locator = {218, 131};
    f.screen.payerMemoLongPoints = 8;
    f.screen.payerBoxOpensClient = false;
    f.screen.shortPayerBox = true;
    // Each of the six values is two more than 1099-H's.
    const int topStrip[6] = {187, 249, 339, 430, 487, 548};
    std::copy(std::begin(topStrip), std::end(topStrip), std::begin(f.screen.topStrip));
    f.screen.topStripHelp[1] = 216; // CORR (G)'s topic of its own on this form
    // Box1 and Box2 are yearly(); every other own field is lasting(). Qualified is the only check
    // box with a screen box of its own. The insured's fields have neither a print place nor a
    // screen box here. Certified is shown as MM/dd/yy but printed as eight digits, MMddyyyy.
    f.fields = {
        CheckField("Qualified")
            .lasting()
            .inBox("4")
            .tokenAs("~4")
            .printAt(29.6f, 19.7f)
            .onScreen(17, "pnBox4", "4 Qualified Contract", {191, 306, 94, 39}, "chQualified"),
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.8f)
            .onScreen(20, "pnBox1", "1 Gross long-term care", {377, 24, 132, 49}, "edBox1"),
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.8f)
            .onScreen(21, "pnBox2", "2 Accelerated death", {377, 72, 132, 49}, "edBox2"),
        // Box 3 and box 5 hold two check boxes each; their boxes are with the common ones.
        CheckField("PerDiem")
            .lasting()
            .importedAsCode12("Reimbursed")
            .inBox("3")
            .tokenAs("~3A")
            .printAt(41, 10.9f),
        CheckField("Reimbursed").lasting().inBox("3").tokenAs("~3B").printAt(46, 10.9f),
        CheckField("Chronic")
            .lasting()
            .importedAsCode12("Terminal")
            .exportedAt(17)
            .mailedAt(17)
            .inBox("5")
            .tokenAs("~5A")
            .printAt(50.9f, 19.1f),
        CheckField("Terminal")
            .lasting()
            .exportedAt(17)
            .mailedAt(17)
            .inBox("5")
            .tokenAs("~5B")
            .printAt(50.9f, 20),
        // The insured's block: its boxes are with the common ones; the files carry its TIN as
        // the SSN.
        TextField("InsTIN").lasting().filedAs("InsuredSSN").exportedAfterHistory(),
        TextField("InsName1").lasting(),
        TextField("InsName2").lasting(),
        TextField("InsStreet").lasting(),
        TextField("InsStreet2").lasting(),
        TextField("InsStreet3").lasting(),
        TextField("InsCity").lasting(),
        TextField("InsState").lasting(),
        TextField("InsZip").lasting(),
        DateField("Certified")
            .lasting()
            .dated({.picture = QStringLiteral("MM/dd/yy"), .yearListFrom = -12}) // from 1998
            .tokenAs("~DATE")
            .printAt(60, 19.8f, "MMddyyyy")
            .onScreen(30, "pnCertified", "Date certified", {545, 306, 97, 39}, "edCertified"),
    };
    // Box1 and Box2 get the same label text, "benefits paid".
    for (TFormField& field : f.fields)
        if (field.field == QLatin1String("Box1") || field.field == QLatin1String("Box2"))
            field.screen.labels = {QStringLiteral("benefits paid")};
    f.commonBoxes = commonBoxes();
    // Besides the policyholder's name and street, the insured's TIN, first name line and street
    // are required. Both states are required only under domesticOnly.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("InsTIN"), .label = QStringLiteral("Insured's Social Security")},
        {.field = QStringLiteral("InsName1"), .label = QStringLiteral("Insured's Name Line 1")},
        {.field = QStringLiteral("InsStreet"), .label = QStringLiteral("Insured's Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true},
        {.field = QStringLiteral("InsState"),
         .label = QStringLiteral("Insured's State"),
         .domesticOnly = true}};
    // The form's own refusal rule comes from Form1099LtcRule.
    f.ownRule = &Form1099LtcRule;
    // Box 3 and box 5 each take one of their two marks, the code of a box being its last mark;
    // box 4's one check box stands in its box the same way.
    f.markGroups = {
        {.box = "4", .marks = {{.field = "Qualified", .caption = "(optional)", .left = 3}}},
        {.box = "3",
         .marks = {{.field = "PerDiem", .caption = "Per diem", .left = 2},
                   {.field = "Reimbursed", .caption = "Reimbursed", .left = 62}}},
        {.box = "5",
         .marks = {{.field = "Chronic", .caption = "Chronically ill", .left = 3},
                   {.field = "Terminal", .caption = "Terminally ill", .left = 86}}},
    };
    // Verify also runs the Account step, ahead of Negatives and the form's own finding.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Own};
    f.verify.own = &Form1099LtcVerify;
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    // InsuredSSN, 11 characters, has the name that InsTIN is filedAs, so the files take the
    // computed value. TypeOfPayment and TypeOfIllness are one character each.
    f.calculatedFields = {
        {.name = QStringLiteral("InsuredSSN"), .size = 11, .value = &InsuredSsnOf},
        {.name = QStringLiteral("TypeOfPayment"), .size = 1, .value = &TypeOfPaymentOf},
        {.name = QStringLiteral("TypeOfIllness"), .size = 1, .value = &TypeOfIllnessOf}};
    // The number of forms a sheet is set directly here, where 1099-INT calls placeThreeAPage. The
    // text pitch is 11/3, about 3.67.
    f.print.formsPerPage = 3;
    f.print.textPitch = 11.0 / 3;
    // Three copies a sheet; with its instructions a copy fills the sheet, below the tear line.
    f.print.firstImage = {.left = 0.5, .top = 0.2, .width = 7.3, .height = 3.4};
    // The second image stands 1.88 below the first (2.08 against 0.2), with the same width and
    // height.
    f.print.secondImage = {.left = 0.5, .top = 2.08, .width = 7.3, .height = 3.4};
    // The pressure-seal places step 3.6 down the sheet (0.4, 4.0, 7.6). The last is 3.2 high, so
    // it ends at 10.8 where the others end 3.4 below their tops.
    f.print.pressureSeal[0] = {.left = 0.625, .top = 0.4, .width = 7.3, .height = 3.4};
    f.print.pressureSeal[1] = {.left = 0.625, .top = 4.0, .width = 7.3, .height = 3.4};
    f.print.pressureSeal[2] = {.left = 0.5, .top = 7.6, .width = 7.3, .height = 3.2};
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    // The second address names the insured's city and street boxes and controls, takes InsStreet3
    // as its foreign field and marks the insured's state and ZIP boxes domestic only. The form's
    // tokens and printed texts come from the rules' functions.
    f.traits = TFormTraits{
        .secondAddress = TSecondAddress{.cityControl = "edInsCity",
                                        .cityBox = "pnInsCity",
                                        .cityField = "InsCity",
                                        .foreignField = "InsStreet3",
                                        .domesticCaption = "INSURED'S City",
                                        .streetBox = "pnInsStreet",
                                        .streetControl = "edInsStreet",
                                        .domesticOnlyBoxes = {"pnInsState", "pnInsZipCode"}},
        .ownToken = &Form1099LtcToken,
        .ownPrintedTexts = &Form1099LtcPrintedTexts,
    };
    return f;
}

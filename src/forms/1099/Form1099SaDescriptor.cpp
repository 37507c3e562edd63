#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

namespace {

constexpr bool Rel = true;

// The boxes of the common return record as Form 1099-SA places them: the short payer box of the
// three-to-a-page forms, no CFSP box and a wider account box.
std::vector<TFormBox> commonBoxes()
{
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
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 284, 39}},
        {.box = "pnDP", .tabOrder = 17, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 25,
         .bounds = {1, 24, 377, 97},
         .caption = "TRUSTEE'S/PAYER'S name, street address, city, state, and ZIP code ",
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 26, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 27,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1517"},
    });
    // Box 5's three account types stand one under the other; each may be ticked on its own.
    TBoxControl hsa = CheckControl("chHSA", "Box5HSA");
    TBoxControl archer = CheckControl("chArcher", "Box5Archer");
    TBoxControl msa = CheckControl("chMSA", "Box5MSA");
    boxes.push_back(Box(24, "pnBox5", "5", {377, 213, 130, 56}, Rel, {hsa, archer, msa}, "5"));
    // The form's boxes that hold nothing.
    boxes.push_back(UnusedBox(19, "pnBlank1", {377, 24, 130, 97}));
    boxes.push_back(UnusedBox(28, "pnBlank2", {377, 268, 263, 77}));
    boxes.push_back(UnusedBox(29, "pnBlank3", {506, 213, 134, 56}));
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-SA's own fields: three forms a sheet,
// four filer lines.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.8f});
    items.push_back(PrintField(P::Text, 7, 19.8f, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field, int index = 0) {
        return RawField(kind, row, column, field, nullptr, index);
    };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    r.laserPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.laser = LaserBlockItems({
        .tinRow = 9.8f,
        .recipientRow = 11.75f,
        .fedRow = 11.75f,
        .accountRow = 18.75f,
        .afterAccount =
            {
                f(K::Amount, 9.75f, 38, "Box1"),
                f(K::Amount, 9.75f, 52, "Box2"),
                f(K::Text, 12.3f, 43, "DistributionCode"),
                f(K::Amount, 12.75f, 52, "Box4"),
                f(K::CheckX, 14, 43.5f, "Box5HSA"),
                f(K::CheckX, 15.2f, 43.5f, "Box5Archer"),
                f(K::CheckX, 16.6f, 43.5f, "Box5MSA"),
            },
    });
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 36;
    r.dotPicture = QStringLiteral("000000000.00;(0000000.00)");
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),    f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),       l(K::FilerLine, 4, 7, 2),
        l(K::FilerLine, 5, 7, 3),       l(K::FilerLine, 6, 7, 4),
        l(K::FilerPhone, 7, 7),         l(K::FilerTin, 9, 9),
        l(K::RecipientTin, 9, 26),      f(K::Amount, 9, 41, "Box1"),
        f(K::Amount, 9, 55, "Box2"),    f(K::Text, 11, 7, "Name1", 32),
        f(K::Text, 12, 7, "Name2", 32), f(K::Text, 12, 46, "DistributionCode"),
        f(K::Amount, 12, 55, "Box4"),   f(K::CheckX, 13, 47, "Box5HSA"),
        l(K::DotStreet, 14, 7),         f(K::CheckX, 14, 47, "Box5Archer"),
        l(K::DotCity, 16, 7),           f(K::CheckX, 16, 47, "Box5MSA"),
        f(K::Text, 18, 7, "Account"),
    };
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 39;
    return r;
}

// Box 5's account types, in the order of their positions in the IRS file.
TFormField accountType(const char* field, const char* token, float line)
{
    return CheckField(field)
        .yearly()
        .readFromIrs(TIrsReadWhen::WithAmountsInYear)
        .inBox("5")
        .tokenAs(token)
        .printAt(47, line);
}

} // namespace

// 1099-SA, distributions from an HSA, Archer MSA or Medicare Advantage MSA: every own field with
// its box, its IRS amount code, its role in the totals and on Form 1096, its token, its place on
// Copy A and its screen box.
TFormFacts Form1099SaFacts()
{
    TFormFacts f;
    f.formType = ftSA;
    f.formName = "1099-SA";
    f.returnTypeCode = "M";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyMSA";
    f.form1096Row = 2;
    f.form1096Column = 39.2;
    f.screen = SmallFormScreen();
    // Form 1096 box 5 takes the gross distribution alone; boxes 2 and 4 are totalled only.
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 10.8f)
            .onScreen(20, "pnBox1", "1 Gross distribution", {377, 120, 130, 39}, "edBox1"),
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .summed()
            .tokenAs("~2")
            .printAt(56, 10.8f)
            .onScreen(21, "pnBox2", "2 Earnings on excess contrib.", {506, 120, 134, 39}, "edBox2"),
        // One digit from 1 to 6; a save may leave it blank, the file may not.
        CodeField("DistributionCode", OneToSixCodeGrammar())
            .yearly()
            .inBox("3")
            .neededToFile("Distribution code required")
            .tokenAs("~3")
            .printAt(47, 13.8f)
            .onScreen(22, "pnBox3", "3 Distribution code ", {377, 158, 130, 56},
                      "edDistributionCode", false, "|Double-click for distribution codes")
            .helpedAs(470),
        AmountField("Box4")
            .yearly()
            .inBox("4")
            .irs('4')
            .summed()
            .tokenAs("~4")
            .printAt(56, 13.8f)
            .onScreen(23, "pnBox4", "4 FMV on date of death", {506, 158, 134, 56}, "edBox4"),
        accountType("Box5HSA", "~5A", 15.1f),
        accountType("Box5Archer", "~5B", 16.2f),
        accountType("Box5MSA", "~5C", 17.7f),
    };
    f.screen.locateAccountWidth = 20;
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Each account type may be ticked; Verify reports more than one.
    f.markGroups = {
        {.box = "5",
         .marks = {{.field = "Box5HSA", .caption = "HSA . . . . . . . . "},
                   {.field = "Box5Archer", .caption = "Archer MSA . . ."},
                   {.field = "Box5MSA", .caption = "MA MSA  . . . . ."}},
         .oneMark = false,
         .sideBySide = false,
         .secondMarkFinding = "More than one item is checked in box 5"},
    };
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Kinds,
                      TVerifyStep::MarkGroups};
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.files = TReturnFiles{};
    // The instructions beside Copy B are taller than the copy.
    f.print.placeThreeAPage(3.34, 0.6);
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.raw = rawLayout();
    f.traits = TFormTraits{
        .focusCaptions = {{.control = "edDistributionCode",
                           .box = "pnBox3",
                           .focusedCaption = "3 F1 for Distribution Codes",
                           .leftCaption = "3 Distribution Code"}},
        .helpOnDoubleClick = {QStringLiteral("edDistributionCode")},
    };
    return f;
}

#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-Q form places them: no combined
// federal/state box, the account number beside the delivery point.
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
         .tabOrder = 29,
         .bounds = {1, 24, 377, 97},
         .caption = "PAYER'S/TRUSTEE'S name, address, city, state, ZIP code, and telephone number",
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 30, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 31,
         .bounds = {506, 24, 134, 97},
         .caption = "OMB No. 1545-1760"},
    });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-Q's own fields: three forms a sheet,
// four filer lines.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({});
    items.insert(items.end(), {
                                  PrintField(P::Text, 7, 19.8f, "Account"),
                              });
    return items;
}

// The fair market value of a Coverdell ESA prints with its caption, and the distribution code
// with its own, each only when there is one.
const char* const FmvCaption = " (FMV)";
const char* const DistributionCodeCaption = "DISTRIBUTION CODE ";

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
        .correctedRow = 1.8f,
        .tinRow = 9.75f,
        .recipientRow = 11.75f,
        .fedRow = 11.75f,
        .accountRow = 18.75f,
        .afterFiler =
            {
                f(K::Amount, 4.75f, 38, "Box1"),
                f(K::Amount, 7.75f, 38, "Box2"),
            },
        .afterTins =
            {
                f(K::Amount, 9.75f, 38, "Box3"),
                f(K::CheckX, 9.75f, 62.7f, "Box4"),
            },
        .afterFed =
            {
                f(K::CheckX, 11.95f, 62.7f, "Box6"),
                f(K::CheckX, 12.65f, 41.7f, "Box5P"),
                f(K::CheckX, 12.65f, 48.7f, "Box5S"),
                f(K::CheckX, 13.75f, 48.7f, "Box5C"),
                // "(FMV)" four characters after the amount's thirteen: at column 52.
                RawValue(16.75f, 38, AmountWithSuffix("FMV", "    (FMV)")),
                RawValue(17.75f, 42, TextWithPrefix("DistCode", DistributionCodeCaption)),
            },
    });
    r.laser1096Federal = false;
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 20.5f;
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Box1"),
                f(K::Amount, 7, 41, "Box2"),
                f(K::Amount, 9, 41, "Box3"),
                f(K::CheckX, 9, 66, "Box4"),
                f(K::CheckX, 11, 66, "Box6"),
                f(K::CheckX, 12, 45, "Box5P"),
                f(K::CheckX, 12, 52, "Box5S"),
                f(K::CheckX, 13, 52, "Box5C"),
                // "(FMV)" three characters after the amount's eleven: at column 55.
                RawValue(16, 41, AmountWithSuffix("FMV", "   (FMV)")),
                RawValue(17, 41, TextWithPrefix("DistCode", DistributionCodeCaption)),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 24;
    r.alignmentFlags = {QStringLiteral("Box4"), QStringLiteral("Box5P"), QStringLiteral("Box5S"),
                        QStringLiteral("Box5C"), QStringLiteral("Box6")};
    return r;
}

} // namespace

// 1099-Q, payments from qualified education programs: every own field with its box, its IRS
// amount code, its role in the totals and on Form 1096, its token, its place on Copy A and its
// screen box.
TFormFacts Form1099QFacts()
{
    // Its marks come from an IRS file with the amounts of this or the prior year only.
    constexpr auto InYear = TIrsReadWhen::WithAmountsInYear;
    TFormFacts f;
    f.formType = ftQ;
    f.formName = "1099-Q";
    f.returnTypeCode = "Q";
    f.recordNounId = 519; // recipient
    f.menu.nameOrder = {
        .name = "muMainOrderByRecipient", .caption = "Recipient Name", .index = "IX_NAME1"};
    f.windowClass = "TqyQ";
    f.form1096Row = 2;
    f.form1096Column = 24;
    f.screen = SmallFormScreen({649, 426});
    // Form 1096 box 5 takes the gross distribution; 1099-Q has no federal tax withheld.
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.7f)
            .onScreen(19, "pnBox1", "1 Gross distribution", {377, 24, 130, 49}, "edBox1"),
        // Earnings may be a loss: Verify leaves them out of its negative checks, and the file
        // carries their sign.
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .negativeChecked(false)
            .summed()
            .tokenAs("~2")
            .printAt(42, 8.7f)
            .onScreen(20, "pnBox2", "2 Earnings", {377, 72, 130, 49}, "edBox2"),
        AmountField("Box3")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3")
            .printAt(42, 10.8f)
            .onScreen(21, "pnBox3", "3 Basis", {377, 120, 130, 39}, "edBox3"),
        CheckField("Box4")
            .yearly()
            .readFromIrs(InYear)
            .inBox("4")
            .tokenAs("~4")
            .printAt(66.1f, 10.9f)
            .onScreen(22, "pnBox4", "4 Trustee-to-trustee transfer", {506, 120, 134, 39}, "chBox4"),
        // Box 5's three marks are a group (below); their boxes are the group's.
        CheckField("Box5P").yearly().readFromIrs(InYear).inBox("5").tokenAs("~5.1").printAt(45.1f,
                                                                                            13.7f),
        CheckField("Box5S").yearly().readFromIrs(InYear).inBox("5").tokenAs("~5.2").printAt(52.1f,
                                                                                            13.7f),
        CheckField("Box5C").yearly().readFromIrs(InYear).inBox("5").tokenAs("~5.3").printAt(52.1f,
                                                                                            14.8f),
        CheckField("Box6")
            .yearly()
            .readFromIrs(InYear)
            .inBox("6")
            .tokenAs("~6")
            .printAt(66.1f, 13)
            .onScreen(24, "pnBox6", "6 Check if the recipient is not", {377, 213, 263, 56},
                      "chBox6")
            .labelled({"the designated beneficiary"}),
        AmountField("FMV")
            .yearly()
            .summed()
            .tokenAs("~FMV")
            .tokenPrints(AmountWithSuffix("FMV", FmvCaption))
            .paperPrints(AmountWithSuffix("FMV", FmvCaption))
            .printAt(42, 18)
            .onScreen(25, "pnFMV", "FMV of Coverdell ESA", {377, 268, 130, 39}, "edFMV"),
        CodeField("DistCode", OneToSixCodeGrammar())
            .yearly()
            .importedCodeRefusedAs("Distribution Code, %1, is not acceptable!\r\nThe following "
                                   "distribution codes are acceptable: 1,2,3,4,5,6")
            .tokenAs("~DCODE")
            .paperPrints(TextWithPrefix("DistCode", DistributionCodeCaption))
            .printAt(45, 19)
            .onScreen(26, "pnDistCode", "Distribution Code", {506, 268, 134, 39}, "edDistCode",
                      true, "Double-click for distribution codes|")
            .helpedAs(899),
    };
    f.markGroups = {
        {.box = "5",
         .marks = {{.field = "Box5P", .caption = "Private", .left = 2},
                   {.field = "Box5S", .caption = "or State", .left = 90},
                   {.field = "Box5C", .caption = "Coverdell ESA", .left = 170}},
         .secondMarkRefused = QStringLiteral("Box 5 takes one mark: Private, State or Coverdell "
                                             "ESA"),
         .secondMarkFinding = QStringLiteral("More than one item is checked in box 5")},
    };
    f.commonBoxes = commonBoxes();
    // What to enter for a Coverdell ESA whose earnings and basis are not reported: a note
    // under the boxes, as wide as the form so that its five lines read whole, that never
    // takes the focus.
    TFormBox fmvNote = Box(27, "pnPanelNotUsed", "", {1, 344, 639, 80}, false, {});
    fmvNote.note = {QStringLiteral("If earnings and basis are not reported for Coverdell ESA"),
                    QStringLiteral("distributions, make no entry in boxes 2 and 3. Instead, you"),
                    QStringLiteral("must report the fair market value (FMV) of the Coverdell"),
                    QStringLiteral("ESA as of 12/31/2010 below.  A distribution code, although"),
                    QStringLiteral("not required, may also be entered to identify the "
                                   "distribution.")};
    f.commonBoxes.push_back(fmvNote);
    f.commonBoxes.push_back(Box(23, "pnBox5", "5 Check one: Qualified tuition program---",
                                {377, 158, 263, 56}, true,
                                {CheckControl("chBox5p", "Box5P"), CheckControl("chBox5s", "Box5S"),
                                 CheckControl("chBox5c", "Box5C")},
                                "5"));
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::MarkGroups,
                      TVerifyStep::Kinds};
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.placeThreeAPage(3.2, 0.5625);
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    f.traits.helpOnDoubleClick = {QStringLiteral("pnDistCode"), QStringLiteral("edDistCode")};
    f.traits.focusCaptions = {{.control = QStringLiteral("edDistCode"),
                               .box = QStringLiteral("pnDistCode"),
                               .focusedCaption = QStringLiteral("F1 for Distribution Codes")}};
    return f;
}

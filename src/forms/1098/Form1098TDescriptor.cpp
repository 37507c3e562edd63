/*
 * Assembles the TFormFacts that describe Form 1098-T: the own fields built by builder chains, the
 * places of the common return boxes, the preprinted Copy A items, the raw printer layout, and the
 * menu, verify, import and roll forward settings. Each helper in the unnamed namespace returns one
 * piece that Form1098TFacts stores, and amount() gives the six money boxes one shape. The checks
 * are in the rules file. Form1098TVerify is hooked in as verify's own step and
 * Form1098TImportedLineRefusal as the text import's line refusal, so both refuse a return that
 * fills box 1 and box 2.
 */
#include "Form1098TRules.h"
#include "forms/ReturnTypes.h"

#include <algorithm>

namespace {

// The boxes of the common return record as Form 1098-T places them: the filer's box and the
// student's block on the left, the institution's boxes on the right. The form has no CFSP box.
std::vector<TFormBox> commonBoxes()
{
    // Tab orders 6 to 18 walk the student's block, the own fields take 19 to 28, and the filer's
    // boxes take 29 to 31. Tabbing therefore passes the student, then boxes 1 to 10, then the
    // filer.
    return CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "STUDENT'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "STUDENT'S name"},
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
         .caption = "Service Provider / Acct. No. (see instr.)"},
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
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1574"},
    });
}

// Copy A on preprinted stock prints its amounts wider than the images do.
constexpr const char* kCopyAPicture = "0000000000.00;(00000000.00)";

// The items of the preprinted Copy A that are not 1098-T's own fields: four filer lines, the
// CORRECTED mark only, and the service provider's account.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({.correctedColumn = 33, .voidMark = false});
    // The 19.8 here is the same value that Halftime and Graduate pass to printAt as their line.
    items.push_back(PrintField(P::Text, 6.5f, 19.8f, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // f only forwards to RawField with a null picture and index 0 by default, so each entry below
    // names just its kind, row, column and field.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    TRawPrintLayout r;
    // Laser amounts take the wide Copy A picture; this layout sets no dot-matrix picture.
    r.laserPicture = QString::fromLatin1(kCopyAPicture);
    // With .account off, the account is placed by hand in afterFed. It goes once as text marked
    // blockA() at row 18.8 and once as federal-copy text at 18.7, on the row of Halftime, Graduate
    // and box 10. Dot-matrix places sit a few columns right of the laser ones; for example, box 1
    // is at laser column 38 and dot column 41.
    r.laser = LaserBlockItems({
        .account = false,
        .afterPhone =
            {
                f(K::Amount, 4.75f, 38, "Box1"),
                f(K::Amount, 7.75f, 38, "Box2"),
            },
        .afterTins =
            {
                f(K::CheckX, 9.75f, 62.6f, "Box3"),
            },
        .afterFed =
            {
                f(K::Amount, 12.75f, 38, "Box4"),
                f(K::Amount, 12.75f, 52, "Box5"),
                f(K::Amount, 16.75f, 38, "Box6"),
                f(K::CheckX, 16.75f, 62.5f, "Box7"),
                f(K::Text, 18.8f, 3, "Account").blockA(),
                f(K::FedText, 18.7f, 3, "Account"),
                f(K::CheckX, 18.7f, 34.8f, "Halftime"),
                f(K::CheckX, 18.7f, 48.5f, "Graduate"),
                f(K::Amount, 18.75f, 52, "Box10"),
            },
    });
    // Form 1096 gets no federal amount from this form, and its type mark goes at laser column 25.4
    // and dot column 29.
    r.laser1096Federal = false;
    r.laser1096TypeColumn = 25.4f;
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Box1"),
                f(K::Amount, 7, 41, "Box2"),
                f(K::CheckX, 9, 66, "Box3"),
                f(K::Amount, 12, 41, "Box4"),
                f(K::Amount, 12, 55, "Box5"),
                f(K::Amount, 16, 41, "Box6"),
                f(K::CheckX, 16, 66, "Box7"),
                f(K::CheckX, 18, 38, "Halftime"),
                f(K::CheckX, 18, 52, "Graduate"),
                f(K::Amount, 18, 55, "Box10"),
            },
    });
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 29;
    // The alignment settings list four name and street lines and the two student marks.
    r.alignmentNames = {QStringLiteral("Name1"), QStringLiteral("Name2"), QStringLiteral("Street"),
                        QStringLiteral("Street2")};
    r.alignmentFlags = {QStringLiteral("Halftime"), QStringLiteral("Graduate")};
    return r;
}

// An amount box of the form: summed, reported on Form 1096 and filed under its IRS code.
TFormField amount(const char* field, const char* box, char code, float column, float line,
                  int tabOrder, const char* caption, QRect bounds,
                  std::initializer_list<const char*> labels = {})
{
    // The box text builds the token and control names. Box "10" yields token ~10, panel pnBox10
    // and edit edBox10. Every amount made here is yearly, counted in the amount total, filed under
    // its IRS code and printed on Copy A with the wide picture.
    return AmountField(field)
        .yearly()
        .inBox(box)
        .irs(code)
        .amountTotal()
        .tokenAs(qPrintable(QStringLiteral("~") + QLatin1String(box)))
        .printAt(column, line, kCopyAPicture)
        .onScreen(tabOrder, qPrintable(QStringLiteral("pnBox") + QLatin1String(box)), caption,
                  bounds, qPrintable(QStringLiteral("edBox") + QLatin1String(box)))
        .labelled(labels);
}

} // namespace

// 1098-T, tuition statement: what the institution received (box 1) or billed (box 2) for the
// student's qualified tuition, the adjustments for a prior year, scholarships and refunds, and
// the marks of a changed reporting method, an academic period of next year, a half-time and a
// graduate student.
TFormFacts Form1098TFacts()
{
    TFormFacts f;
    f.formType = ft1098T;
    f.formName = "1098-T";
    f.returnTypeCode = "8";
    f.recordNounId = 541; // student
    f.windowClass = "TqyT98T";
    // Form 1096 takes this form's mark at row 1, column 29.1.
    f.form1096Row = 1;
    f.form1096Column = 29.1;
    f.screen = SmallFormScreen({649, 392});
    // The IRS codes stop following the box numbers after box 2. Box 4 files as '3', box 5 as '4',
    // box 6 as '5' and box 10 as '7', so a new amount cannot take its code from its box number.
    f.fields = {
        amount("Box1", "1", '1', 42, 5.9f, 19, "1 Payments received for", {377, 24, 130, 66},
               {"qualified tuition and", "related expenses"}),
        amount("Box2", "2", '2', 42, 8.9f, 20, "2 Amounts billed for qualified", {377, 89, 130, 56},
               {"tuition and related expenses"}),
        // Box 3 is not carried by the roll forward: its third box sets it.
        CheckField("Box3")
            .carriedFromLastSaved()
            .inBox("3")
            .tokenAs("~3")
            .printAt(66, 10.95f)
            .onScreen(21, "pnBox3", "3 Check if you have changed your", {377, 144, 263, 50},
                      "chBox3")
            .labelled({"reporting method for 2010 . . . . . . . . . . . . . . . . . ."}),
        amount("Box4", "4", '3', 42, 13.9f, 22, "4 Adjustments made for a", {377, 193, 130, 52},
               {"prior year"}),
        amount("Box5", "5", '4', 56, 13.9f, 23, "5 Scholarships or grants", {506, 193, 134, 52}),
        amount("Box6", "6", '5', 42, 17.9f, 24, "6 Adjustments to", {377, 244, 130, 66},
               {"scholarships or grants", "for a prior year"}),
        CheckField("Box7")
            .yearly()
            .inBox("7")
            .tokenAs("~7")
            .printAt(66, 17.9f)
            .onScreen(25, "pnBox7", "7 Check this box if the ", {506, 244, 134, 100}, "chBox7")
            .labelled({"amount in box 1 or 2 ", "includes amounts for", "an academic period",
                       "beginning January-", "March 2011 . . . . . ."}),
        CheckField("Halftime")
            .yearly()
            .inBox("8")
            .tokenAs("~8")
            .printAt(38, 19.8f)
            .onScreen(26, "pnBox8", "8 Half-time", {377, 309, 65, 60}, "chHalftime")
            .labelled({"student"}),
        CheckField("Graduate")
            .yearly()
            .inBox("9")
            .tokenAs("~9")
            .printAt(52, 19.8f)
            .onScreen(27, "pnBox9", "9 Graduate", {441, 309, 66, 60}, "chGraduate")
            .labelled({"student"}),
        amount("Box10", "10", '7', 56, 20, 28, "10 Reimbursements/Refunds", {506, 343, 134, 40}),
    };
    // amount() takes no hint, so Box10's hint is set afterwards, found by field name, on the first
    // screen control, the edBox10 edit that onScreen created. Renaming the field would leave the
    // hint unset without any error.
    for (TFormField& field : f.fields)
        if (field.field == QLatin1String("Box10"))
            field.screen.controls.front().hint = QStringLiteral(
                "If you are an insurer, enter the total amount of reimbursements or refunds of "
                "qualified tuition and related expenses that you made for the student during "
                "2010.|");
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // Verify checks the account, then runs Form1098TVerify for both boxes 1 and 2 and a negative
    // box 5, then runs the negatives step.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Own, TVerifyStep::Negatives};
    f.verify.own = &Form1098TVerify;
    // The relabelled third box of the roll forward marks every rolled return's box 3.
    f.rollForward =
        TRollForward{.thirdBox = TRollForward::ThirdBox{
                         .caption = "Check if you have changed your reporting method for 2010",
                         .help = 2400,
                         .meaning = TRollForward::ThirdBox::Meaning::Sets,
                         .fields = {QStringLiteral("Box3")}}};
    f.irsImport = TIrsImport{};
    // A text import line with nonzero amounts in both box 1 and box 2 is refused with the same
    // message that verify gives.
    f.textImport = TTextImport{.lineRefusal = &Form1098TImportedLineRefusal};
    f.print.placeThreeAPage(6.4);
    // Only the first pressure seal layout changes, and only its height, to 3.375.
    f.print.pressureSeal[0].height = 3.375;
    f.print.commonItems = commonPrintItems();
    // False matches the four filer lines that commonPrintItems puts on Copy A.
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    f.menu.nameOrder = {
        .name = "muMainOrderByStudentName", .caption = "Student Name", .index = "IX_NAME1"};
    // The user information item loses its separator. The client memo item is recaptioned Student
    // Instructions, placed after it in the File menu and followed by a separator.
    f.menu.items = {
        {.name = "muMainFileUserInformation", .separatorAfter = false},
        {.name = "muMainFileClientMemo",
         .menu = "muMainFile",
         .after = "muMainFileUserInformation",
         .caption = "Student Instructions...",
         .separatorAfter = true},
    };
    f.repeatsTinType = false;
    f.traits = TFormTraits{
        .wrappedClientText = TWrappedClientText{.clientField = "1098TInstructions",
                                                .tokenPrefix = "~INS",
                                                .lines = 25,
                                                .widthPixels = 672,
                                                .fontFace = "Arial",
                                                .pixelSize = 11,
                                                .menuHint = "Additional Copy B instructions|"},
    };
    return f;
}

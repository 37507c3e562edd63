/*
 * Describes Form 5498-SA to the rest of the program as one TFormFacts value. Form5498SaFacts sets
 * the form's identity, menu, screen, fields, required entries, verify steps and import and file
 * settings. It takes three more pieces from the file-local helpers: the screen boxes of the common
 * return record, the preprinted Copy A items and the raw-printer layout. The helpers share no
 * state, and each one builds and returns a fresh value. The same field names ("Box1" to "Box5",
 * "Box6HSA", "Box6Archer", "Box6MSA") appear in the field list, the box 6 check controls and both
 * raw layouts, so they must change together.
 */
#include "forms/ReturnTypes.h"

namespace {

// The boxes of the common return record as Form 5498-SA places them: those of 5498-ESA, with
// the participant and the trustee.
std::vector<TFormBox> commonBoxes()
{
    // Tab orders run from 6 to 18 for the recipient boxes and from 26 to 28 for the trustee and
    // OMB boxes. Numbers 19 to 23 belong to the amount fields' onScreen boxes, 24 and 25 to box 6
    // and the first unused box added below, and 29 to the last unused box. Bounds run left, top,
    // width, height: the trustee box {1, 24, 377, 97} ends at 121, where the ID boxes start at
    // 120.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "PARTICIPANT'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "PARTICIPANT'S name"},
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
         .tabOrder = 26,
         .bounds = {1, 24, 377, 97},
         .caption = "TRUSTEE'S name, street address, city, state, and ZIP code ",
         .hint = "Click here to edit TRUSTEE information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 27,
         .bounds = {1, 120, 150, 39},
         .caption = "TRUSTEE'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 28,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1518"},
    });
    // Box 6's kinds of account stand one under the other, each text left of its check box.
    TBoxControl hsa = CheckControl("chHSA", "Box6HSA");
    hsa.captionLeft = true;
    // The dotted captions are padded with dots and spaces to about the same length.
    hsa.caption = QStringLiteral("HSA . . . . . . . . ");
    TBoxControl archer = CheckControl("chArcher", "Box6Archer");
    archer.captionLeft = true;
    archer.caption = QStringLiteral("Archer MSA . . .");
    TBoxControl msa = CheckControl("chMSA", "Box6MSA");
    msa.captionLeft = true;
    msa.caption = QStringLiteral("MA MSA  . . . . .");
    // Box 6 {377, 213, 132, 56} sits under box 4 {377, 158, 132, 56} in the same column, and it
    // holds the three check controls in the order HSA, Archer, MSA. pnUnused2 {508, 213} fills the
    // space under box 5. pnUnused1 {377, 268, 263, 77} spans both columns, as wide as box 3, down
    // to the bottom at 345.
    boxes.insert(boxes.end(),
                 {
                     Box(24, "pnBox6", "6", {377, 213, 132, 56}, true, {hsa, archer, msa}, "6"),
                     // The paper form leaves these boxes unused.
                     UnusedBox(25, "pnUnused1", {377, 268, 263, 77}),
                     UnusedBox(29, "pnUnused2", {508, 213, 132, 56}),
                 });
    return boxes;
}

// The items of the preprinted Copy A that are not 5498-SA's own fields: three forms a sheet,
// four filer lines; the form has no void box.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // The filer telephone line is kept (phoneLine 8.7), where 5498-ESA removes it. The TIN,
    // recipient and federal lines each stand 0.7 lower than 5498-ESA's: 10.7 against 10, 12.7
    // against 12, 15.7 against 15 and 17.7 against 17.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.75f,
                                                     .voidMark = false,
                                                     .filerLine = 4.7f,
                                                     .filerLines = 4,
                                                     .phoneLine = 8.7f,
                                                     .tinLine = 10.7f,
                                                     .recipientTinColumn = 26,
                                                     .recipientLine = 12.7f,
                                                     .fedNameLine = 12.7f,
                                                     .fedStreetLine = 15.7f,
                                                     .fedCityLine = 17.7f});
    // The account line follows the same 0.7 shift: row 19.7 here against 19 on 5498-ESA.
    items.push_back(PrintField(P::Text, 7, 19.7f, "Account"));
    return items;
}

// How the form prints on the raw printers: three forms a page of 22 lines; the laser rows and
// columns of each item (rows from the top of the form's slot) and the dot-matrix lines and
// columns. Box 1 and the box 6 marks stand lower on the overlaid copies.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // f and l only forward to RawField and RawLine with their defaults (no picture, index 0), so
    // each item of the tables below reads on one line. f names a record field; l picks an item by
    // its kind, and by its index for numbered lines such as FilerLine 1 to 4 and RecipientLine 1
    // to 6.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    // laserPicture is left as TRawPrintLayout starts it, unlike on 5498-ESA.
    TRawPrintLayout r;
    // Boxes 4 and 5 share row 12.5 at columns 38 and 52 because they stand side by side, as their
    // screen boxes do at the same top, 158. The three box 6 marks step down 1.4 rows (13.8, 15.2,
    // 16.6), one per stacked caption.
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 29.75f, "CorrectedG"),
        l(K::FilerLine, 3.8f, 3, 1),
        l(K::FilerLine, 4.8f, 3, 2),
        l(K::FilerLine, 5.8f, 3, 3),
        l(K::FilerLine, 6.8f, 3, 4),
        l(K::FilerPhone, 7.8f, 3),
        l(K::FilerTin, 9.8f, 7),
        l(K::RecipientTin, 9.8f, 23),
        f(K::FedText, 11.7f, 3, "Name1"),
        f(K::FedText, 12.7f, 3, "Name2"),
        l(K::FedStreet, 14.7f, 3),
        l(K::FedCity, 16.7f, 3),
        l(K::RecipientLine, 11.8f, 3, 1),
        l(K::RecipientLine, 12.8f, 3, 2),
        l(K::RecipientLine, 13.8f, 3, 3),
        l(K::RecipientLine, 14.8f, 3, 4),
        l(K::RecipientLine, 15.8f, 3, 5),
        l(K::RecipientLine, 16.8f, 3, 6),
        f(K::Amount, 4.8f, 38, "Box1").lowerWithOverlay(0.2f),
        f(K::CheckX, 13.8f, 43, "Box6HSA").lowerWithOverlay(0.2f),
        f(K::CheckX, 15.2f, 43, "Box6Archer").lowerWithOverlay(0.2f),
        f(K::CheckX, 16.6f, 43, "Box6MSA").lowerWithOverlay(0.2f),
        f(K::Text, 18.8f, 4, "Account"),
        f(K::Amount, 7.8f, 38, "Box2"),
        f(K::Amount, 9.8f, 38, "Box3"),
        f(K::Amount, 12.5f, 38, "Box4"),
        f(K::Amount, 12.5f, 52, "Box5"),
    };
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 61.5f;
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Box1"),
                f(K::Amount, 7, 41, "Box2"),
                f(K::Amount, 9, 41, "Box3"),
                f(K::Amount, 12, 41, "Box4"),
                f(K::Amount, 12, 55, "Box5"),
                f(K::CheckX, 13, 46, "Box6HSA"),
                f(K::CheckX, 15, 46, "Box6Archer"),
                f(K::CheckX, 16, 46, "Box6MSA"),
            },
    });
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 65;
    return r;
}

} // namespace

// 5498-SA, HSA, Archer MSA or Medicare Advantage MSA information: every own field with its box,
// its IRS amount code, its role in the totals and on Form 1096, its token, its place on Copy A
// and its screen box.
TFormFacts Form5498SaFacts()
{
    // Names the read rule shared by the three box 6 check fields. The amount fields set no
    // readFromIrs.
    constexpr auto InYear = TIrsReadWhen::WithAmountsInYear;
    TFormFacts f;
    f.formType = ft5498SA;
    f.formName = "5498-SA";
    f.returnTypeCode = "K";
    f.recordNounId = 521; // participant
    f.menu.nameOrder = {
        .name = "muMainOrderByParticipantName", .caption = "Participant Name", .index = "IX_NAME1"};
    f.windowClass = "Tqy5498MSA";
    f.form1096Row = 2;
    f.form1096Column = 65.5;
    f.screen = SmallFormScreen();
    f.screen.modeIcon = {607, 84};
    // Form 1096 box 5 takes box 1 alone; the others are totalled and shown.
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.75f)
            .onScreen(19, "pnBox1", "1 Employee or self-employed", {377, 24, 130, 55}, "edBox1")
            .labelled({"person's Archer MSA contrib.", "made in 2010, 2011 for 2010"}),
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .summed()
            .tokenAs("~2")
            .printAt(42, 8.7f)
            .onScreen(20, "pnBox2", "2 Total contributions made in", {377, 78, 130, 43}, "edBox2")
            .labelled({"2010"}),
        AmountField("Box3")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3")
            .printAt(42, 10.7f)
            .onScreen(21, "pnBox3", "3 Total HSA or Archer MSA contrib. made in 2011 for 2010",
                      {377, 120, 263, 39}, "edBox3"),
        AmountField("Box4")
            .yearly()
            .inBox("4")
            .irs('4')
            .summed()
            .tokenAs("~4")
            .printAt(42, 13.7f)
            .onScreen(22, "pnBox4", "4 Rollover contributions", {377, 158, 132, 56}, "edBox4"),
        AmountField("Box5")
            .yearly()
            .inBox("5")
            .irs('5')
            .summed()
            .tokenAs("~5")
            .printAt(56, 13.7f)
            .onScreen(23, "pnBox5", "5 Fair market value of HSA,", {508, 158, 132, 56}, "edBox5")
            .labelled({"Archer MSA, or MA MSA"}),
        CheckField("Box6HSA").yearly().inBox("6").readFromIrs(InYear).tokenAs("~6A").printAt(46.5f,
                                                                                             14.8f),
        CheckField("Box6Archer")
            .yearly()
            .inBox("6")
            .readFromIrs(InYear)
            .tokenAs("~6B")
            .printAt(46.5f, 16.25f),
        CheckField("Box6MSA").yearly().inBox("6").readFromIrs(InYear).tokenAs("~6C").printAt(46.5f,
                                                                                             17.6f),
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
    f.print.commonItems = commonPrintItems();
    // false matches the four filer lines that commonPrintItems asks for and that the laser layout
    // prints as FilerLine 1 to 4.
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

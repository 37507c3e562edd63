#include "forms/ReturnTypes.h"

namespace {

// The boxes of the common return record as Form 5498-ESA places them: no CFSP box, a wider
// account box, and the recipient is the beneficiary.
std::vector<TFormBox> commonBoxes()
{
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "BENEFICIARY'S SS No."},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "BENEFICIARY'S name"},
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
         .caption = "TRUSTEE'S or ISSUER'S name, street address, city, state, and ZIP code ",
         .hint = "Click here to edit TRUSTEE/ISSUER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 26,
         .bounds = {1, 120, 150, 39},
         .caption = "TRUSTEE'S/ISSUER'S ID No."},
        {.box = "pnOMBInformation",
         .tabOrder = 27,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1815"},
    });
    // The paper form leaves the boxes below box 2 unused.
    boxes.insert(boxes.end(), {
                                  UnusedBox(21, "pnUnused1", {377, 120, 130, 39}),
                                  UnusedBox(22, "pnUnused2", {506, 120, 134, 39}),
                                  UnusedBox(23, "pnUnused3", {377, 158, 130, 56}),
                                  UnusedBox(24, "pnUnused4", {377, 213, 263, 132}),
                                  UnusedBox(28, "pnUnused5", {506, 158, 134, 56}),
                              });
    return boxes;
}

// The items of the preprinted Copy A that are not 5498-ESA's own fields: three forms a sheet,
// four filer lines and no telephone line; the form has no void box.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.8f,
                                                     .voidMark = false,
                                                     .filerLine = 4.8f,
                                                     .filerLines = 4,
                                                     .tinLine = 10,
                                                     .recipientTinColumn = 26,
                                                     .recipientLine = 12,
                                                     .fedNameLine = 12,
                                                     .fedStreetLine = 15,
                                                     .fedCityLine = 17});
    std::erase_if(items, [](const TPrintItem& item) { return item.kind == P::FilerPhone; });
    items.push_back(PrintField(P::Text, 7, 19, "Account"));
    return items;
}

// How the form prints on the raw printers: three forms a page of 22 lines; the laser rows and
// columns of each item (rows from the top of the form's slot) and the dot-matrix lines and
// columns. The overlaid copies stand half a line lower from the TINs on and carry the
// telephone line.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    r.laserPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 29.5f, "CorrectedG"),
        l(K::FilerLine, 3.85f, 3, 1),
        l(K::FilerLine, 4.85f, 3, 2),
        l(K::FilerLine, 5.85f, 3, 3),
        l(K::FilerLine, 6.85f, 3, 4),
        l(K::FilerPhone, 7.85f, 3).withOverlay(),
        l(K::FilerTin, 9.25f, 7).lowerWithOverlay(0.5f),
        l(K::RecipientTin, 9.25f, 23).lowerWithOverlay(0.5f),
        f(K::FedText, 11.05f, 3, "Name1"),
        f(K::FedText, 12.05f, 3, "Name2"),
        l(K::FedStreet, 14.05f, 3),
        l(K::FedCity, 16.05f, 3),
        l(K::RecipientLine, 11.05f, 3, 1).lowerWithOverlay(0.7f),
        l(K::RecipientLine, 12.05f, 3, 2).lowerWithOverlay(0.7f),
        l(K::RecipientLine, 13.05f, 3, 3).lowerWithOverlay(0.7f),
        l(K::RecipientLine, 14.05f, 3, 4).lowerWithOverlay(0.7f),
        l(K::RecipientLine, 15.05f, 3, 5).lowerWithOverlay(0.7f),
        l(K::RecipientLine, 16.05f, 3, 6).lowerWithOverlay(0.7f),
        f(K::Text, 18.05f, 4, "Account").lowerWithOverlay(0.7f),
        f(K::Amount, 4.3f, 38, "Box1"),
        f(K::Amount, 7.1f, 38, "Box2"),
    };
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 57;
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),
        f(K::Amount, 3, 41, "Box1"),
        l(K::FilerLine, 4, 7, 2),
        l(K::FilerLine, 5, 7, 3),
        l(K::FilerLine, 6, 7, 4),
        f(K::Amount, 6, 41, "Box2"),
        l(K::FilerTin, 8, 9),
        l(K::RecipientTin, 8, 26),
        f(K::Text, 10, 7, "Name1", nullptr, 32),
        f(K::Text, 11, 7, "Name2", nullptr, 32),
        l(K::DotStreet, 13, 7),
        l(K::DotCity, 15, 7),
        f(K::Text, 17, 7, "Account"),
    };
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 60;
    return r;
}

} // namespace

// 5498-ESA, Coverdell ESA contribution information: its two amounts with their boxes, IRS
// amount codes, roles in the totals and on Form 1096, tokens, places on Copy A and screen boxes.
TFormFacts Form5498EsaFacts()
{
    TFormFacts f;
    f.formType = ft5498ESA;
    f.formName = "5498-ESA";
    f.returnTypeCode = "V";
    f.recordNounId = 579; // beneficiary
    f.menu.nameOrder = {
        .name = "muMainOrderByBeneficiaryName", .caption = "Beneficiary Name", .index = "IX_NAME1"};
    f.windowClass = "Tqy5498ESA";
    f.form1096Row = 2;
    f.form1096Column = 60;
    f.screen = SmallFormScreen();
    f.screen.locateAccountWidth = 20;
    f.fields = {
        AmountField("Box1")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.3f)
            .onScreen(19, "pnBox1", "1 Coverdell ESA contributions", {377, 24, 130, 49}, "edBox1"),
        AmountField("Box2")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 7.8f)
            .onScreen(20, "pnBox2", "2 Rollover contributions", {377, 72, 130, 49}, "edBox2"),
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
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

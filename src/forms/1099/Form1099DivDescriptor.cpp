/*
 * Assembles the 1099-DIV descriptor: Form1099DivFacts fills one TFormFacts with the form's
 * identity, its own fields, the shared record's screen boxes, the Copy A print items, the raw
 * printer layouts and the box-to-box limits. Each helper in the unnamed namespace builds one of
 * those parts and keeps no state. Form1099DivFacts calls each helper once and stores what it
 * returns. The only ordering need inside it is that the field list is complete before the loop
 * that sets text controls to upper case, because that loop touches only the fields already
 * present.
 */
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-DIV form places them: the recipient's
// block comes first in the tab order, and its last row holds the account, the CFSP code, the
// Foreign box, the delivery point and the second TIN notice; left of box 5 the form is unused.
std::vector<TFormBox> commonBoxes()
{
    // Bounds are left, top, width and height in pixels, and neighbouring boxes overlap by one
    // pixel: pnRecipientName spans x 1 to 339 and pnNameControl starts at 338. Tab orders 0 to 13
    // run through the recipient block and the payer and OMB boxes take 28 to 30. The form's own
    // fields in Form1099DivFacts fill 14 to 27 between them.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 0, .bounds = {150, 138, 61, 39}},
        {.box = "pnRecipientId", .tabOrder = 1, .bounds = {240, 138, 138, 39}},
        {.box = "pnRecipientName", .tabOrder = 2, .bounds = {1, 176, 338, 56}},
        {.box = "pnNameControl", .tabOrder = 3, .bounds = {338, 176, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 4, .bounds = {1, 231, 338, 56}},
        {.box = "pnApartment", .tabOrder = 5, .bounds = {338, 231, 40, 56}},
        {.box = "pnCity", .tabOrder = 6, .bounds = {1, 286, 241, 39}},
        {.box = "pnState", .tabOrder = 7, .bounds = {241, 286, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 8, .bounds = {284, 286, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 9, .bounds = {338, 286, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 10, .bounds = {1, 324, 163, 39}},
        {.box = "pnCFSP", .tabOrder = 11, .bounds = {163, 324, 44, 39}},
        {.box = "pnForeign", .tabOrder = 12, .bounds = {206, 324, 44, 39}},
        {.box = "pnDP", .tabOrder = 13, .bounds = {249, 324, 55, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 28,
         .bounds = {1, 24, 377, 115},
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 29, .bounds = {1, 138, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 30,
         .bounds = {506, 24, 103, 115},
         .caption = "OMB No. 1545-0110"},
    });
    // Box 5 has nothing beside it on the left.
    boxes.push_back(UnusedBox(31, "pnUnused", {377, 252, 130, 39}));
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-DIV's own fields: two forms a sheet,
// five filer lines and a second street line on the federal copy.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // filerLines = 5 matches filerFiveLines set in Form1099DivFacts and the five FilerLine entries
    // of each raw layout. The federal copy's second street line, 21.8, falls between its street at
    // 20.8 and its city at 23.8.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.8f,
                                                     .correctedColumn = 33.35f,
                                                     .filerLine = 5.5f,
                                                     .filerLines = 5,
                                                     .phoneLine = 11.25f,
                                                     .tinLine = 14.5f,
                                                     .recipientLine = 18,
                                                     .fedNameLine = 17.5f,
                                                     .fedStreetLine = 20.8f,
                                                     .fedCityLine = 23.8f,
                                                     .fedStreet2Line = 21.8f});
    items.push_back(PrintField(P::Text, 7.5f, 27, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns. On the laser printer the
// marks and the filer block stand lower on the overlay pages than on the preprinted form.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    // Two forms share each laser page, each with a 33-line slot. Every laser row below is measured
    // within that slot, and the deepest, the account at 25.85, stays inside it.
    TRawPrintLayout r;
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void").withOverlay(),
        f(K::CheckX, 1.75f, 29.5f, "CorrectedG").withOverlay(),
        f(K::CheckX, 1.9f, 21.5f, "Void").withoutOverlay(),
        f(K::CheckX, 1.9f, 29.5f, "CorrectedG").withoutOverlay(),
        l(K::FilerLine, 4.8f, 3, 1).withOverlay(),
        l(K::FilerLine, 5.8f, 3, 2).withOverlay(),
        l(K::FilerLine, 6.8f, 3, 3).withOverlay(),
        l(K::FilerLine, 7.8f, 3, 4).withOverlay(),
        l(K::FilerLine, 8.8f, 3, 5).withOverlay(),
        l(K::FilerPhone, 10.8f, 3).withOverlay(),
        l(K::FilerLine, 4.5f, 3, 1).withoutOverlay(),
        l(K::FilerLine, 5.5f, 3, 2).withoutOverlay(),
        l(K::FilerLine, 6.5f, 3, 3).withoutOverlay(),
        l(K::FilerLine, 7.5f, 3, 4).withoutOverlay(),
        l(K::FilerLine, 8.5f, 3, 5).withoutOverlay(),
        l(K::FilerPhone, 10, 3).withoutOverlay(),
        l(K::FilerTin, 13.5f, 7),
        l(K::RecipientTin, 13.5f, 23),
        l(K::RecipientLine, 16.5f, 3, 1),
        l(K::RecipientLine, 17.5f, 3, 2),
        l(K::RecipientLine, 18.5f, 3, 3),
        l(K::RecipientLine, 19.5f, 3, 4),
        l(K::RecipientLine, 20.5f, 3, 5),
        l(K::RecipientLine, 21.5f, 3, 6),
        f(K::FedText, 16, 3, "Name1"),
        f(K::FedText, 17, 3, "Name2"),
        l(K::FedStreet, 19.8f, 3),
        f(K::FedText, 20.8f, 3, "Street2"),
        l(K::FedCity, 22.8f, 3),
        f(K::Text, 25.85f, 4, "Account"),
        f(K::CheckX, 25.8f, 33, "SecondTINNotice"),
        f(K::Amount, 4.5f, 38, "Ordinary"),
        f(K::Amount, 7.5f, 38, "QualifiedDividends"),
        f(K::Amount, 10.3f, 38, "Capital"),
        f(K::Amount, 10.3f, 52, "S1250"),
        f(K::Amount, 13.5f, 38, "S1202"),
        f(K::Amount, 13.5f, 52, "Collectibles"),
        f(K::Amount, 15.8f, 38, "Nondividend"),
        f(K::Amount, 15.8f, 52, "Federal"),
        f(K::Amount, 17.8f, 52, "Investment"),
        f(K::Amount, 20.5f, 38, "ForeignTax"),
        f(K::Text, 20.5f, 53, "ForeignCountry"),
        f(K::Amount, 22.8f, 38, "Cash"),
        f(K::Amount, 22.8f, 52, "NonCash"),
    };
    r.laser1096TypeColumn = 51.5f;
    r.dotLinesPerForm = 33;
    r.dotFormsPerPage = 2;
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),
        f(K::Amount, 3, 41, "Ordinary"),
        l(K::FilerLine, 4, 7, 2),
        l(K::FilerLine, 5, 7, 3),
        l(K::FilerLine, 6, 7, 4),
        f(K::Amount, 6, 41, "QualifiedDividends"),
        l(K::FilerLine, 7, 7, 5),
        l(K::FilerPhone, 9, 7),
        f(K::Amount, 9, 41, "Capital"),
        f(K::Amount, 9, 55, "S1250"),
        l(K::FilerTin, 12, 9),
        l(K::RecipientTin, 12, 26),
        f(K::Amount, 12, 41, "S1202"),
        f(K::Amount, 12, 55, "Collectibles"),
        f(K::Text, 15, 7, "Name1", nullptr, 32),
        f(K::Amount, 15, 41, "Nondividend"),
        f(K::Amount, 15, 55, "Federal"),
        f(K::Text, 16, 7, "Name2", nullptr, 32),
        f(K::Amount, 17, 55, "Investment"),
        l(K::DotStreet, 19, 7),
        f(K::Text, 20, 7, "Street2", nullptr, 32),
        f(K::Amount, 20, 41, "ForeignTax"),
        f(K::Text, 20, 57, "ForeignCountry"),
        l(K::DotCity, 22, 7),
        f(K::Amount, 22, 41, "Cash"),
        f(K::Amount, 22, 55, "NonCash"),
        f(K::Text, 25, 7, "Account"),
        f(K::CheckX, 25, 36, "SecondTINNotice"),
    };
    r.dot1096TypeColumn = 55;
    r.alignmentFlags = {QStringLiteral("SecondTINNotice")};
    return r;
}

// An amount box of the form's right half: its field with its box, its IRS amount code, its
// token and Copy A place, and its screen box.
TFormField amountBox(const char* field, const char* box, char code, float column, float line,
                     int tabOrder, const char* boxName, const char* caption, QRect bounds,
                     const char* control)
{
    // Every amount box is yearly and summed, and the caller adds amountTotal or federal where the
    // box needs it. The token is a tilde plus the box upper-cased, so box 1a becomes ~1A and box 3
    // becomes ~3.
    return AmountField(field)
        .yearly()
        .inBox(box)
        .irs(code)
        .summed()
        .tokenAs((QByteArray("~") + QByteArray(box).toUpper()).constData())
        .printAt(column, line)
        .onScreen(tabOrder, boxName, caption, bounds, control);
}

// Each box whose amount is part of another's: at most that one, as the save and Verify hold it.
std::vector<TOrderedLimit> limits()
{
    // One string-table id is passed for both texts, so the same wording is shown when saving and
    // reported by Verify.
    const auto atMost = [](const char* part, const char* whole, int text) {
        return TOrderedLimit{.value = ReturnValue(part),
                             .atMost = ReturnValue(whole),
                             .message = LoadStr(text),
                             .finding = LoadStr(text)};
    };
    // Each pair is checked on its own, not summed. With 2a at 100, a 2b, 2c and 2d of 80 each all
    // pass, because each one alone is at most 100.
    return {atMost("QualifiedDividends", "Ordinary", 1062), atMost("S1250", "Capital", 1065),
            atMost("S1202", "Capital", 1066), atMost("Collectibles", "Capital", 1070)};
}

} // namespace

// 1099-DIV, dividends and distributions: every own field with its box, its IRS amount code, its
// role in the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099DivFacts()
{
    TFormFacts f;
    f.formType = ftDIV;
    f.formName = "1099-DIV";
    f.returnTypeCode = "1";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyDIVI";
    f.combinedFederalState = true;
    f.form1096Row = 1;
    f.form1096Column = 55.1;
    // The screen boxes fit the client area. The rightmost reach x 506 + 139 = 645, and the lowest,
    // boxes 8 and 9, end at y 328 + 39 = 367, inside 649 by 386.
    f.screen.clientSize = {649, 386};
    f.screen.containerSize = {649, 389};
    f.screen.modeIcon = {612, 91};
    f.screen.locator = {218, 149};
    // Own fields take tab orders 14 to 27 in screen order, with the second TIN notice first, on
    // the recipient block's last row. Only 1a, 2a, 3, 8 and 9 carry amountTotal. 1b and 2b to 2d,
    // which limits() keeps within 1a and 2a, do not, and box 4 is marked federal instead. Box 7 is
    // text and is read from the IRS file only along with the year's amounts. Left-half amounts
    // print at column 42 and right-half ones at 56.
    f.fields = {
        SecondTinNoticeField(36.25f, 26.9f, 14, {303, 324, 75, 39}),
        amountBox("Ordinary", "1a", '1', 42, 5.5f, 15, "pnOrdinary", "1a Total ordinary dividends",
                  {377, 24, 130, 58}, "edOrdinary")
            .amountTotal(),
        amountBox("QualifiedDividends", "1b", '2', 42, 8.5f, 16, "pnQualifiedDividends",
                  "1b Qualified dividends", {377, 81, 130, 58}, "edQualifiedDividends"),
        amountBox("Capital", "2a", '3', 42, 11.25f, 17, "pnCapital", "2a Total capital gain distr.",
                  {377, 138, 130, 39}, "edCapital")
            .amountTotal(),
        amountBox("S1250", "2b", '6', 56, 11.25f, 18, "pnS1250", "2b Unrecap. Sec. 1250 gain",
                  {506, 138, 139, 39}, "edS1250"),
        amountBox("S1202", "2c", '7', 42, 14.5f, 19, "pnS1202", "2c Section 1202 gain",
                  {377, 176, 130, 39}, "edS1202"),
        amountBox("Collectibles", "2d", '8', 56, 14.5f, 20, "pnCollectibles",
                  "2d Collectibles (28%) gain", {506, 176, 139, 39}, "edCollectibles"),
        amountBox("Nondividend", "3", '9', 42, 16.85f, 21, "pnNondividend",
                  "3 Nondividend distributions", {377, 214, 130, 39}, "edNondividend")
            .amountTotal(),
        amountBox("Federal", "4", 'A', 56, 16.85f, 22, "pnFederal", "4 Federal income tax withheld",
                  {506, 214, 139, 39}, "edFederal")
            .federal(),
        amountBox("Investment", "5", 'B', 56, 18.85f, 23, "pnInvestment", "5 Investment expenses",
                  {506, 252, 139, 39}, "edInvestment"),
        amountBox("ForeignTax", "6", 'C', 42, 21.5f, 24, "pnForeignTax", "6 Foreign tax paid",
                  {377, 290, 130, 39}, "edForeignTax"),
        TextField("ForeignCountry")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("7")
            .tokenAs("~7")
            .printAt(57, 21.5f)
            .onScreen(25, "pnForeignCountry", "7 Foreign country or US poss", {506, 290, 139, 39},
                      "edForeignCountry", true,
                      "Leave this box blank if a regulated~investment company reported the~"
                      "foreign tax in box 6.|"),
        amountBox("Cash", "8", 'D', 42, 23.8f, 26, "pnCash", "8 Cash liquidation distr.",
                  {377, 328, 130, 39}, "edCash")
            .amountTotal(),
        amountBox("NonCash", "9", 'E', 56, 23.8f, 27, "pnNonCash", "9 Noncash liquidation distr.",
                  {506, 328, 139, 39}, "edNonCash")
            .amountTotal(),
    };
    // Any field of kind Text, such as ForeignCountry, gets upper-case entry on its first screen
    // control. front() needs each such field to have at least one control, and the loop only sees
    // fields already in the list.
    for (TFormField& field : f.fields)
        if (field.kind == TFormField::Kind::Text)
            field.screen.controls.front().upperCase = true;
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.limits = limits();
    // The box limits come first, then the account, the CFSP code and the negative amounts.
    f.verify.steps = {TVerifyStep::Limits, TVerifyStep::Account, TVerifyStep::Cfsp,
                      TVerifyStep::Negatives};
    // Roll-forward, IRS import, text import and the return files take their default settings here;
    // 1099-G supplies hooks in the same places.
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.menu.items = {{.name = "muMainFileImportClient", .caption = "Another Client's Returns"}};
    f.textImport = TTextImport{};
    // Two forms print to a page, as in both raw layouts, and pressure-seal output uses legal
    // paper, which 1099-G turns off.
    f.print.formsPerPage = 2;
    f.print.textPitch = 5.5;
    f.print.secondImage = {.left = 0.5, .top = 0.25, .width = 7.3, .height = 4.6};
    f.print.pressureSeal[0] = {.left = 0.625, .top = 0.5, .width = 7.3, .height = 4.6};
    f.print.legalPaperForPressureSeal = true;
    f.print.commonItems = commonPrintItems();
    // Five filer lines, matching filerLines = 5 in commonPrintItems and the five FilerLine entries
    // of each raw layout.
    f.filerFiveLines = true;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

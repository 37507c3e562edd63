#include "forms/ReturnTypes.h"

#include <algorithm>

namespace {

// The corporation's and shareholder's boxes as Form 1099-CAP places them: the shareholder's
// block under the corporation's, boxes 1 to 4 beside them, the footnote of box 2 under them and
// box 5, which the form leaves unused.
std::vector<TFormBox> commonBoxes()
{
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "SHAREHOLDER'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "SHAREHOLDER'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 284, 39}},
        {.box = "pnForeign", .tabOrder = 17, .bounds = {338, 306, 40, 39}},
        {.box = "pnDP", .tabOrder = 18, .bounds = {284, 306, 55, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 30,
         .bounds = {1, 24, 377, 97},
         .caption = "CORPORATION'S name, street address, city, state, ZIP code, and telephone no.",
         .hint = "Click here to edit CORPORATE information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 31,
         .bounds = {1, 120, 150, 39},
         // The longer payer word leaves room for "No." only.
         .caption = "CORPORATION'S Federal ID No."},
        {.box = "pnOMBInformation",
         .tabOrder = 32,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1814"},
    });
    TFormBox footnote = Box(24, "pnFootnote", "* The shareholder cannot claim a loss based on the",
                            {377, 213, 263, 56}, false, {});
    footnote.labels = {QStringLiteral("amount in box 2.")};
    TFormBox box5 = Box(25, "pnBox5", "5", {377, 268, 263, 77}, false, {}, "5");
    box5.patternFilled = true;
    boxes.insert(boxes.end(), {footnote, box5});
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-CAP's own fields: three forms a sheet,
// four filer lines, the TINs lower than on the other forms, and a recipient block of five lines
// without the apartment: neither its first line nor a second name prints.
std::vector<TPrintItem> commonPrintItems()
{
    std::vector<TPrintItem> items = CopyABlockItems({.tinLine = 11.25f,
                                                     .recipientTinColumn = 26,
                                                     .recipientLine = 13,
                                                     .fedNameLine = 13.9f,
                                                     .fedStreetLine = 15.9f,
                                                     .fedCityLine = 17.9f});
    std::erase_if(items, [](const TPrintItem& item) {
        return (item.kind == TPrintItem::Kind::RecipientLine && item.index == 1) ||
               (item.kind == TPrintItem::Kind::FedText && item.field == QLatin1String("Name2"));
    });
    items.push_back(PrintField(TPrintItem::Kind::Text, 7, 19.9f, "Account"));
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    constexpr const char* Date = "MM/dd/yyyy";
    TRawPrintLayout r;
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 30, "CorrectedG"),
        l(K::FilerLine, 3.8f, 3, 1),
        l(K::FilerLine, 4.8f, 3, 2),
        l(K::FilerLine, 5.8f, 3, 3),
        l(K::FilerLine, 6.8f, 3, 4),
        f(K::Date, 3.8f, 39, "TransactionDate", Date),
        f(K::Amount, 5.8f, 38, "Receipts"),
        l(K::FilerPhone, 7.8f, 3),
        RawValue(7.8f, 38, CountOf("Shares", "0000000000")),
        f(K::Text, 7.8f, 53, "Classes"),
        l(K::FilerTin, 9.7f, 7),
        l(K::RecipientTin, 9.7f, 22),
        l(K::RecipientLine, 11.8f, 3, 1).withOverlay(),
        l(K::RecipientLine, 12.8f, 3, 2).withOverlay(),
        l(K::RecipientLine, 13.8f, 3, 3).withOverlay(),
        l(K::RecipientLine, 14.8f, 3, 4).withOverlay(),
        l(K::RecipientLine, 15.8f, 3, 5).withOverlay(),
        l(K::RecipientLine, 16.8f, 3, 6).withOverlay(),
        // The preprinted copy's block, built without the apartment, has five lines at most.
        l(K::RecipientLine, 12.8f, 3, 2).withoutOverlay(),
        l(K::RecipientLine, 13.8f, 3, 3).withoutOverlay(),
        l(K::RecipientLine, 14.8f, 3, 4).withoutOverlay(),
        l(K::RecipientLine, 15.8f, 3, 5).withoutOverlay(),
        l(K::RecipientLine, 16.8f, 3, 6).withoutOverlay(),
        f(K::FedText, 12.75f, 3, "Name1"),
        l(K::FedStreet, 14.75f, 3),
        l(K::FedCity, 16.75f, 3),
        f(K::Text, 18.75f, 4, "Account"),
    };
    r.laser1096Federal = false;
    r.laser1096TypeColumn = 46.5f;
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),     f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),        f(K::Date, 3, 43, "TransactionDate", Date),
        l(K::FilerLine, 4, 7, 2),        l(K::FilerLine, 5, 7, 3),
        f(K::Amount, 5, 41, "Receipts"), l(K::FilerLine, 6, 7, 4),
        l(K::FilerPhone, 7, 7),          RawValue(7, 41, CountOf("Shares", "000000000")),
        f(K::Text, 7, 55, "Classes"),    l(K::FilerTin, 10, 9),
        l(K::RecipientTin, 10, 26),      f(K::Text, 12, 7, "Name1", nullptr, 32),
        l(K::DotStreet, 14, 7),          l(K::DotCity, 16, 7),
        f(K::Text, 18, 7, "Account"),
    };
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 50;
    r.alignmentDates = {QStringLiteral("TransactionDate")};
    return r;
}

// The date of the sale or exchange: the box takes days up to the end of the year after the tax
// year, its calendar lists the years from the prior one; a save requires it, the text import
// takes an empty column, the IRS file import a date.
TDateFacts transactionDate()
{
    TDateFacts date;
    date.latest = LastDayOfNextYear;
    date.yearListFrom = -1;
    date.import.latestChecked = true;
    date.verifyText = QStringLiteral("Date is required");
    return date;
}

} // namespace

// 1099-CAP, changes in corporate control and capital structure: every own field with its box,
// its IRS amount code, its role on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099CapFacts()
{
    TFormFacts f;
    f.formType = ftCAP;
    f.formName = "1099-CAP";
    f.returnTypeCode = "P";
    f.recordNounId = 581; // shareholder
    f.menu.nameOrder = {
        .name = "muMainOrderByShareholderName", .caption = "Shareholder Name", .index = "IX_NAME1"};
    f.windowClass = "TqyCAP";
    f.form1096Row = 1;
    f.form1096Column = 50;
    f.screen = SmallFormScreen();
    f.fields = {
        DateField("TransactionDate")
            .yearly()
            .dated(transactionDate())
            .requiredBeforeTin(QStringLiteral("Date of sale or exchange required"))
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("1")
            .tokenAs("~1")
            .printAt(42.5f, 4.9f)
            .onScreen(20, "pnBox1", "1 Date of sale or exchange", {377, 24, 130, 49}, "edBox1",
                      false),
        AmountField("Receipts")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(41, 6.9f)
            .onScreen(21, "pnBox2", "2 Aggregate amount rec'd*", {377, 72, 130, 49}, "edBox2"),
        IntegerField("Shares")
            .yearly()
            .importedNeededWhenNew()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("3")
            .summed()
            .negativeChecked()
            .tokenAs("~3", "00000000")
            .tokenPrints(CountOf("", "00000000"))
            .printAt(42, 8.9f, "000000000")
            .onScreen(22, "pnBox3", "3 No. of shares exchanged", {377, 120, 130, 39}, "edBox3"),
        TextField("Classes")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("4")
            .tokenAs("~4")
            .printAt(56, 8.9f)
            .onScreen(23, "pnBox4", "4 Classes of stock exchanged", {506, 120, 134, 39}, "edBox4"),
    };
    for (TFormField& field : f.fields) {
        if (field.field == QLatin1String("Shares"))
            field.screen.controls.front().maxLength = 8;
        // The payee record carries ten characters of the classes, fewer than the table holds.
        if (field.field == QLatin1String("Classes")) {
            field.screen.controls.front().upperCase = true;
            field.screen.controls.front().maxLength = 10;
        }
    }
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Dates};
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.placeThreeAPage();
    f.print.commonItems = commonPrintItems();
    f.print.copyAWithoutApartment = true;
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

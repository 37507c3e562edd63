/*
 * Assembles the TFormFacts of Form 1099-B, which prints two forms a page in 33-line slots and
 * carries five filer lines and the corporation's two lines. The helpers return the common box
 * places, the Copy A block, a raw layout spelled out item by item, the amountBox shape of the
 * money boxes and the mark group of box 2. Form1099BFacts builds the fields, adjusts them by name
 * and kind in one loop, then stores the rest. Form1099BVerify is hooked in as verify's own step.
 */
#include "Form1099BRules.h"
#include "forms/ReturnTypes.h"

namespace {

// The boxes of the common return record as the 1099-B form places them: the corporation's name
// stands under the recipient's address, above the account row.
std::vector<TFormBox> commonBoxes()
{
    // Tab orders start at 0 here. The recipient block takes 0 to 9, the corporation box 10, the
    // account row 11 to 13, the second TIN notice 14, the own fields 15 to 29 and the payer's
    // boxes 31 to 33. The account row runs account, foreign, then DP, and the notice box at {296,
    // 379, 82, 39} ends it at 378.
    return CommonBoxes({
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
        {.box = "pnAccountNumber", .tabOrder = 11, .bounds = {1, 379, 199, 39}},
        {.box = "pnForeign", .tabOrder = 12, .bounds = {199, 379, 44, 39}},
        {.box = "pnDP", .tabOrder = 13, .bounds = {242, 379, 55, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 31,
         .bounds = {1, 24, 377, 115},
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 32, .bounds = {1, 138, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 33,
         .bounds = {506, 24, 103, 115},
         .caption = "OMB No. 1545-0715"},
    });
}

// The items of the preprinted Copy A that are not 1099-B's own fields: two forms a sheet, five
// filer lines and a second street line on the federal copy.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items = CopyABlockItems({.filerLine = 5,
                                                     .filerLines = 5,
                                                     .phoneLine = 11,
                                                     .tinLine = 14.5f,
                                                     .recipientLine = 17,
                                                     .fedNameLine = 16.8f,
                                                     .fedStreetLine = 19.8f,
                                                     .fedCityLine = 23.5f,
                                                     .fedStreet2Line = 20.8f});
    items.push_back(PrintField(P::Text, 7, 29.8f, "Account"));
    return items;
}

// Box 3 and the amounts below it are one place wider than box 2 on the form's images; on the
// preprinted copy and the laser printer every box but 2 is wider still.
const char* const WidePicture = "000000000.00;(0000000.00)";
// WidestPicture equals the Copy A picture of 1098-T and 1099-A; WidePicture has one place fewer on
// each side.
const char* const WidestPicture = "0000000000.00;(00000000.00)";

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns. On the laser printer the
// filer block stands lower on the overlay pages than on the preprinted form.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    // l places a line that belongs to no field, such as a filer, recipient or TIN line. Its index
    // picks which of the numbered lines it is, 1 to 5 for the filer and 1 to 6 for the recipient.
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    // 33 lines a form and two forms a page give a 66-line page on both printers.
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    r.laserPicture = QString::fromLatin1(WidestPicture);
    // Each filer line and the phone appear twice. With the overlay they stand 0.6 rows lower (rows
    // 4.5 to 8.5 and 10.5) than without it (3.9 to 7.9 and 9.9). The recipient block has six
    // lines, rows 17 to 22, and Shares prints with a nine-digit picture only when positive.
    r.laser = {
        f(K::CheckX, 1.8f, 21.75f, "Void"),
        f(K::CheckX, 1.8f, 29.75f, "CorrectedG"),
        l(K::FilerLine, 4.5f, 3, 1).withOverlay(),
        l(K::FilerLine, 5.5f, 3, 2).withOverlay(),
        l(K::FilerLine, 6.5f, 3, 3).withOverlay(),
        l(K::FilerLine, 7.5f, 3, 4).withOverlay(),
        l(K::FilerLine, 8.5f, 3, 5).withOverlay(),
        l(K::FilerPhone, 10.5f, 3).withOverlay(),
        l(K::FilerLine, 3.9f, 3, 1).withoutOverlay(),
        l(K::FilerLine, 4.9f, 3, 2).withoutOverlay(),
        l(K::FilerLine, 5.9f, 3, 3).withoutOverlay(),
        l(K::FilerLine, 6.9f, 3, 4).withoutOverlay(),
        l(K::FilerLine, 7.9f, 3, 5).withoutOverlay(),
        l(K::FilerPhone, 9.9f, 3).withoutOverlay(),
        l(K::RecipientLine, 17, 3, 1),
        l(K::RecipientLine, 18, 3, 2),
        l(K::RecipientLine, 19, 3, 3),
        l(K::RecipientLine, 20, 3, 4),
        l(K::RecipientLine, 21, 3, 5),
        l(K::RecipientLine, 22, 3, 6),
        f(K::FedText, 15.8f, 3, "Name1"),
        f(K::FedText, 16.8f, 3, "Name2"),
        l(K::FedStreet, 18.8f, 3),
        f(K::FedText, 19.8f, 3, "Street2"),
        l(K::FedCity, 21.8f, 3),
        l(K::FilerTin, 13.3f, 7),
        l(K::RecipientTin, 13.3f, 24),
        f(K::Text, 24.8f, 3, "CorporateLine1"),
        f(K::Text, 25.8f, 3, "CorporateLine2"),
        f(K::Text, 28.8f, 4, "Account"),
        f(K::CheckX, 28.75f, 33, "SecondTINNotice"),
        f(K::Date, 4.1f, 39, "Sale", "MM/dd/yyyy"),
        f(K::Text, 7.1f, 39, "Cusip"),
        f(K::Amount, 10, 37.5f, "Stocks"),
        f(K::CheckX, 9, 55.4f, "Gp"),
        f(K::CheckX, 9.95f, 55.4f, "Gplc"),
        f(K::Amount, 13.3f, 38, "Bartering"),
        f(K::Amount, 13.3f, 52, "Federal"),
        RawValue(16.3f, 38, CountOf("Shares", "000000000", TPrintValue::Shown::Positive)),
        f(K::Text, 16.3f, 53, "Classes"),
        f(K::Text, 19, 39, "Description"),
        f(K::Amount, 22.5f, 38, "Profit"),
        f(K::Amount, 22.5f, 52, "UnrealLastYear"),
        f(K::Amount, 25.5f, 38, "UnrealThisYear"),
        f(K::Amount, 25.5f, 52, "Aggregate"),
        f(K::CheckX, 27.6f, 62.5f, "Box12"),
    };
    r.laser1096TypeColumn = 35.5f;
    r.dotLinesPerForm = 33;
    r.dotFormsPerPage = 2;
    // The dot-matrix printer takes the narrower picture, while the laser printer and Copy A take
    // WidestPicture.
    r.dotPicture = QString::fromLatin1(WidePicture);
    // Entries here run in order of line and, within a line, of column. The second TIN notice
    // prints as XX through MarkOf instead of a check mark, and Shares prints whenever it is
    // nonzero, where the laser prints it only when positive.
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),
        f(K::Date, 3, 42, "Sale", "MM/dd/yyyy"),
        l(K::FilerLine, 4, 7, 2),
        l(K::FilerLine, 5, 7, 3),
        l(K::FilerLine, 6, 7, 4),
        f(K::Text, 6, 42, "Cusip"),
        l(K::FilerLine, 7, 7, 5),
        f(K::CheckX, 8, 59, "Gp"),
        l(K::FilerPhone, 9, 7),
        f(K::Amount, 9, 41, "Stocks"),
        f(K::CheckX, 9, 59, "Gplc"),
        l(K::FilerTin, 13, 9),
        l(K::RecipientTin, 13, 26),
        f(K::Amount, 13, 41, "Bartering"),
        f(K::Amount, 13, 55, "Federal"),
        f(K::Text, 15, 7, "Name1", nullptr, 32),
        f(K::Text, 16, 7, "Name2", nullptr, 32),
        RawValue(16, 41, CountOf("Shares", "000000000", TPrintValue::Shown::NonZero)),
        f(K::Text, 16, 56, "Classes"),
        l(K::DotStreet, 18, 7),
        f(K::Text, 18, 41, "Description"),
        f(K::Text, 19, 7, "Street2", nullptr, 32),
        l(K::DotCity, 22, 7),
        f(K::Amount, 22, 41, "Profit"),
        f(K::Amount, 22, 55, "UnrealLastYear"),
        f(K::Text, 24, 7, "CorporateLine1"),
        f(K::Text, 25, 7, "CorporateLine2"),
        f(K::Amount, 25, 41, "UnrealThisYear"),
        f(K::Amount, 25, 55, "Aggregate"),
        f(K::CheckX, 27, 66, "Box12"),
        f(K::Text, 28, 7, "Account"),
        RawValue(28, 36, MarkOf("SecondTINNotice", "XX")),
    };
    r.dot1096TypeColumn = 39;
    // The three marks the alignment settings list.
    r.alignmentFlags = {QStringLiteral("SecondTINNotice"), QStringLiteral("Gp"),
                        QStringLiteral("Gplc")};
    return r;
}

// A money box of the form: its field with its box, its IRS amount code, its token and Copy A
// place (with their pictures) and its screen box.
TFormField amountBox(const char* field, const char* box, char code, const char* tokenPicture,
                     float column, float line, int tabOrder, const char* boxName,
                     const char* caption, QRect bounds, const char* control)
{
    // The box text makes the token, so box "8" gives ~8 with the caller's picture, while Copy A
    // always takes WidestPicture. The field is only summed. Callers add amountTotal() for
    // bartering, federal() for the tax withheld, and negativeChecked(false) for the profit and
    // loss boxes.
    return AmountField(field)
        .yearly()
        .inBox(box)
        .irs(code)
        .summed()
        .tokenAs((QByteArray("~") + box).constData(), tokenPicture)
        .printAt(column, line, WidestPicture)
        .onScreen(tabOrder, boxName, caption, bounds, control);
}

// Box 2 reports gross proceeds or gross proceeds less commissions, never both; an amount in it
// needs one of the two for a client that files originals, and no amount clears them.
TMarkGroup grossProceeds()
{
    // Gp and Gplc share box 2's group at left 4 and 112. Stocks is the amount they qualify, and
    // markNeeded is the message for an amount that has neither mark.
    return {.box = "2",
            .marks = {{.field = "Gp", .caption = "Gross proceeds", .left = 4},
                      {.field = "Gplc", .caption = "Gross proceeds less ...", .left = 112}},
            .amount = "Stocks",
            .markNeeded = "You must specify how gross proceeds were reported to IRS"};
}

} // namespace

// 1099-B, proceeds from broker and barter exchange transactions: every own field with its box,
// its IRS amount code, its role in the totals and on Form 1096, its token, its place on Copy A
// and its screen box.
TFormFacts Form1099BFacts()
{
    // Set in the loop below on the four profit and loss amounts.
    const char* const lossHint = "Enter losses as a negative number|";
    // The sale date may fall as late as the last day of next year, with yearListFrom at -1, and
    // the import checks that latest date too.
    TDateFacts sale{.latest = LastDayOfNextYear, .yearListFrom = -1};
    sale.import.latestChecked = true;

    TFormFacts f;
    f.formType = ftB;
    f.formName = "1099-B";
    f.returnTypeCode = "B";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyB";
    f.form1096Row = 1;
    f.form1096Column = 39.1;
    // Sizes for this taller screen. The locator takes names and accounts 20 wide, and its edit
    // control is edSale.
    f.screen.clientSize = {649, 447};
    f.screen.containerSize = {649, 450};
    f.screen.modeIcon = {612, 91};
    f.screen.locator = {218, 149};
    f.screen.locateNameWidth = 20;
    f.screen.locateAccountWidth = 20;
    f.screen.locateEditControl = QStringLiteral("edSale");
    f.screen.openControl = QStringLiteral("coTINType");
    // The export chooser offers the corporation's lines before the account, as the window
    // shows them.
    TFormField corporation = TextField("CorporateLine1")
                                 .lasting()
                                 .exportedBeforeAccount()
                                 .tokenAs("~C1")
                                 .printAt(6.5f, 25.8f)
                                 .onScreen(10, "pnCorporation", "CORPORATION'S name",
                                           {1, 324, 377, 56}, "edCorporateLine1", false);
    // A second edit in the same pnCorporation box carries CorporateLine2, whose own field row has
    // no screen box.
    corporation.screen.controls.push_back(TextControl("edCorporateLine2", "CorporateLine2"));
    // Only bartering and the tax withheld are asked not to be negative: a loss is.
    f.fields = {
        std::move(corporation),
        TextField("CorporateLine2")
            .lasting()
            .exportedBeforeAccount()
            .tokenAs("~C2")
            .printAt(6.5f, 26.8f),
        SecondTinNoticeField(36.4f, 29.8f, 14, {296, 379, 82, 39}),
        DateField("Sale")
            .yearly()
            .dated(sale)
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("1a")
            .tokenAs("~1A")
            .printAt(43, 5.5f)
            .onScreen(15, "pnSale", "1a Date of sale", {377, 24, 130, 39}, "edSale", true,
                      "For broker transactions, enter the trade date of the sale or exchange. "
                      "For barter exchanges, enter the date that cash, property, a credit, or "
                      "scrip is actually or constructively received.|"),
        TextField("Cusip")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("1b")
            .tokenAs("~1B")
            .printAt(42.5f, 8.5f)
            .onScreen(16, "pnCusip", "1b CUSIP No.", {377, 62, 130, 39}, "edCusip", true,
                      "For transactional reporting by brokers, enter the CUSIP (Committee on "
                      "Uniform Security Identification Procedures) number of the obligation.|"),
        AmountField("Stocks")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .negativeChecked(false)
            .tokenAs("~2")
            .printAt(42, 11)
            .onScreen(17, "pnStocks", "2 Stocks, bonds, etc.", {377, 100, 130, 39}, "edStocks"),
        // The marks of box 2 stand in a box of their own under it; their group lays them out.
        CheckField("Gp")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("2")
            .tokenAs("~2A")
            .printAt(58.8f, 10.1f)
            .onScreen(18, "pnGrossProceeds", "Reported to IRS:", {377, 138, 268, 39}, "chGP"),
        CheckField("Gplc")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("2")
            .tokenAs("~2B")
            .printAt(58.8f, 11.1f),
        amountBox("Bartering", "3", '3', WidePicture, 42, 14.5f, 20, "pnBartering", "3 Bartering",
                  {377, 176, 130, 39}, "edBartering")
            .amountTotal(),
        amountBox("Federal", "4", '4', WidePicture, 56, 14.5f, 21, "pnFederal",
                  "4 Federal income tax withheld", {506, 176, 139, 39}, "edFederal")
            .federal(),
        IntegerField("Shares")
            .lasting()
            .summed()
            .importedAs(TImportPosition::Rule::CountAdded)
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .zeroWhenIrsNotNumber()
            .inBox("5")
            .tokenAs("~5")
            .tokenPrints(CountOf("", "00000000", TPrintValue::Shown::NonZero))
            .printAt(42, 17.8f)
            .paperPrints(CountOf("", "000000000", TPrintValue::Shown::Positive))
            .onScreen(22, "pnShares", "5 No. of shares exchanged", {377, 214, 130, 39}, "edShares"),
        TextField("Classes")
            .lasting()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("6")
            .tokenAs("~6")
            .printAt(57, 17.8f)
            .onScreen(23, "pnClasses", "6 Classes of stock exchanged", {506, 214, 139, 39},
                      "edClasses"),
        TextField("Description")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("7")
            .tokenAs("~7")
            .printAt(44, 20.4f)
            .onScreen(24, "pnDescription", "7 Description", {377, 252, 268, 39}, "edDescription"),
        amountBox("Profit", "8", '6', WidePicture, 42, 23.8f, 25, "pnProfit",
                  "8 Profit or loss realized in ", {377, 290, 130, 49}, "edProfit")
            .negativeChecked(false)
            .labelled({"2010"}),
        amountBox("UnrealLastYear", "9", '7', WidePicture, 56, 23.8f, 26, "pnUnrealLastYear",
                  "9 Unrealized profit or loss on", {506, 290, 139, 49}, "edUnrealLastYear")
            .negativeChecked(false)
            .labelled({"open contracts--12/31/2009"}),
        amountBox("UnrealThisYear", "10", '8', WidePicture, 42, 26.8f, 27, "pnUnrealThisYear",
                  "10 Unrealized profit or loss on", {377, 338, 130, 49}, "edUnrealThisYear")
            .negativeChecked(false)
            .labelled({"open contracts--12/31/2010"}),
        amountBox("Aggregate", "11", '9', WidePicture, 56, 26.8f, 28, "pnAggregate",
                  "11 Aggregate profit or loss", {506, 338, 139, 49}, "edAggregate")
            .negativeChecked(false),
        CheckField("Box12")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("12")
            .tokenAs("~12")
            .printAt(65.9f, 28.85f)
            .onScreen(29, "pnBox12", "12 Check the box if recipient cannot take a loss on",
                      {377, 386, 268, 49}, "chBox12")
            .labelled({"their tax return based on the amount in box 2 . . . . "}),
    };
    // Text fields' controls are set upper case except those of CorporateLine1's field. That field
    // also holds the edCorporateLine2 control, so both corporation lines keep their case, while
    // Cusip, Classes and Description are upper-cased.
    for (TFormField& field : f.fields) {
        if (field.kind == TFormField::Kind::Text && field.field != QLatin1String("CorporateLine1"))
            for (TBoxControl& control : field.screen.controls)
                control.upperCase = true;
        // The loss hint goes to Profit, UnrealLastYear, UnrealThisYear and Aggregate. Stocks does
        // not get it, even though its negatives are not checked either.
        if (field.kind == TFormField::Kind::Amount && field.field != QLatin1String("Stocks") &&
            field.field != QLatin1String("Bartering") && field.field != QLatin1String("Federal"))
            field.screen.hint = QString::fromLatin1(lossHint);
        // Eight places, the width of the token's count picture.
        if (field.field == QLatin1String("Shares"))
            field.screen.controls.front().maxLength = 8;
        // Gp's box gets both check boxes: chGP with its hint, then a new chGPLC bound to Gplc.
        if (field.field == QLatin1String("Gp")) {
            field.screen.controls.front().hint = QStringLiteral("Gross proceeds|");
            TBoxControl lessCommissions = CheckControl("chGPLC", "Gplc");
            lessCommissions.hint =
                QStringLiteral("Gross proceeds less commissions~and option premiums|");
            field.screen.controls.push_back(lessCommissions);
        }
        // The date box's help topic, as the other forms' date boxes have it.
        if (field.field == QLatin1String("Sale"))
            field.screen.help = 458;
    }
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.markGroups = {grossProceeds()};
    // Negatives are checked before Form1099BVerify's own findings.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Own};
    f.verify.own = &Form1099BVerify;
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    // Two forms a page at text pitch 5.5. The second image is 0.1 shorter than the first, and
    // pressure seal stock prints on legal paper at left 0.625 and top 0.5.
    f.print.formsPerPage = 2;
    f.print.textPitch = 5.5;
    f.print.firstImage = {.left = 0.5, .top = 0.25, .width = 7.3, .height = 4.7};
    f.print.secondImage = {.left = 0.5, .top = 0.25, .width = 7.3, .height = 4.6};
    f.print.pressureSeal[0] = {.left = 0.625, .top = 0.5, .width = 7.3, .height = 4.6};
    f.print.legalPaperForPressureSeal = true;
    f.print.commonItems = commonPrintItems();
    // True, matching the five filer lines of the Copy A block and of the raw layout.
    f.filerFiveLines = true;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

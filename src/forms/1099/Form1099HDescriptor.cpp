#include "Form1099HRules.h"
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

#include <algorithm>

namespace {

// The boxes of the common return record as the 1099-H form places them. The form has no account
// number, CFSP code, second-TIN notice or state boxes; the account number's place holds the
// display of what is not yet distributed over the months (the window's own).
std::vector<TFormBox> commonBoxes()
{
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "RECIPIENT'S ID No."},
        {.box = "pnRecipientName", .tabOrder = 8, .bounds = {1, 158, 338, 58}},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 58}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 215, 338, 58}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 215, 40, 58}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 272, 247, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {247, 272, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {290, 272, 49, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 272, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 310, 290, 39}, .caption = ""},
        {.box = "pnDP", .tabOrder = 17, .bounds = {290, 310, 49, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {338, 310, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 19,
         .bounds = {1, 24, 377, 97},
         .caption =
             "ISSUER'S/PROVIDER'S name, address, city, state, ZIP code, and telephone number",
         .hint = "Click here to edit ISSUER/PROVIDER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 20,
         .bounds = {1, 120, 150, 39},
         .caption = "ISSUER'S/PROVIDER'S ID No."},
        {.box = "pnOMBInformation",
         .tabOrder = 21,
         .bounds = {506, 24, 97, 97},
         .caption = "OMB No. 1545-1813"},
    });
    // The account box holds the window's display of the undistributed amount instead.
    for (TFormBox& b : boxes)
        if (b.name == QLatin1String("pnAccountNumber")) {
            b.controls.clear();
            b.hint.clear();
        }
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-H's own fields: a three-line filer block.
std::vector<TPrintItem> commonPrintItems()
{
    return CopyABlockItems({.filerColumn = 6.4f,
                            .filerLine = 5,
                            .filerLines = 3,
                            .phoneLine = 8,
                            .tinLine = 9.8f,
                            .recipientTinColumn = 26.5f,
                            .recipientColumn = 6.4f,
                            .recipientLine = 12.5f,
                            .fedNameLine = 12.3f,
                            .fedStreetLine = 15.5f,
                            .fedCityLine = 17.5f});
}

// One month of boxes 3 to 14: its IRS amount code, its place on Copy A and on the screen.
TFormField month(const char* field, const char* box, char code, const char* token, float column,
                 float line, int tabOrder, const char* boxName, const char* caption, QRect bounds,
                 const char* control)
{
    return AmountField(field)
        .yearly()
        .inBox(box)
        .irs(code)
        .summed()
        .tokenAs(token)
        .printAt(column, line)
        .onScreen(tabOrder, boxName, caption, bounds, control);
}

// Box 2 on the raw printers: the number of months as it is, 0 too.
TPrintValue monthsCount()
{
    return CountOf("Months", nullptr, TPrintValue::Shown::ZeroToo);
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
    TRawPrintLayout r;
    // With an overlay the telephone line and the TINs stand a row lower, the recipient block
    // 0.2 row and the last four months 0.3 row.
    const auto month = [](float row, float column, const char* field, float lower = 0) {
        return RawField(TRawItem::Kind::Amount, row, column, field).lowerWithOverlay(lower);
    };
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 30, "CorrectedG"),
        l(K::FilerLine, 3.8f, 3, 1),
        l(K::FilerLine, 4.8f, 3, 2),
        l(K::FilerLine, 5.8f, 3, 3),
        f(K::Amount, 4.3f, 38, "HCTCAdvance"),
        l(K::FilerPhone, 6.8f, 3).lowerWithOverlay(1),
        RawValue(6.8f, 44, monthsCount()),
        l(K::FilerTin, 8.8f, 7).lowerWithOverlay(1),
        l(K::RecipientTin, 8.8f, 23).lowerWithOverlay(1),
        month(8.8f, 38, "Jan"),
        month(8.8f, 52, "Jul"),
        month(10.8f, 38, "Feb"),
        month(10.8f, 52, "Aug"),
        l(K::RecipientLine, 11.4f, 3, 1).lowerWithOverlay(0.2f),
        l(K::RecipientLine, 12.4f, 3, 2).lowerWithOverlay(0.2f),
        l(K::RecipientLine, 13.4f, 3, 3).lowerWithOverlay(0.2f),
        l(K::RecipientLine, 14.4f, 3, 4).lowerWithOverlay(0.2f),
        l(K::RecipientLine, 15.4f, 3, 5).lowerWithOverlay(0.2f),
        l(K::RecipientLine, 16.4f, 3, 6).lowerWithOverlay(0.2f),
        f(K::FedText, 11, 3, "Name1"),
        f(K::FedText, 12, 3, "Name2"),
        l(K::FedStreet, 14.5f, 3),
        l(K::FedCity, 16.4f, 3),
        month(12.8f, 38, "Mar"),
        month(12.8f, 52, "Sep"),
        month(14.6f, 38, "Apr"),
        month(14.6f, 52, "Oct"),
        month(16.4f, 38, "May", 0.3f),
        month(16.4f, 52, "Nov", 0.3f),
        month(18.2f, 38, "Jun", 0.3f),
        month(18.2f, 52, "Dec", 0.3f),
    };
    r.laser1096Federal = false;
    r.laser1096TypeColumn = 62;
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3.0f, 7, 1),
        l(K::FilerLine, 4.0f, 7, 2),
        l(K::FilerLine, 5.0f, 7, 3),
        f(K::Amount, 3, 41, "HCTCAdvance"),
        l(K::FilerPhone, 6, 7),
        RawValue(6, 47, monthsCount()),
        l(K::FilerTin, 8, 9),
        l(K::RecipientTin, 8, 26),
        f(K::Amount, 8, 41, "Jan"),
        f(K::Amount, 8, 55, "Jul"),
        f(K::Text, 10, 7, "Name1", nullptr, 32),
        f(K::Amount, 10, 41, "Feb"),
        f(K::Amount, 10, 55, "Aug"),
        f(K::Text, 11, 7, "Name2", nullptr, 32),
        f(K::Amount, 12, 41, "Mar"),
        f(K::Amount, 12, 55, "Sep"),
        l(K::DotStreet, 14, 7),
        f(K::Amount, 14, 41, "Apr"),
        f(K::Amount, 14, 55, "Oct"),
        l(K::DotCity, 16, 7),
        f(K::Amount, 16, 41, "May"),
        f(K::Amount, 16, 55, "Nov"),
        f(K::Amount, 18, 41, "Jun"),
        f(K::Amount, 18, 55, "Dec"),
    };
    r.dot1096Federal = false;
    r.dot1096TypeColumn = 65;
    r.dot1096TypeMark = QStringLiteral("XX");
    return r;
}

} // namespace

// 1099-H, health coverage tax credit advance payments: the year's amount in box 1, the number of
// months in box 2 and each month's amount in boxes 3 to 14, which may not add up to more than
// box 1.
TFormFacts Form1099HFacts()
{
    TFormFacts f;
    f.formType = ftH;
    f.formName = "1099-H";
    f.returnTypeCode = "J";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyH";
    f.form1096Row = 1;
    f.form1096Column = 65.2;
    f.screen.clientSize = {649, 354};
    f.screen.refreshAfterLocate = true;
    f.screen.containerSize = {646, 353};
    f.screen.modeIcon = {607, 83};
    f.screen.locator = {218, 131};
    const int topStrip[6] = {185, 247, 337, 428, 485, 546};
    std::copy(std::begin(topStrip), std::end(topStrip), f.screen.topStrip);
    f.screen.shortPayerBox = true;
    // Only the memo and the telephone line open the client; a long address takes 8 points.
    f.screen.payerBoxOpensClient = false;
    f.screen.payerMemoLongPoints = 8;
    f.fields = {
        AmountField("HCTCAdvance")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.3f)
            .onScreen(22, "pnBox1", "1 HCTC advance payments", {377, 24, 130, 49}, "edHCTC"),
        // A count of the year's months, which the totals do not sum.
        IntegerField("Months")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inRange(0, MonthsOfCoverageMax, "Months Eligible")
            .inBox("2")
            .tokenAs("~2", "00")
            .printAt(46, 7.8f, "00")
            .onScreen(23, "pnBox2", "2 No. of months for which", {377, 72, 130, 49}, "edMonths"),
        month("Jan", "3", '2', "~3", 42, 9.8f, 24, "pnJan", "3 Jan.", {377, 120, 130, 39}, "edJan"),
        month("Feb", "4", '3', "~4", 42, 11.8f, 25, "pnFeb", "4 Feb.", {377, 158, 130, 39},
              "edFeb"),
        month("Mar", "5", '4', "~5", 42, 13.8f, 26, "pnMar", "5 Mar.", {377, 196, 130, 39},
              "edMar"),
        month("Apr", "6", '5', "~6", 42, 15.5f, 27, "pnApr", "6 Apr.", {377, 234, 130, 39},
              "edApr"),
        month("May", "7", '6', "~7", 42, 17.5f, 28, "pnMay", "7 May", {377, 272, 130, 39}, "edMay"),
        month("Jun", "8", '7', "~8", 42, 19.2f, 29, "pnJune", "8 June", {377, 310, 130, 39},
              "edJune"),
        month("Jul", "9", '8', "~9", 56, 9.8f, 30, "pnJuly", "9 July", {506, 120, 134, 39},
              "edJuly"),
        month("Aug", "10", '9', "~10", 56, 11.8f, 31, "pnAug", "10 Aug.", {506, 158, 134, 39},
              "edAug"),
        month("Sep", "11", 'A', "~11", 56, 13.8f, 32, "pnSep", "11 Sep.", {506, 196, 134, 39},
              "edSep"),
        month("Oct", "12", 'B', "~12", 56, 15.5f, 33, "pnOct", "12 Oct.", {506, 234, 134, 39},
              "edOct"),
        month("Nov", "13", 'C', "~13", 56, 17.5f, 34, "pnNov", "13 Nov.", {506, 272, 134, 39},
              "edNov"),
        month("Dec", "14", 'D', "~14", 56, 19.2f, 35, "pnDec", "14 Dec.", {506, 310, 134, 39},
              "edDec"),
    };
    for (TFormField& field : f.fields)
        if (field.field == QLatin1String("Months")) {
            field.screen.labels = {QStringLiteral("HCTC payments received")};
            TBoxControl& months = field.screen.controls.front();
            months.maxLength = 2;
            months.upperCase = true;
        }
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.ownRule = &CheckHctcReturn;
    f.verify.steps = {TVerifyStep::Negatives, TVerifyStep::Own};
    f.verify.own = &Form1099HVerify;
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.calculatedFields = {{.name = QStringLiteral("CheckSum"),
                           .size = 0,
                           .value = &HctcCheckSum,
                           .type = FieldType::Currency,
                           .sumOf = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
                                     "Oct", "Nov", "Dec"}}};
    f.print.placeThreeAPage();
    f.print.amountPicture = QStringLiteral("00000000.00;(000000.00)");
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.filerThreeLines = true;
    f.hasAccount = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    f.traits = TFormTraits{
        .balanceDisplay = TBalanceDisplay{.box = "pnAccountNumber",
                                          .control = "LED",
                                          .hint = "Not yet distributed",
                                          .help = 194,
                                          .value = &Form1099HUndistributed},
    };
    return f;
}

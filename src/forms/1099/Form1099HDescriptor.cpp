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
    constexpr bool Rel = true;
    constexpr bool Fixed = false;

    const auto [tinType, tin, zip, zipExt, deliveryPoint] = CommonControls();

    std::vector<TFormBox> boxes{
        Box(6, "pnTINType", "TIN Type", {150, 120, 61, 39}, Fixed, {tinType}),
        Box(7, "pnRecipientId", "RECIPIENT'S ID No.", {240, 120, 138, 39}, Fixed, {tin}),
        Box(8, "pnRecipientName", "RECIPIENT'S name", {1, 158, 338, 58}, Fixed,
            {TextControl("edName1", "Name1"), TextControl("edName2", "Name2")}),
        Box(9, "pnNameControl", "NAME", {338, 158, 40, 58}, Rel,
            {TextControl("edNameControl", "NameControl", true)}),
        Box(10, "pnStreetAddress", "Street address", {1, 215, 338, 58}, Fixed,
            {TextControl("edStreet", "Street"), TextControl("edStreet2", "Street2")}),
        Box(11, "pnApartment", "APT.", {338, 215, 40, 58}, Rel,
            {TextControl("edApartment", "Apartment", true)}),
        Box(12, "pnCity", "City", {1, 272, 247, 39}, Fixed, {TextControl("edCity", "City")}),
        Box(13, "pnState", "State", {247, 272, 44, 39}, Fixed,
            {LookupControl("coState", "State", "States")}),
        Box(14, "pnZipCode", "Zip Code", {290, 272, 49, 39}, Fixed, {zip}),
        Box(15, "pnZipExt", "Zip Ext.", {338, 272, 40, 39}, Rel, {zipExt}),
        Box(16, "pnAccountNumber", "", {1, 310, 290, 39}, Rel, {}),
        Box(17, "pnDP", "USPS DP", {290, 310, 49, 39}, Rel, {deliveryPoint}),
        Box(18, "pnForeign", "Foreign", {338, 310, 40, 39}, Rel,
            {CheckControl("chForeign", "Foreign")}),
        Box(19, "pnPayerInformation",
            "ISSUER'S/PROVIDER'S name, address, city, state, ZIP code, and telephone number",
            {1, 24, 377, 97}, Fixed, {}),
        Box(20, "pnPayerFederalId", "ISSUER'S/PROVIDER'S ID No.", {1, 120, 150, 39}, Fixed, {}),
        Box(21, "pnOMBInformation", "OMB No. 1545-1813", {506, 24, 97, 97}, Fixed, {}),
    };
    for (TFormBox& b : boxes) {
        if (b.name == QLatin1String("pnTINType"))
            b.hint = QStringLiteral("SSN=Social Security~EIN=Employer ID~N/A=Not Available|");
        else if (b.name == QLatin1String("pnDP"))
            b.hint = LoadStr(1042);
        else if (b.name == QLatin1String("pnNameControl"))
            b.labels = {QStringLiteral("CTRL")};
    }
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-H's own fields: a three-line filer block.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    const auto line = &PrintLine;
    const auto field = &PrintField;
    return {
        field(P::CheckX, 25.3f, 2.9f, "Void"),   field(P::CheckX, 33.3f, 2.9f, "CorrectedG"),
        line(P::FilerLine, 6.4f, 5, 1),          line(P::FilerLine, 6.4f, 6, 2),
        line(P::FilerLine, 6.4f, 7, 3),          line(P::FilerPhone, 6.4f, 8, 0),
        line(P::FilerTin, 10, 9.8f, 0),          line(P::RecipientTin, 26.5f, 9.8f, 0),
        line(P::RecipientLine, 6.4f, 12.5f, 1),  line(P::RecipientLine, 6.4f, 13.5f, 2),
        line(P::RecipientLine, 6.4f, 14.5f, 3),  line(P::RecipientLine, 6.4f, 15.5f, 4),
        line(P::RecipientLine, 6.4f, 16.5f, 5),  line(P::RecipientLine, 6.4f, 17.5f, 6),
        field(P::FedText, 6.4f, 12.3f, "Name1"), field(P::FedText, 6.4f, 13.3f, "Name2"),
        line(P::FedStreet, 6.4f, 15.5f, 0),      line(P::FedCity, 6.4f, 17.5f, 0),
    };
}

// One month of boxes 3 to 14: its IRS amount code, its place on Copy A and on the screen.
TFormField month(const char* field, const char* box, char code, const char* token, float column,
                 float line, int tabOrder, const char* boxName, const char* caption, QRect bounds,
                 const char* control)
{
    return AmountField(field)
        .inBox(box)
        .irs(code)
        .summed()
        .tokenAs(token)
        .printAt(column, line)
        .onScreen(tabOrder, boxName, caption, bounds, control);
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
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.3f)
            .onScreen(22, "pnBox1", "1 HCTC advance payments", {377, 24, 130, 49}, "edHCTC"),
        IntegerField("Months")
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
    f.required = {{QStringLiteral("Name1"), QStringLiteral("Name Line 1")},
                  {QStringLiteral("Street"), QStringLiteral("Street Address")},
                  {QStringLiteral("State"), QStringLiteral("State"), true}};
    f.ownRule = &CheckHctcReturn;
    f.calculatedFields = {{QStringLiteral("CheckSum"), 0, &HctcCheckSum, FieldType::Currency}};
    f.print.formsPerPage = 3;
    f.print.textPitch = 11.0 / 3;
    f.print.amountPicture = QStringLiteral("00000000.00;(000000.00)");
    f.print.firstImage = {0.5, 0.35, 7.3, 3.2};
    f.print.secondImage = {0.5, 0.35, 7.3, 3.2};
    f.print.tearLine = 11.0 / 3;
    f.print.pressureSeal[0] = {0.625, 0.25, 7.3, 3.2};
    f.print.pressureSeal[1] = {0.625, 3.8, 7.3, 3.2};
    f.print.pressureSeal[2] = {0.5, 7.375, 7.3, 3.2};
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.filerThreeLines = true;
    f.hasAccount = false;
    return f;
}

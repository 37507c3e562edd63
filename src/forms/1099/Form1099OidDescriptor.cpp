#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The boxes of the common return record as the 1099-OID form places them: a payer box as short
// as 1099-G's, and a bottom row that ends in the second TIN notice and a box the form leaves
// unused.
std::vector<TFormBox> commonBoxes()
{
    constexpr bool Rel = true;
    constexpr bool Fixed = false;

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
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 163, 39}},
        {.box = "pnForeign", .tabOrder = 17, .bounds = {163, 306, 40, 39}},
        {.box = "pnCFSP", .tabOrder = 18, .bounds = {202, 306, 44, 39}},
        {.box = "pnDP", .tabOrder = 19, .bounds = {245, 306, 55, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 29,
         .bounds = {1, 24, 377, 97},
         .caption = "PAYER'S name, street address, city, state, ZIP code, and telephone number"},
        {.box = "pnPayerFederalId", .tabOrder = 30, .bounds = {1, 120, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 31,
         .bounds = {506, 24, 134, 97},
         .caption = "OMB No. 1545-0117"},
    });
    boxes.insert(boxes.end(),
                 {
                     Box(25, "pnDescription", "5 Description", {377, 158, 263, 56}, Rel,
                         {TextControl("edDescription1", "Description1", true),
                          TextControl("edDescription2", "Description2", true)},
                         "5"),
                     // The paper form has no box here; the window hatches it.
                     Box(28, "pnNotUsed01", "", {377, 306, 263, 39}, Fixed, {}),
                 });
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-OID's own fields: three forms a sheet,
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

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    TRawPrintLayout r;
    r.laser = LaserBlockItems({
        .tinRow = 9.8f,
        .fedRow = 11.8f,
        .accountRow = 18.8f,
        .afterFiler =
            {
                f(K::Amount, 4.5f, 38, "Original"),
                f(K::Amount, 7.5f, 38, "Other"),
            },
        .afterTins =
            {
                f(K::Amount, 9.8f, 38, "Early"),
                f(K::Amount, 9.8f, 52, "Federal"),
            },
        .afterFed =
            {
                f(K::Text, 11.8f, 40, "Description1"),
                f(K::Text, 12.8f, 40, "Description2"),
                f(K::Amount, 14.8f, 38, "OriginalUS"),
                f(K::Amount, 16.8f, 38, "Investment"),
            },
        .afterAccount =
            {
                f(K::CheckX, 18.8f, 33, "SecondTINNotice"),
            },
    });
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 9.5f;
    r.dot = DotBlockItems({
        .own =
            {
                f(K::Amount, 4, 41, "Original"),
                f(K::Amount, 7, 41, "Other"),
                f(K::Amount, 9, 41, "Early"),
                f(K::Amount, 9, 55, "Federal"),
                f(K::Text, 11, 41, "Description1"),
                f(K::Text, 12, 41, "Description2"),
                f(K::Amount, 14, 41, "OriginalUS"),
                f(K::Amount, 16, 41, "Investment"),
                f(K::CheckX, 18, 37, "SecondTINNotice"),
            },
    });
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 13;
    r.alignmentFlags = {QStringLiteral("SecondTINNotice")};
    return r;
}

} // namespace

// 1099-OID, original issue discount: every own field with its box, its IRS amount code, its
// role in the totals and on Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099OidFacts()
{
    TFormFacts f;
    f.formType = ftOID;
    f.formName = "1099-OID";
    f.returnTypeCode = "D";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyOID";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.form1096Column = 13.2;
    f.screen = SmallFormScreen();
    // Form 1096 box 5 takes the discount, the other periodic interest and the discount on
    // Treasury obligations; box 4 is the federal tax withheld.
    f.fields = {
        SecondTinNoticeField(36.5f, 19.9f, 20, {299, 306, 79, 39}).notMailed(),
        AmountField("Original")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.5f)
            .onScreen(21, "pnOriginal", "1 Original issue discount ", {377, 24, 130, 49},
                      "edOriginal")
            .labelled({"for 2010"}),
        AmountField("Other")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2")
            .printAt(42, 8.5f)
            .onScreen(22, "pnOther", "2 Other periodic interest", {377, 72, 130, 49}, "edOther"),
        AmountField("Early")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3")
            .printAt(42, 10.8f)
            .onScreen(23, "pnEarly", "3 Early withdrawal penalty ", {377, 120, 130, 39}, "edEarly"),
        FederalWithheldField(56, 10.8f, 24, {506, 120, 134, 39}),
        // Box 5 holds both description lines in one box of the window (its common boxes). The
        // window lists them after boxes 6 and 7, so the export offers them there.
        TextField("Description1")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("5")
            .tokenAs("~5.1")
            .printAt(43, 12.8f),
        TextField("Description2")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .inBox("5")
            .tokenAs("~5.2")
            .printAt(43, 13.8f),
        AmountField("OriginalUS")
            .yearly()
            .inBox("6")
            .irs('6')
            .amountTotal()
            .tokenAs("~6")
            .printAt(42, 15.8f)
            .exportedAt(6)
            .onScreen(26, "pnOriginalUS", "6 Original issue discount on", {377, 213, 263, 56},
                      "edOriginalUS")
            .labelled({"U.S. Treasury obligations"}),
        AmountField("Investment")
            .yearly()
            .inBox("7")
            .irs('7')
            .summed()
            .tokenAs("~7")
            .printAt(42, 17.8f)
            .exportedAt(6)
            .onScreen(27, "pnInvestment", "7 Investment expenses", {377, 268, 263, 39},
                      "edInvestment"),
    };
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.rollForward = TRollForward{};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    // The instructions of Copy B run a little longer than the form.
    f.print.placeThreeAPage(3.32);
    f.print.commonItems = commonPrintItems();
    f.filerFiveLines = false;
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    return f;
}

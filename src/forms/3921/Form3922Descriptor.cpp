/*
 * Fills a TFormFacts for Form 3922: its eight own fields, each with box, IRS code where it has
 * one, role in the totals, token, Copy A place and screen box, then the shared stock-transfer
 * boxes and facts, Copy A's common items and the raw-printer layouts. The steps run in the order
 * the shared helper needs: f.screen is set before StockTransferFacts writes its Locate columns
 * into it, and print.commonItems and raw come after it. box8() supplies one print value to the
 * Copy A field and to both raw layouts.
 */
#include "forms/3921/Form3921Rules.h"
#include "forms/ReturnTypes.h"

namespace {

// Box 8 prints only when it is not 0, whatever zero suppression says.
TPrintValue box8()
{
    return AmountWithSuffix("SharePriceDetermined", "");
}

// The items of the preprinted Copy A that are not 3922's own fields.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Both the filer's and the recipient's columns are 6.45; every other setting stays as
    // CopyABlockItems has it.
    std::vector<TPrintItem> items =
        CopyABlockItems({.filerColumn = 6.45f, .recipientColumn = 6.45f});
    items.push_back(PrintField(P::Text, 7.5f, 19.8f, "Account"));
    return items;
}

TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Picture and index default to none and 0; only the dates pass a picture, and the layout's
    // laserPicture and dotPicture are both set to kStockRawPicture.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    TRawPrintLayout r;
    r.laserPicture = QString::fromLatin1(kStockRawPicture);
    r.laser = LaserBlockItems({
        .afterAccount =
            {
                f(K::Date, 4.25f, 39, "OptionGranted", kStockDatePicture),
                f(K::Date, 7.25f, 39, "OptionExercised", kStockDatePicture),
                f(K::Amount, 10.5f, 38, "FMVG"),
                f(K::Amount, 10.5f, 52, "FMVE"),
                f(K::Amount, 12.75f, 38, "SharePrice"),
                f(K::Amount, 12.75f, 52, "SharesTransferred"),
                f(K::Date, 15.25f, 46, "TransferDate", kStockDatePicture),
                RawValue(18.7f, 38, box8()),
            },
    });
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 46;
    r.dotPicture = QString::fromLatin1(kStockRawPicture);
    r.dot = DotBlockItems({
        // The employee's TIN ends its line; boxes 3 and 4 start the next.
        .recipientTinColumn = 27,
        .own =
            {
                f(K::Date, 4, 42, "OptionGranted", kStockDatePicture),
                f(K::Date, 7, 42, "OptionExercised", kStockDatePicture),
                f(K::Amount, 10, 41, "FMVG"),
                f(K::Amount, 10, 55, "FMVE"),
                f(K::Amount, 12, 41, "SharePrice"),
                f(K::Amount, 12, 55, "SharesTransferred"),
                f(K::Date, 15, 49, "TransferDate", kStockDatePicture),
                RawValue(18, 41, box8()),
            },
    });
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 50;
    return r;
}

} // namespace

// 3922, transfer of stock acquired through an employee stock purchase plan under section
// 423(c): three dates, four prices per share and the shares (a decimal count, summed apart from
// the money).
TFormFacts Form3922Facts()
{
    TFormFacts f;
    f.formType = ft3922;
    f.formName = "3922";
    f.returnTypeCode = "Z";
    f.recordNounId = 525; // employee
    f.windowClass = "Tqy3922";
    f.form1096Row = 2;
    f.form1096Column = 49.9;
    // Must come before StockTransferFacts, which sets screen.locateColumns and
    // locateEditKeepsFocus inside f.screen; assigning the screen afterwards would drop them.
    f.screen = SmallFormScreen();
    // Form 1096 box 5 takes boxes 3, 4 and 5; box 8 is filed and totalled but not among them.
    f.fields = {
        StockTransferDate("OptionGranted", "1", "~1", 43, 5.5f)
            .dated({.start = TDateFacts::Start::LastSaved})
            .onScreen(19, "pnBox1", "1 Date option granted", {377, 24, 130, 49},
                      "edDateOptionGranted"),
        StockTransferDate("OptionExercised", "2", "~2", 43, 8.5f)
            .onScreen(20, "pnBox2", "2 Date option exercised", {377, 72, 130, 49},
                      "edDateOptionExercised"),
        AmountField("FMVG")
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3", kStockTokenPicture)
            .printAt(42, 11.75f)
            .onScreen(21, "pnBox3", "3 Fair market value per share", {377, 120, 130, 56}, "edFMVG")
            .labelled({"on grant date"}),
        AmountField("FMVE")
            .inBox("4")
            .irs('4')
            .amountTotal()
            .tokenAs("~4", kStockTokenPicture)
            .printAt(56, 11.75f)
            .onScreen(22, "pnBox4", "4 Fair market value per share", {506, 120, 134, 56}, "edFMVE")
            .labelled({"on exercise date"}),
        // The print-and-mail file puts the price paid before the two values.
        AmountField("SharePrice")
            .mailedAt(3)
            .inBox("5")
            .irs('5')
            .amountTotal()
            .tokenAs("~5", kStockTokenPicture)
            .printAt(42, 13.8f)
            .onScreen(23, "pnBox5", "5 Exercise price paid / share", {377, 175, 130, 39},
                      "edSharePrice", false),
        DecimalField("SharesTransferred")
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .exportedAfterHistory()
            .inBox("6")
            .summed()
            .tokenAs("~6", kStockTokenPicture)
            .printAt(56, 13.8f)
            .onScreen(24, "pnBox6", "6 No. of shares transferred", {506, 175, 134, 39}, "edShares"),
        StockTransferDate("TransferDate", "7", "~7", 50, 16.3f)
            .onScreen(25, "pnBox7", "7 Date legal title transferred", {377, 213, 263, 56},
                      "edLegalTitleTransferred"),
        AmountField("SharePriceDetermined")
            .inBox("8")
            .irs('8')
            .summed()
            .tokenAs("~8", kStockTokenPicture)
            .printAt(42, 19.8f)
            .printedAs(box8())
            .onScreen(26, "pnBox8", "8 Exercise price per share determined as if the option was",
                      {377, 268, 263, 77}, "edBox8")
            .labelled({"exercised on the date shown in box 1"}),
    };
    // Each Date-kind field, here the three made through StockTransferDate, gets help topic 458;
    // set after the list is built, so it reaches them whatever their builder calls.
    for (TFormField& field : f.fields)
        if (field.kind == TFormField::Kind::Date)
            field.screen.help = 458;
    // Filer tab orders start at 27, right after the own fields' 19 to 26, so the filer's block,
    // TIN and OMB box get 27, 28 and 29.
    f.commonBoxes = StockTransferCommonBoxes(
        "CORPORATION'S name, street address, city, state, and ZIP code",
        "Click here to edit CORPORATION information|", "CORPORATION'S ID Number", 27);
    // Two-digit-year picture for Locate's 8-wide Exercised column, while tokens and Copy A keep
    // the four-digit year.
    StockTransferFacts(f, "Print Aggregate Forms 3922", "MM/dd/yy");
    f.print.commonItems = commonPrintItems();
    f.raw = rawLayout();
    return f;
}

#include "forms/3921/Form3921Rules.h"
#include "forms/ReturnTypes.h"

namespace {

// The corporation lines of box 6: the non-blank lines closed up, at their rows. A line is
// named after the field it shows when none above it is blank.
TPrintValue corporationLine(int line)
{
    TPrintValue value = ListLineOf(line, CorporationLineFields());
    value.field = CorporationLineFields().at(line - 1);
    return value;
}

// The boxes of the common return record, box 6's four lines and the employee's captions.
std::vector<TFormBox> commonBoxes()
{
    std::vector<TFormBox> boxes = StockTransferCommonBoxes(
        "TRANSFEROR'S name, street address, city, state, and ZIP code",
        "Click here to edit TRANSFEROR information|", "TRANSFEROR'S ID Number", 25);
    constexpr bool Rel = true;
    TFormBox other =
        Box(24, "pnBox6", "6 If other than TRANSFEROR, name, address, and EIN of",
            {377, 213, 263, 132}, Rel,
            {TextControl("edOther1", "Other1", true), TextControl("edOther2", "Other2", true),
             TextControl("edOther3", "Other3", true), TextControl("edOther4", "Other4", true)},
            "6");
    other.labels = {QStringLiteral("corporation whose stock is being transferred")};
    boxes.push_back(other);
    // Beside box 5 the form holds nothing.
    boxes.push_back(UnusedBox(28, "pnBlank1", {506, 175, 134, 39}));
    return boxes;
}

// The items of the preprinted Copy A that are not 3921's own fields.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    std::vector<TPrintItem> items =
        CopyABlockItems({.filerColumn = 6.45f, .recipientColumn = 6.45f});
    items.push_back(PrintField(P::Text, 7.5f, 19.8f, "Account"));
    for (int line = 1; line <= 4; ++line)
        items.push_back(ValueItem(43, 15.8f + float(line), corporationLine(line)));
    return items;
}

TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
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
                f(K::Amount, 10.5f, 38, "SharePrice"),
                f(K::Amount, 10.5f, 52, "FMV"),
                f(K::Amount, 12.75f, 38, "SharesTransferred"),
                RawValue(15.5f, 40, corporationLine(1)),
                RawValue(16.5f, 40, corporationLine(2)),
                RawValue(17.5f, 40, corporationLine(3)),
                RawValue(18.5f, 40, corporationLine(4)),
            },
    });
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 41;
    r.dotPicture = QString::fromLatin1(kStockRawPicture);
    r.dot = DotBlockItems({
        // The employee's TIN ends its line; boxes 3 and 4 start the next.
        .recipientTinColumn = 27,
        .own =
            {
                f(K::Date, 4, 42, "OptionGranted", kStockDatePicture),
                f(K::Date, 7, 42, "OptionExercised", kStockDatePicture),
                f(K::Amount, 10, 41, "SharePrice"),
                f(K::Amount, 10, 55, "FMV"),
                f(K::Amount, 12, 41, "SharesTransferred"),
                RawValue(15, 42, corporationLine(1)),
                RawValue(16, 42, corporationLine(2)),
                RawValue(17, 42, corporationLine(3)),
                RawValue(18, 42, corporationLine(4)),
            },
    });
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 45;
    // The alignment form fills the corporation's four lines too.
    r.alignmentNames << QStringLiteral("Other1") << QStringLiteral("Other2")
                     << QStringLiteral("Other3") << QStringLiteral("Other4");
    return r;
}

} // namespace

// 3921, exercise of an incentive stock option under section 422(b): the two dates, the prices,
// the shares (a decimal count, summed apart from the money) and the corporation of box 6.
TFormFacts Form3921Facts()
{
    TFormFacts f;
    f.formType = ft3921;
    f.formName = "3921";
    f.returnTypeCode = "N";
    f.recordNounId = 525; // employee
    f.windowClass = "Tqy3921";
    f.form1096Row = 2;
    f.form1096Column = 44.9;
    f.screen = SmallFormScreen();
    f.fields = {
        // A new return's grant date is the last one saved (the table's last return's when the
        // window opens).
        StockTransferDate("OptionGranted", "1", "~1", 43, 5.5f)
            .dated({.start = TDateFacts::Start::LastSaved})
            .onScreen(19, "pnBox1", "1 Date option granted", {377, 24, 130, 49},
                      "edDateOptionGranted"),
        StockTransferDate("OptionExercised", "2", "~2", 43, 8.5f)
            .onScreen(20, "pnBox2", "2 Date option exercised", {377, 72, 130, 49},
                      "edDateOptionExercised"),
        AmountField("SharePrice")
            .inBox("3")
            .irs('3')
            .amountTotal()
            .tokenAs("~3", kStockTokenPicture)
            .printAt(42, 11.8f)
            .onScreen(21, "pnBox3", "3 Exercise price per share", {377, 120, 130, 56},
                      "edSharePrice"),
        AmountField("FMV")
            .inBox("4")
            .irs('4')
            .amountTotal()
            .tokenAs("~4", kStockTokenPicture)
            .printAt(56, 11.8f)
            .onScreen(22, "pnBox4", "4 Fair market value per share", {506, 120, 134, 56}, "edFMV")
            .labelled({"on exercise date"}),
        DecimalField("SharesTransferred")
            .readFromIrs(TIrsReadWhen::WithAmountsInYear)
            .exportedAfterHistory()
            .inBox("5")
            .summed()
            .tokenAs("~5", kStockTokenPicture)
            .printAt(42, 13.8f)
            .onScreen(23, "pnBox5", "5 No. of shares transferred", {377, 175, 130, 39}, "edShares"),
        // The file joins the four lines into one name of 40 characters; the import splits it
        // again after the first line's 25, the rest going to the second line.
        TextField("Other1").readFromIrs(TIrsReadWhen::WithAmountsInYear),
        TextField("Other2").readFromIrs(TIrsReadWhen::WithAmountsInYear),
        TextField("Other3"),
        TextField("Other4"),
    };
    for (TFormField& field : f.fields)
        if (field.kind == TFormField::Kind::Date)
            field.screen.help = 458;
    f.extraTokens = {ValueToken(QStringLiteral("~6.1"), corporationLine(1)),
                     ValueToken(QStringLiteral("~6.2"), corporationLine(2)),
                     ValueToken(QStringLiteral("~6.3"), corporationLine(3)),
                     ValueToken(QStringLiteral("~6.4"), corporationLine(4))};
    f.commonBoxes = commonBoxes();
    StockTransferFacts(f, "Print Aggregate Forms 3921", kStockDatePicture);
    f.print.commonItems = commonPrintItems();
    f.raw = rawLayout();
    return f;
}

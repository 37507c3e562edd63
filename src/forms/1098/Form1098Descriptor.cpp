/*
 * Builds the description of Form 1098 that the form machinery reads. Helpers in the anonymous
 * namespace assemble the screen boxes of the common return record, the Copy A print items, box 5's
 * tokens, the raw printer layout and the cooperative limits. Form1098Facts gathers these with the
 * own fields into one TFormFacts. The cooperative housing parts are the period occupied, the
 * shares, the maintenance percentage, the apportioned amounts and the client totals named T98….
 * They tie the screen, the limits and the apportion command to the checks and calculations
 * declared in Form1098Rules.
 */
#include "Form1098Rules.h"
#include "core/StringTable.h"
#include "forms/ReturnTypes.h"

namespace {

// Named values for Box's fifth argument. The lender's cooperative panel and its totals pass Fixed;
// the period, shares, percentage and description boxes pass Rel.
constexpr bool Fixed = false;
constexpr bool Rel = true;

// The amount picture of the 1098's copies, the images' and the raw printers' mask A.
constexpr const char* kAmounts = "0000000000.00;(00000000.00)";

// The days of the period of occupancy: the tax year's, a new return the whole year.
TDateFacts occupancy(TDateFacts::Start start)
{
    // The period's bounds are the tax year's first and last days, so an occupancy date outside the
    // tax year falls outside earliest and latest.
    TDateFacts facts;
    facts.earliest = FirstDayOfTaxYear;
    facts.latest = LastDayOfTaxYear;
    facts.yearListFrom = 0;
    // The caller picks the end: Form1098Facts passes FirstDay for OwnedFrom and LastDay for
    // OwnedTo, and the text import's fixed values use the same pair.
    facts.start = start;
    facts.import.blankKeepsStart = true;
    facts.import.outsideText = QStringLiteral("Date occupied, %s, is not in the %s calendar year.");
    return facts;
}

// Only date controls get bounds here, placed inside the period box. The number controls below are
// built without bounds.
TBoxControl dateControl(const char* name, const char* field, QRect bounds)
{
    TBoxControl c;
    c.name = QString::fromLatin1(name);
    c.field = QString::fromLatin1(field);
    c.kind = TBoxKind::Date;
    c.bounds = bounds;
    return c;
}

// The mask defaults to empty, which the shares control keeps; the maintenance percentage passes
// its own mask.
TBoxControl numberControl(const char* name, const char* field, const char* mask = "")
{
    TBoxControl c;
    c.name = QString::fromLatin1(name);
    c.field = QString::fromLatin1(field);
    c.kind = TBoxKind::Number;
    c.mask = QString::fromLatin1(mask);
    return c;
}

// A client total of the cooperative in the cooperative's panel under the lender's block; a
// click opens the client's 1098 setup. Its figure carries the total's hint, its caption the
// panel's.
TFormBox coopBox(int tabOrder, const char* name, const char* caption, int left, int width)
{
    // The left edge moves one pixel left, and the box is placed inside pnCoopInformation at its
    // top with the panel's 30-pixel height. The lefts 1, 76, 151, 226 and 301 become 0, 75, 150,
    // 225 and 300. With widths of 76, each box overlaps its neighbour's edge by one pixel, and the
    // last, 77 wide, ends at 377, the panel's width.
    TFormBox box = Box(tabOrder, name, caption, {left - 1, 0, width, 30}, Fixed, {});
    box.within = QStringLiteral("pnCoopInformation");
    return box;
}

// The boxes of the common return record as Form 1098 places them: the lender's block over the
// cooperative's totals, the payer's block under them, and the cooperative's own boxes (period,
// shares, percentage) and box 5's four lines, which are no one field's. The payer's ID box leaves
// room beside the TIN Type box for the correction's hand.
std::vector<TFormBox> commonBoxes()
{
    // Tab orders run 6–18 through the payer's block. The period, shares and percentage follow at
    // 19–21, the own fields at 22–28 and box 5 at 29. The lender at 40, the cooperative totals at
    // 41–45, the federal ID at 46, the OMB box at 47 and the cooperative panel at 48 come last.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 149, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 149, 138, 39},
         .caption = "PAYER'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 187, 338, 56},
         .caption = "PAYER'S/BORROWER'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 187, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 242, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 242, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 297, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 297, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 297, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 297, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 335, 244, 39}},
        {.box = "pnDP", .tabOrder = 17, .bounds = {244, 335, 67, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {310, 335, 68, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 40,
         .bounds = {1, 24, 377, 97},
         .caption = "RECIPIENT'S/LENDER'S name, street address, city, state, and ZIP code",
         .hint = "Click here to edit LENDER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 46,
         .bounds = {1, 149, 150, 39},
         .caption = "RECIPIENT'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 47,
         .bounds = {506, 24, 100, 56},
         .caption = "OMB No. 1545-0901"},
    });
    // "From" and "To" stand before their dates; a click on either focuses its date. Each date is
    // wide enough for a whole day beside its calendar button.
    // Topic 260 tells how the period of occupancy divides the cooperative's amounts.
    TBoxControl from = dateControl("edFrom", "OwnedFrom", {29, 15, 110, 21});
    TBoxControl to = dateControl("edTo", "OwnedTo", {156, 15, 110, 21});
    // The chained assignment gives both dates the same help topic; the shares and the percentage
    // below get their own.
    from.help = to.help = 260;
    TBoxControl sharesOwned = numberControl("edShares", "TotalShares");
    sharesOwned.help = 261;
    TBoxControl maintenance = numberControl("edMnt", "MntPaidPct", "#[#][#]");
    maintenance.help = 262;
    // The three cooperative boxes share the row at 373 under the account row, which ends at 335 +
    // 39 = 374. Period 1–273, shares 272–332 and percentage 331–378 each overlap the next by one
    // pixel.
    TFormBox period =
        Box(19, "pnPeriodOccupied", "Period Occupied", {1, 373, 272, 39}, Rel, {from, to});
    TFormBox shares = Box(20, "pnSharesOwned", "Shares", {272, 373, 60, 39}, Rel, {sharesOwned});
    TFormBox percentage =
        Box(21, "pnMaintenancePercent", "%Mnt", {331, 373, 47, 39}, Rel, {maintenance});
    // Its four controls edit Desc1 to Desc4. Those fields reach the mailed file as Description1–4
    // through their mailedAs names in Form1098Facts.
    TFormBox description =
        Box(29, "pnDescription", "5 Description ", {377, 193, 268, 107}, Rel,
            {TextControl("edDesc1", "Desc1", true), TextControl("edDesc2", "Desc2", true),
             TextControl("edDesc3", "Desc3", true), TextControl("edDesc4", "Desc4", true)},
            "5");
    // The panel has no controls of its own. The five coopBox totals appended with it are placed
    // inside it through their within name.
    TFormBox coopPanel = Box(48, "pnCoopInformation", "", {1, 120, 377, 30}, Fixed, {});
    coopPanel.hint = QStringLiteral("Annual cooperative information~(click to edit)|");
    // The cooperative boxes are appended after CommonBoxes' result, so the common record's boxes
    // keep their order at the front.
    boxes.insert(boxes.end(), {period, shares, percentage, description, coopPanel,
                               coopBox(41, "pnCoopShares", "Shares:", 1, 76),
                               coopBox(42, "pnCoopAmortization", "Amort:", 76, 76),
                               coopBox(43, "pnCoopRETax", "R/E Taxes:", 151, 76),
                               coopBox(44, "pnCoopCapital", "Capital:", 226, 76),
                               coopBox(45, "pnCoopInterest", "Interest:", 301, 77)});
    return boxes;
}

// The items of the preprinted Copy A that are not 1098's own fields: three forms a sheet, four
// lender lines, no VOID box.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // Unlike the 1098-C, only the columns are set; the line positions are left at CopyABlockItems'
    // defaults.
    std::vector<TPrintItem> items = CopyABlockItems({.voidMark = false,
                                                     .filerColumn = 6.45f,
                                                     .recipientTinColumn = 26,
                                                     .recipientColumn = 6.45f});
    items.insert(items.end(), {
                                  PrintField(P::Text, 7.5f, 19.8f, "Account"),
                                  PrintField(P::Text, 43, 19.8f, "Description1"),
                              });
    return items;
}

// Box 5's four lines: the typed description with the apportioned amounts and the ownership.
std::vector<TFormToken> ownTokens()
{
    std::vector<TFormToken> tokens;
    for (int line = 1; line <= 4; ++line)
        tokens.push_back({.token = QStringLiteral("~5.%1").arg(line),
                          .kind = TFormToken::Kind::Text,
                          .field = QStringLiteral("Description%1").arg(line)});
    return tokens;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot) and the dot-matrix lines and columns.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Shorthands for RawField and RawLine, so the item lists below stay one call per item.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    TRawPrintLayout r;
    r.laserPicture = QString::fromLatin1(kAmounts);
    // Interest carries no overlay mark and stays one item. Points, refund, insurance and the
    // description come in pairs: one for the overlay and one for without it. Over the overlay,
    // insurance shares row 13.7 with the refund at column 52, and all four description lines
    // print. Without the overlay only Description1 prints.
    r.laser = LaserBlockItems({
        .recipientTinColumn = 22,
        .afterAccount =
            {
                f(K::Amount, 9.7f, 38, "Interest"),
                f(K::Amount, 12.7f, 38, "PointsPaid").withoutOverlay(),
                f(K::Amount, 14.7f, 38, "Refund").withoutOverlay(),
                f(K::Amount, 16.7f, 38, "Insurance").withoutOverlay(),
                f(K::Text, 18.7f, 38, "Description1").withoutOverlay(),
                f(K::Amount, 11.7f, 38, "PointsPaid").withOverlay(),
                f(K::Amount, 13.7f, 38, "Refund").withOverlay(),
                f(K::Amount, 13.7f, 52, "Insurance").withOverlay(),
                f(K::Text, 15.95f, 38, "Description1").withOverlay(),
                f(K::Text, 16.95f, 38, "Description2").withOverlay(),
                f(K::Text, 17.95f, 38, "Description3").withOverlay(),
                f(K::Text, 18.95f, 38, "Description4").withOverlay(),
            },
    });
    r.laser1096TypeColumn = 9.5f;
    r.dotPicture = QString::fromLatin1(kAmounts);
    // The dot-matrix form has no overlay pairs and prints the four filer lines only, matching
    // filerFiveLines being false.
    r.dot = {
        f(K::CheckX, 1, 25, "Void"), f(K::CheckX, 1, 33, "CorrectedG"), l(K::FilerLine, 3, 7, 1),
        l(K::FilerLine, 4, 7, 2),    l(K::FilerLine, 5, 7, 3),          l(K::FilerLine, 6, 7, 4),
    };
    r.dot.insert(r.dot.end(), {
                                  l(K::FilerPhone, 7, 7),
                                  l(K::FilerTin, 9, 9),
                                  l(K::RecipientTin, 9, 26),
                                  f(K::Amount, 9, 41, "Interest"),
                                  f(K::Text, 11, 7, "Name1", nullptr, 32),
                                  f(K::Text, 12, 7, "Name2", nullptr, 32),
                                  f(K::Amount, 12, 41, "PointsPaid"),
                                  l(K::DotStreet, 14, 7),
                                  f(K::Amount, 14, 41, "Refund"),
                                  l(K::DotCity, 16, 7),
                                  f(K::Amount, 16, 41, "Insurance"),
                                  f(K::Text, 18, 7, "Account"),
                                  f(K::Text, 18, 41, "Description1"),
                              });
    r.dot1096TypeColumn = 13;
    r.alignmentNames = {QStringLiteral("Name1"), QStringLiteral("Name2"), QStringLiteral("Street")};
    return r;
}

// The cooperative's boxes and the save: the period within the tax year, the shares at most the
// cooperative's and the percentage of maintenance at most 100, for a cooperative only. The
// text import holds its lines to the period's order, the shares and the percentage too.
std::vector<TOrderedLimit> cooperativeLimits()
{
    // Every limit built here requires value ≤ atMost and carries Form1098Cooperative as its client
    // condition. The message and focus serve the screen, and importText serves the text import.
    const auto limit = [](TLimitValue value, TLimitValue atMost, const char* message,
                          const char* focus, const char* importText = "") {
        return TOrderedLimit{.value = std::move(value),
                             .atMost = std::move(atMost),
                             .message = QString::fromLatin1(message),
                             .focus = QString::fromLatin1(focus),
                             .importText = QString::fromLatin1(importText),
                             .clientCondition = &Form1098Cooperative};
    };
    const char* const period = "Period of occupancy is not acceptable";
    const char* const shares = "Total shares is not acceptable";
    const char* const percentage = "Percentage of maintenance paid is not acceptable";
    // A line of the text import holds its period in order whoever the client is.
    TOrderedLimit order = limit(ReturnValue("OwnedFrom"), ReturnValue("OwnedTo"), period,
                                "OwnedFrom", "Occupancy period %1 to %2?");
    // This one limit drops the client condition and is judged per return by
    // Form1098CooperativeReturn instead.
    order.clientCondition = nullptr;
    order.applies = &Form1098CooperativeReturn;
    // The limits chain the period inside the tax year, the shares between 0 and the client's
    // T98TotalShares, and the percentage between 0 and 100. In the import texts %1 is the value
    // and %2 the bound. For example, 120 shares against a cooperative's 100 reads "Total shares
    // 120 is more than the cooperative's 100".
    return {
        limit(TaxYearStart(), ReturnValue("OwnedFrom"), period, "OwnedFrom"),
        order,
        limit(ReturnValue("OwnedTo"), TaxYearEnd(), period, "OwnedFrom"),
        limit(FixedValue(0), ReturnValue("TotalShares"), shares, "TotalShares",
              "Total shares %2 is not acceptable"),
        limit(ReturnValue("TotalShares"), ClientValue("T98TotalShares"), shares, "TotalShares",
              "Total shares %1 is more than the cooperative's %2"),
        limit(FixedValue(0), ReturnValue("MntPaidPct"), percentage, "MntPaidPct",
              "Percentage of maintenance paid %2 is not acceptable"),
        limit(ReturnValue("MntPaidPct"), FixedValue(100), percentage, "MntPaidPct",
              "Percentage of maintenance paid %1 is not acceptable"),
    };
}

} // namespace

// 1098, mortgage interest statement: every own field with its box, its IRS amount code, its
// role in the totals and on Form 1096, its token, its place on Copy A and its screen box, and
// the cooperative housing corporation's apportionment.
TFormFacts Form1098Facts()
{
    TFormFacts f;
    f.formType = ft1098;
    f.formName = "1098";
    f.returnTypeCode = "3";
    f.recordNounId = 520; // payer
    // The name ordering is captioned for the payer, since the 1098's borrower sits in the
    // recipient's block.
    f.menu.nameOrder = {
        .name = "muMainOrderByPayerName", .caption = "Payer Name", .index = "IX_NAME1"};
    f.windowClass = "TqyT98";
    f.form1096Row = 1;
    f.form1096Column = 13.0;
    f.screen.clientSize = {651, 415};
    f.screen.containerSize = {653, 415};
    f.screen.modeIcon = {611, 36};
    f.screen.locator = {218, 160};
    f.screen.payerMemoLongPoints = 9;
    f.screen.payerBoxOpensClient = false;
    f.screen.shortPayerBox = true;
    // Void, Mag, Summary and Printed are flag columns; the period and the apartment are listed
    // here for the cooperative's shareholders.
    f.screen.locateColumns = {
        {.field = "Counter", .width = 6, .title = "ID #"},
        {.field = "Name1", .width = 25, .title = "Payer's Name"},
        {.field = "Apartment", .width = 6, .title = "Apt."},
        {.field = "OwnedFrom", .width = 8, .title = "From"},
        {.field = "OwnedTo", .width = 8, .title = "To"},
        {.field = "TIN", .width = 9, .title = "Taxpayer ID"},
        {.field = "Account", .width = 15, .title = "Account"},
        {.field = "Void", .width = 5, .title = "Void", .flag = true},
        {.field = "Mag", .width = 5, .title = "EFile", .flag = true},
        {.field = "Summary", .width = 5, .title = "1096", .flag = true},
        {.field = "Printed", .width = 5, .title = "Print", .flag = true},
    };
    // The recipient carries an apartment, which the apartment box, the Apt. column and the
    // apartment ordering use.
    f.recipientShape = TRecipientShape::WithApartment;
    // Form 1096 box 5 takes boxes 1, 2 and 4; the refund is summed but is no amount paid.
    f.fields = {
        DateField("OwnedFrom")
            .dated(occupancy(TDateFacts::Start::FirstDay))
            .rolledForwardAs(TFixedValue::FirstDay)
            .notMailed()
            .exportedBeforeAccount(),
        DateField("OwnedTo")
            .dated(occupancy(TDateFacts::Start::LastDay))
            .rolledForwardAs(TFixedValue::LastDay)
            .notMailed()
            .exportedBeforeAccount(),
        DecimalField("TotalShares").lasting().summedAs("WeightedShares").notMailed(),
        DecimalField("MntPaidPct").lasting().notMailed(),
        AmountField("Interest")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1", kAmounts)
            .printAt(42, 10.8f)
            .onScreen(22, "pnMortgageInterest", "1 Mortgage interest received", {377, 24, 130, 56},
                      "edInterest"),
        AmountField("PointsPaid")
            .yearly()
            .inBox("2")
            .irs('2')
            .amountTotal()
            .tokenAs("~2", kAmounts)
            .printAt(42, 13.8f)
            .onScreen(23, "pnPointsPaid", "2 Points paid", {377, 79, 268, 39}, "edPoints"),
        AmountField("Refund")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3", kAmounts)
            .printAt(42, 15.8f)
            .onScreen(24, "pnRefund", "3 Refund of overpaid interest", {377, 117, 268, 39},
                      "edRefund"),
        AmountField("Insurance")
            .yearly()
            .inBox("4")
            .irs('4')
            .amountTotal()
            .tokenAs("~4", kAmounts)
            .printAt(42, 17.8f)
            .onScreen(25, "pnInsurance", "4 Mortgage insurance premium", {377, 155, 268, 39},
                      "edInsurance"),
        AmountField("RETax").yearly().summed().notMailed().onScreen(
            26, "pnRETax", "RE Taxes (Apportioned)", {377, 299, 268, 38}, "edRETax"),
        AmountField("Amortization")
            .yearly()
            .summed()
            .notMailed()
            .onScreen(27, "pnAmortization", "Amortization (Apportioned)", {377, 336, 268, 38},
                      "edAmort"),
        AmountField("CapitalReserve")
            .summed()
            .notMailed()
            .exportedAfterHistory()
            .onScreen(28, "pnCapitalReserve", "Captial Reserve Fund (Apportioned)",
                      {377, 373, 268, 39}, "edCapitalReserve"),
        TextField("Desc1").lasting().mailedAs("Description1"),
        TextField("Desc2").lasting().mailedAs("Description2"),
        TextField("Desc3").lasting().mailedAs("Description3"),
        TextField("Desc4").lasting().mailedAs("Description4"),
    };
    // The help topics of the apportioned boxes.
    for (TFormField& field : f.fields) {
        // Help topics are matched by field name after the list is built. A field renamed in the
        // list above silently loses its topic here.
        if (field.field == QLatin1String("RETax"))
            field.screen.help = 2740;
        else if (field.field == QLatin1String("Amortization"))
            field.screen.help = 2730;
        else if (field.field == QLatin1String("CapitalReserve"))
            field.screen.help = 2930;
    }
    // Box 5's four tokens are added beside the tokens the fields declare themselves.
    f.extraTokens = ownTokens();
    // The weighted shares that TotalShares sums as and the four 26-character description lines
    // that Desc1–4 are mailed as are computed by the Form1098Rules functions named here. Ownership
    // is 32 characters and the two numbers are floats.
    f.calculatedFields = {
        {.name = QStringLiteral("DaysOccupied"),
         .value = &Form1098DaysOccupiedOf,
         .type = FieldType::Float},
        {.name = QStringLiteral("WeightedShares"),
         .value = &Form1098WeightedSharesOf,
         .type = FieldType::Float},
        {.name = QStringLiteral("Ownership"), .size = 32, .value = &Form1098OwnershipOf},
        {.name = QStringLiteral("Description1"), .size = 26, .value = &Form1098Description1Of},
        {.name = QStringLiteral("Description2"), .size = 26, .value = &Form1098Description2Of},
        {.name = QStringLiteral("Description3"), .size = 26, .value = &Form1098Description3Of},
        {.name = QStringLiteral("Description4"), .size = 26, .value = &Form1098Description4Of},
    };
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    // The cooperative's limits are checked on the screen and in the text import as described in
    // cooperativeLimits.
    f.limits = cooperativeLimits();
    f.ownDefaults = &Form1098Defaults;
    f.repeatsStreet = &Form1098Cooperative;
    // No own verify function is set here, unlike the 1098-C. The account and negative-amount steps
    // are the ones listed.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives};
    // The fixed values pair the import's period with the tax year's first and last days, as
    // occupancy does for the screen.
    f.textImport = TTextImport{.fixedValues = {{QStringLiteral("OwnedFrom"), TFixedValue::FirstDay},
                                               {QStringLiteral("OwnedTo"), TFixedValue::LastDay}}};
    TRollForward roll;
    // The source filter compares OwnedTo with December 31 one year back (years = -1, month 12, day
    // 31).
    roll.sourceFilter = TRollForward::SourceFilter{.field = QStringLiteral("OwnedTo"),
                                                   .day = {.years = -1, .month = 12, .day = 31}};
    // The four description lines are the fields of the roll forward's third box.
    roll.thirdBox =
        TRollForward::ThirdBox{.fields = {QStringLiteral("Desc1"), QStringLiteral("Desc2"),
                                          QStringLiteral("Desc3"), QStringLiteral("Desc4")}};
    f.rollForward = roll;
    f.irsImport = TIrsImport{.menuCaption = "&IRSTAX File..."};
    f.print.amountPicture = QString::fromLatin1(kAmounts);
    f.print.placeThreeAPage(3.36);
    f.print.commonItems = commonPrintItems();
    // The lender prints on four lines, matching the four filer lines of Copy A and of the
    // dot-matrix layout.
    f.filerFiveLines = false;
    // The backup heads the shareholder, the ownership and the marks first and the capital
    // reserve late, as the window lists them; so the export offers the ownership and the
    // account before the name control.
    f.files = TReturnFiles{
        .backupPlaces = {{.fields = {QStringLiteral("Name1"), QStringLiteral("Apartment"),
                                     QStringLiteral("OwnedFrom"), QStringLiteral("OwnedTo"),
                                     QStringLiteral("TIN"), QStringLiteral("Account"),
                                     QStringLiteral("Void"), QStringLiteral("Mag"),
                                     QStringLiteral("Summary"), QStringLiteral("Printed")}},
                         {.after = QStringLiteral("UpdateUser"),
                          .fields = {QStringLiteral("CapitalReserve")}}},
        .nameControl = TReturnFiles::NameControlOffer::AfterAccount};
    f.raw = rawLayout();
    // The apportion command is inserted after the totals item on F7. It asks the question first,
    // shows its progress title while Form1098Apportion runs and ends with the done text.
    // Form1098ApportionOffered is the function passed as offered.
    f.batchCommands = {TBatchCommand{
        .item = "muMainFileApportion",
        .after = "muMainFileTotals",
        .caption = "Apportion...",
        .shortcut = "F7",
        .question = QStringLiteral("You are requesting an apportioning of\r\n\r\n"
                                   "Mortgage Interest Received\r\nAmortization\r\n"
                                   "Real Estate Taxes, and\r\nCapital Reserve Fund\r\n\r\n"
                                   "among all shareholders in this cooperative."),
        .progressTitle = QStringLiteral("Apportioning..."),
        .done = QStringLiteral("Apportionment complete."),
        .offered = &Form1098ApportionOffered,
        .apply = &Form1098Apportion,
    }};
    // Each cooperative total has no print-and-mail column and opens the type setup, as coopPanel's
    // hint and the coopBox comment describe.
    const auto coop = [](const char* box, const char* control, const char* field,
                         const char* hint) {
        return TClientFieldBox{.box = QString::fromLatin1(box),
                               .control = QString::fromLatin1(control),
                               .field = QString::fromLatin1(field),
                               .printAndMailColumn = QString(),
                               .opensTypeSetup = true,
                               .hint = QString::fromLatin1(hint)};
    };
    // The 1098's import items carry their accelerators.
    f.menu.items = {
        {.name = "muMainFileImportText", .caption = "&ASCII Text File..."},
        {.name = "muMainFileImportRollForward", .caption = "&Roll Forward Prior Year..."},
        {.name = "muMainFileImportClient", .caption = "Another &Client's Returns..."},
        {.name = "muMainFileExit", .caption = "E&xit this Form"},
    };
    // The period, shares and percentage boxes are tied to the client's T98TotalShares. The From
    // label spans 2–28, just left of edFrom at 29. The To label spans 141–155, just left of edTo
    // at 156, so each label sits beside the date it focuses.
    f.traits = TFormTraits{
        .clientFields = {coop("pnCoopShares", "dbtCoopShares", "T98TotalShares",
                              "Total shares for this cooperative~(click to edit)|"),
                         coop("pnCoopAmortization", "dbtCoopAmortization", "T98Amortization",
                              "Total amortization~(click to edit)|"),
                         coop("pnCoopRETax", "dbtCoopRETax", "T98RealEstateTaxes",
                              "Total real estate taxes~(click to edit)|"),
                         coop("pnCoopCapital", "dbtCoopCapital", "T98CapitalReserve",
                              "Total capital reserve fund~(click to edit)|"),
                         coop("pnCoopInterest", "dbtCoopInterest", "T98MortgageInterest",
                              "Total mortgage interest~(click to edit)|")},
        .clientEnabledBoxes =
            TClientEnabledBoxes{.clientField = QStringLiteral("T98TotalShares"),
                                .boxes = {QStringLiteral("pnPeriodOccupied"),
                                          QStringLiteral("pnSharesOwned"),
                                          QStringLiteral("pnMaintenancePercent")}},
        .focusLabels = {{.box = QStringLiteral("pnPeriodOccupied"),
                         .name = QStringLiteral("Label3"),
                         .text = QStringLiteral("From"),
                         .bounds = {2, 18, 26, 16},
                         .control = QStringLiteral("edFrom")},
                        {.box = QStringLiteral("pnPeriodOccupied"),
                         .name = QStringLiteral("Label2"),
                         .text = QStringLiteral("To"),
                         .bounds = {141, 18, 14, 16},
                         .control = QStringLiteral("edTo")}},
        .calendarOnDoubleClick = {QStringLiteral("edFrom"), QStringLiteral("edTo")},
        .apartmentSuppressedBy = QStringLiteral("T98SuppressApartment"),
    };
    // The caller receives the whole description by value.
    return f;
}

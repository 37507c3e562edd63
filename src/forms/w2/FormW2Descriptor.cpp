/*
 * Describes Form W-2 to the shared form machinery. Layout constants and small builders make the
 * controls and panels of the entry window. w2Sheets gives where the form images go on each printed
 * copy. FormW2Facts gathers these, together with the form's identity, menus, locate columns,
 * fields, roll-forward lists, export columns, required fields and focus notices, into one
 * TFormFacts value.
 */
#include "forms/ReturnTypes.h"

#include <tuple>

namespace {

// The columns and rows of the entry window's form image: the employee on the left, boxes 1 to
// 14 in two columns on the right, the two state and local slots across the bottom.
constexpr int LeftWidth = 376;
// Column B starts two pixels after column A ends (380 + 197 + 2 = 579) and ends at 776, inside the
// container's 778-pixel width. Column A starts four pixels past the left side's width of 376.
constexpr int ColumnA = 380, ColumnB = 579, ColumnWidth = 197;
constexpr int BoxHeight = 36;
// A row step is the box height plus a two-pixel gap, so right-side row r starts at 40 + 38 r.
constexpr int RowTop = 40, RowStep = 38;
// This array is indexed by slot minus one. The second slot sits one row step below the first: 422
// = 384 + 38.
constexpr int SlotTop[2] = {384, 422};

QRect rightBox(int column, int row, int rows = 1)
{
    // A box spanning several rows also covers the gaps between them. For example,
    // rightBox(ColumnA, 7, 2) has top 306 and height 74, ending at 380, just above the first state
    // slot at 384.
    return {column, RowTop + row * RowStep, ColumnWidth, BoxHeight + (rows - 1) * RowStep};
}

// The control is taken by value, so the caller's copy keeps its own bounds.
TBoxControl placed(TBoxControl control, QRect bounds)
{
    control.bounds = bounds;
    return control;
}

TBoxControl amountControl(const char* name, const char* field)
{
    TBoxControl c = TextControl(name, field);
    c.kind = TBoxKind::Amount;
    return c;
}

// Callers that give only a name and field get an empty caption, empty bounds, no hint and help
// number 0.
TBoxControl checkControl(const char* name, const char* field, const char* caption,
                         QRect bounds = {}, const char* hint = "", int help = 0)
{
    TBoxControl c = CheckControl(name, field);
    c.caption = QString::fromLatin1(caption);
    c.bounds = bounds;
    c.hint = QString::fromLatin1(hint);
    c.help = help;
    return c;
}

// Box 12 slot a-d: a code from the list and its amount side by side.
TFormBox box12(int slot, int tabOrder, QRect bounds)
{
    const QByteArray n = QByteArray::number(slot);
    // Slot 1 becomes 'a'. So slot 3 gives panel "pnB12c", caption "12c - Depress F1 for codes" and
    // fields B12Code3 and B12Amt3.
    const QByteArray letter(1, char('a' + slot - 1));
    TBoxControl code = Box12CodeControl(("coB12Code" + n).constData(), ("B12Code" + n).constData());
    // The code list takes 52 pixels from x 3. The amount starts at 58 and stops 3 pixels short of
    // the panel's right edge, which is 136 pixels in a 197-pixel column.
    TFormBox box =
        Box(tabOrder, ("pnB12" + letter).constData(),
            ("12" + letter + " - Depress F1 for codes").constData(), bounds, true,
            {placed(code, {3, 14, 52, 19}),
             placed(amountControl(("edB12Amt" + n).constData(), ("B12Amt" + n).constData()),
                    {58, 14, bounds.width() - 61, 19})});
    // Box() is given no box number here, unlike the calls in stateSlot, so it is set afterwards,
    // for example "12c".
    box.boxNumber = QString::fromLatin1("12" + letter);
    // F1 in either half of the slot tells the codes, as its caption says.
    box.help = Box12Help;
    return box;
}

// Boxes 15 to 20 of one state and local slot.
std::vector<TFormBox> stateSlot(int slot, int tabOrder)
{
    const QByteArray n = QByteArray::number(slot);
    // slot must be 1 or 2 to stay within SlotTop.
    const int top = SlotTop[slot - 1];
    TBoxControl locality =
        TextControl(("edLocal" + n).constData(), ("Local" + n).constData(), true);
    TBoxControl localType =
        TextControl(("coLocal" + n + "Type").constData(), ("Local" + n + "Type").constData(), true);
    // The local type is a drop-down of four fixed letters.
    localType.kind = TBoxKind::Combo;
    localType.items = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                       QStringLiteral("F")};
    // The six panels run left to right with two-pixel gaps from 62 to 776 (62 + 150 = 212, the
    // next starts at 214, and so on). The first 60 pixels of the row hold the state box itself,
    // which FormW2Facts adds as a field with tab order 40 or 50, so these panels take the next six
    // tab positions.
    return {
        Box(tabOrder + 1, ("pnState" + n + "Wages").constData(), "16 State wages, tips, etc.",
            {62, top, 150, BoxHeight}, true,
            {amountControl(("edState" + n + "Wages").constData(),
                           ("State" + n + "Wages").constData())},
            "16"),
        Box(tabOrder + 2, ("pnState" + n + "Tax").constData(), "17 State income tax",
            {214, top, 130, BoxHeight}, true,
            {amountControl(("edState" + n + "Tax").constData(), ("State" + n + "Tax").constData())},
            "17"),
        Box(tabOrder + 3, ("pnLocal" + n + "Wages").constData(), "18 Local wages, tips, etc.",
            {346, top, 150, BoxHeight}, true,
            {amountControl(("edLocal" + n + "Wages").constData(),
                           ("Local" + n + "Wages").constData())},
            "18"),
        Box(tabOrder + 4, ("pnLocal" + n + "Tax").constData(), "19 Local income tax",
            {498, top, 130, BoxHeight}, true,
            {amountControl(("edLocal" + n + "Tax").constData(), ("Local" + n + "Tax").constData())},
            "19"),
        Box(tabOrder + 5, ("pnLocal" + n).constData(), "20 Locality", {630, top, 90, BoxHeight},
            true, {locality}, "20"),
        Box(tabOrder + 6, ("pnLocal" + n + "Type").constData(), "Type", {722, top, 54, BoxHeight},
            true, {localType}),
    };
}

// The employee's boxes a, d, e and f, the employer's b and c, and the flags of the year box.
std::vector<TFormBox> employeeBoxes()
{
    // The TIN, delivery-point, ZIP and middle-initial editors get their mask, help number or
    // auto-advance before being placed in their panels.
    TBoxControl ssn = TextControl("edTIN", "TIN");
    ssn.mask = QStringLiteral("{*9#}");
    TBoxControl deliveryPoint = TextControl("edDP", "DeliveryPoint");
    deliveryPoint.mask = QStringLiteral("#[#]");
    deliveryPoint.help = 893;
    TBoxControl zip = TextControl("edZip", "Zip");
    zip.autoAdvance = true;
    TBoxControl zipExt = TextControl("edZipExt", "ZipExt");
    zipExt.autoAdvance = true;
    TBoxControl initial = TextControl("edMiddleInitial", "MiddleInitial", true);
    initial.autoAdvance = true;
    // The street box starts at 264 = 226 + 36 + 2. The city row starts at 342 = 264 + 76 + 2,
    // under the 76-pixel street panel.
    const int f = 264, city = 342;
    // Tab orders do not follow list order: the employer's boxes b and c take 18 and 19 and hold no
    // controls, and the right-hand boxes start at 30. The foreign State/Province, Postal Code and
    // CC panels share the city row with State, Zip Code, Zip Ext. and DP. The two box-11 panels
    // share one rectangle. The hints set below pick boxes by their position in this list.
    std::vector<TFormBox> boxes{
        Box(1, "pnTIN", "a Employee's SSN", {0, 0, 150, BoxHeight + 2}, false, {ssn}, "a"),
        Box(2, "pnAppliedFor", "Applied", {172, 0, 54, BoxHeight + 2}, false,
            {checkControl("chAppliedFor", "AppliedFor", "", {18, 16, 20, 18})}),
        Box(3, "pnVoid", "Void", {228, 0, 46, BoxHeight + 2}, false,
            {checkControl("chVoid", "Void", "", {14, 16, 20, 18}, "", 189)}),
        Box(18, "pnPayerFederalId", "b Employer identification number",
            {0, 40, LeftWidth, BoxHeight}, false, {}, "b"),
        Box(19, "pnPayerInformation", "c Employer's name, address, and ZIP code",
            {0, 78, LeftWidth, 110}, false, {}, "c"),
        Box(4, "pnControl", "d Control number", {0, 190, LeftWidth, 34}, true,
            {TextControl("edControl", "Control", true)}, "d"),
        Box(5, "pnFirstName", "e Employee's first name", {0, 226, 150, BoxHeight}, false,
            {TextControl("edFirstName", "FirstName")}, "e"),
        Box(6, "pnMiddleInitial", "MI", {152, 226, 34, BoxHeight}, true, {initial}),
        Box(7, "pnLastName", "Last name", {188, 226, 140, BoxHeight}, false,
            {TextControl("edLastName", "LastName")}),
        Box(8, "pnSuffix", "Suffix", {330, 226, 46, BoxHeight}, true,
            {TextControl("edSuffix", "Suffix")}),
        Box(9, "pnStreetAddress", "f Employee's street address", {0, f, LeftWidth, 76}, false,
            {placed(TextControl("edStreet", "Street"), {3, 13, 370, 19}),
             placed(TextControl("edStreet2", "Street2"), {3, 33, 370, 19}),
             checkControl("chCorrected", "Corrected", "&Corrected", {3, 54, 100, 18},
                          "Corrected statement indicator|"),
             checkControl("chReissue", "Reissue", "&Reissue", {120, 54, 90, 18},
                          "Reissued statement indicator|"),
             checkControl("chForeign", "Foreign", "&Foreign", {230, 54, 90, 18},
                          "Foreign address indicator|", 390)},
            "f"),
        Box(10, "pnCity", "City", {0, city, 150, BoxHeight}, false,
            {TextControl("edCity", "City")}),
        Box(11, "pnState", "State", {152, city, 50, BoxHeight}, false,
            {LookupControl("coState", "State", "States")}),
        Box(12, "pnZipCode", "Zip Code", {204, city, 70, BoxHeight}, false, {zip}),
        Box(13, "pnZipExt", "Zip Ext.", {276, city, 50, BoxHeight}, true, {zipExt}),
        Box(14, "pnDP", "DP", {328, city, 48, BoxHeight}, true, {deliveryPoint}),
        Box(15, "pnForeignState", "State/Province", {152, city, 122, BoxHeight}, false,
            {TextControl("edForeignState", "ForeignState")}),
        Box(16, "pnForeignPostalCode", "Postal Code", {276, city, 62, BoxHeight}, false,
            {TextControl("edForeignPostalCode", "ForeignPostalCode", true)}),
        Box(17, "pnCountryCode", "CC", {340, city, 36, BoxHeight}, false,
            {CountryControl("coCountryCode", "CountryCode")}),
        Box(30, "pnNonqual", "11 Nonqualified (Sec 457)", rightBox(ColumnA, 5), true,
            {placed(amountControl("edNonqual", "Nonqual"), {3, 14, ColumnWidth - 30, 19})}, "11"),
        Box(31, "pnNonqualNot457", "11 Nonqualified (Not Sec 457)", rightBox(ColumnA, 5), true,
            {placed(amountControl("edNonqualNot457", "NonqualNot457"),
                    {3, 14, ColumnWidth - 30, 19})},
            "11"),
        box12(1, 32, rightBox(ColumnB, 5)),
        box12(2, 33, rightBox(ColumnB, 6)),
        box12(3, 34, rightBox(ColumnB, 7)),
        box12(4, 35, rightBox(ColumnB, 8)),
        Box(36, "pnBox13", "13", rightBox(ColumnA, 6), false,
            {checkControl("chStatutoryEmployee", "StatutoryEmployee", "(STA)", {3, 16, 58, 18},
                          "Statutory employee|", Box13Help),
             checkControl("chRetirementPlan", "RetirementPlan", "(RET)", {62, 16, 58, 18},
                          "Retirement plan|", Box13Help),
             checkControl("chThirdPartySickPay", "ThirdPartySickPay", "(3rd-Party)",
                          {120, 16, 76, 18}, "Third-party sick pay|", Box13Help)},
            "13"),
        Box(37, "pnBox14", "14 Other", rightBox(ColumnA, 7, 2), true,
            {TextControl("edB14Line1", "B14Line1", true),
             TextControl("edB14Line2", "B14Line2", true),
             TextControl("edB14Line3", "B14Line3", true)},
            "14"),
        Box(60, "pnW2Year", "W-2 2010", {ColumnA, 0, 396, BoxHeight + 2}, false,
            {checkControl("chMag", "Mag", "&Efile", {112, 17, 70, 18}, "", 618),
             checkControl("chSummary", "Summary", "&W-3", {184, 17, 60, 18}, "", 619),
             checkControl("chPrinted", "Printed", "&Printed", {246, 17, 90, 18}, "", 191)}),
    };
    boxes[0].hint = QStringLiteral("Control numbers can be automatically assigned using the "
                                   "selection~\"Assign Control Numbers\" on the Tools menu|");
    // Index 1 is pnAppliedFor and index 4 is pnPayerInformation. Putting a box ahead of them
    // changes which panels get these hints.
    boxes[1].hint = QStringLiteral("Applied for social security card indicator|");
    boxes[4].hint = QStringLiteral("Click here to edit EMPLOYER information|");
    // back() is still the W-2 year panel here. After the state slots are appended it would be the
    // last slot's Type panel, so this line must come before the loop.
    boxes.back().labels = {};
    // Slot 1 takes tab orders 41 to 46 and slot 2 takes 51 to 56, after their state boxes at 40
    // and 50.
    for (const auto& slot : {stateSlot(1, 40), stateSlot(2, 50)})
        boxes.insert(boxes.end(), slot.begin(), slot.end());
    return boxes;
}

TFormField amountBox(const char* field, const char* box, int tabOrder, const char* caption,
                     QRect bounds)
{
    // For "Wages" this gives an amount field in box "1" shown in panel "pnWages" with editor
    // "edWages".
    return AmountField(field).inBox(box).onScreen(tabOrder, (QByteArray("pn") + field).constData(),
                                                  caption, bounds,
                                                  (QByteArray("ed") + field).constData());
}

// How the copies from form images place a W-2 (two to a page, 5.5 inches apart): the W-2 and
// its lower strip; with the instructions below; the 4-UP sheet; Copy A on plain paper, whose
// upper and lower forms are images of their own and whose last page is filled with a blank form;
// the pressure-seal sheet of four and the mailer stub, on legal paper.
std::vector<TImageSheet> w2Sheets()
{
    using Side = TImageSpot::Side;
    // at places an image by its left, top, width and height in inches. below gives a 7.5-inch-wide
    // image marked to go below.
    const auto at = [](double left, double top, double width, double height) {
        return TImageSpot{.left = left, .top = top, .width = width, .height = height};
    };
    const auto below = [](double height) {
        return TImageSpot{.width = 7.5, .height = height, .below = true};
    };
    // edges sets the four keep flags one for one. onlyIn clears all four flags before tying a spot
    // to one slot.
    const auto edges = [](TImageSpot s, bool left, bool top, bool right, bool bottom) {
        s.keepLeft = left;
        s.keepTop = top;
        s.keepRight = right;
        s.keepBottom = bottom;
        return s;
    };
    const auto inSlot = [](TImageSpot s) {
        s.inSlot = true;
        return s;
    };
    const auto onlyIn = [&](int slot, TImageSpot s) {
        s = edges(s, false, false, false, false);
        s.onlyInSlot = slot;
        return s;
    };
    const auto side = [](Side which, TImageSpot s) {
        s.side = which;
        return s;
    };
    using Next = TImageSheet::Next;
    using FourUp = TImageSheet::FourUp;
    // The five sheets follow the order of the comment above. On the second sheet the instructions
    // run from 5.75 to 10.75. The 4-UP left quarters end at 4.15 and the right quarters start at
    // 4.35. On Copy A the lower form starts at 6.0, 5.5 inches below the upper one at 0.5. The
    // pressure-seal halves end at 4.15625 against a start of 4.28125.
    return {
        {.images = 2, .spots = {inSlot(at(0.5, 0.5, 7.5, 4.17)), below(0.4)}},
        {.images = 3,
         .spots = {at(0.5, 0.5, 7.5, 4.17), below(0.4), at(0.5, 5.75, 7.5, 5.0)},
         .next = Next::Page},
        {.images = 4,
         .fourUp = FourUp::Only,
         .spots = {edges(at(0.25, 0.25, 3.9, 5.0), true, true, false, false),
                   edges(at(4.35, 0.25, 3.89, 5.0), false, true, true, false),
                   edges(at(0.25, 5.75, 3.9, 5.0), true, false, false, true),
                   edges(at(4.35, 5.75, 3.89, 5.0), false, false, true, true)},
         .next = Next::Page},
        {.images = 4,
         .fourUp = FourUp::Never,
         .spots = {onlyIn(0, at(0.5, 0.5, 7.5, 4.17)), onlyIn(0, below(1.33)),
                   onlyIn(1, at(0.5, 6.0, 7.5, 4.17)), onlyIn(1, below(0.58))},
         .blankToPageEnd = true},
        {.images = 5,
         .spots = {side(Side::Left,
                        edges(at(0.59375, 0.5, 3.5625, 4.53125), true, true, false, false)),
                   side(Side::Right,
                        edges(at(4.28125, 0.5, 3.5625, 4.53125), false, true, true, false)),
                   side(Side::Left,
                        edges(at(0.59375, 5.3125, 3.5625, 4.53125), true, false, false, true)),
                   side(Side::Right,
                        edges(at(4.28125, 5.3125, 3.5625, 4.53125), false, false, true, true)),
                   at(0.5, 10.75, 7.3, 3.0)},
         .next = Next::Page,
         .legalPaper = true}, // the mailer's stub reaches 13.75 inches down
    };
}

} // namespace

// W-2: its identity, the amounts and flags of a wage statement (boxes 1 to 19), which a new W-2
// starts at 0 and off, and the boxes of its entry window.
TFormFacts FormW2Facts()
{
    // Members not set below keep the defaults of TFormFacts.
    TFormFacts f;
    f.formType = ftW2;
    f.formName = "W2";
    f.returnTypeCode = "W2";
    f.recordNounId = 525; // employee
    f.windowClass = "TqyW2";
    f.transmittal = "W-3";
    f.print.transmittalRow = ftW3; // the print offsets of the W-3, not of Form 1096
    // 33 lines per form with two forms per page make 66 printer lines per continuous page.
    f.raw.dotLinesPerForm = 33;    // two W-2s to a continuous form
    f.raw.dotFormsPerPage = 2;
    // These are the W-2's own sheets; the W-3 gets its single sheet next.
    f.print.sheets = w2Sheets();
    // The W-3 on plain paper: its three images one under the other.
    f.print.transmittalSheet = {.images = 3,
                                .spots = {{.left = 0.5, .top = 0.5, .width = 7.5, .height = 4.67},
                                          {.width = 7.5, .height = 0.8, .below = true},
                                          {.width = 7.5, .height = 4.53, .below = true}}};
    f.wageFileAmounts = true;
    f.hasAccount = false;
    // The Tools entries chain through their after names: Assign Control Numbers follows Address
    // Verification, and Compute FICA for All Employees follows Assign Control Numbers. In a Qt
    // menu caption, "&&" shows a single ampersand.
    f.menu = {
        .items = {{.name = "muMainFileTotals", .separatorAfter = false},
                  {.name = "muMainFileComputeFica",
                   .after = "muMainFileTotals",
                   .caption = "Compute FICA",
                   .shortcut = "F6",
                   .separatorAfter = true},
                  {.name = "muMainFileImportClient", .caption = "Another Client's W-2s..."},
                  {.name = "muMainFileImportW2Report",
                   .menu = "muMainFileImport",
                   .after = "muMainFileImportClient",
                   .caption = "W2REPORT (EFW2) File...",
                   .shortcut = "Ctrl+W"},
                  {.name = "muMainFileRegisterListing", .separatorAfter = false},
                  {.name = "muMainFileStateWageReport",
                   .after = "muMainFileRegisterListing",
                   .caption = "State && Local Wage Report",
                   .shortcut = "Ctrl+S"},
                  {.name = "muMainFileMissingTINReport", .separatorAfter = true},
                  {.name = "muMainToolsClear1096Indicators", .caption = "Clear W-3 Indicators..."},
                  {.name = "muMainToolsSet1096Indicators", .caption = "Set W-3 Indicators..."},
                  {.name = "muMainToolsAssignControl",
                   .menu = "muMainTools",
                   .after = "muMainToolsAddressVerification",
                   .caption = "Assign Control Numbers..."},
                  {.name = "muMainToolsComputeFICA",
                   .menu = "muMainTools",
                   .after = "muMainToolsAssignControl",
                   .caption = "Compute FICA for All Employees..."}},
        .removed = {"muMainFileImportIrstax", "muMainFileCustomize", "muMainFileTINErrorReport",
                    "muMainToolsClearCorrectedIndicators", "muMainToolsSetCorrectedGIndicator",
                    "muMainToolsSetCorrectedCIndicator", "muMainToolsVerify", "muMainToolsAssign"},
        // Its orders show check marks, not the bullets of the information returns' radio items.
        .orderBy = {{.name = "muMainOrderByControl",
                     .caption = "Control Number",
                     .index = "IX_CONTROL",
                     .checkMark = true},
                    {.name = "muMainOrderByEmployeeName",
                     .caption = "Employee Name",
                     .index = "IX_NAME",
                     .checkMark = true},
                    {.name = "muMainOrderBySequence",
                     .caption = "Natural Order",
                     .index = "IX_DEFAULT",
                     .checkMark = true},
                    {.name = "muMainOrderByState",
                     .caption = "State",
                     .index = "IX_STATE",
                     .checkMark = true},
                    {.name = "muMainOrderByTaxpayerID",
                     .caption = "Taxpayer ID (SSN)",
                     .index = "IX_TIN",
                     .checkMark = true},
                    {.name = "muMainOrderByZip",
                     .caption = "Zip Code",
                     .index = "IX_ZIP",
                     .checkMark = true}},
    };
    // The client area is 784 by 462 and the container 778 by 460, wide enough for column B's right
    // edge at 776.
    f.screen.clientSize = {784, 462};
    f.screen.containerSize = {778, 460};
    f.screen.modeIcon = {742, 2};
    f.screen.topChecks = false;
    // The record label starts at x 610, which is 230 pixels past the start of column A.
    f.screen.recordLabel = {ColumnA + 230, 1, 110, 15};
    f.screen.filersButton = {152, 18};
    f.screen.foreignCityLine = false;
    // The four flag columns show Void, Mag, Summary and Printed, with Mag titled Efile and Summary
    // titled W3.
    f.screen.locateColumns = {
        {.field = "Control", .width = 10, .title = "Control No."},
        {.field = "LastName", .width = 13, .title = "Last Name"},
        {.field = "FirstName", .width = 13, .title = "First Name"},
        {.field = "MiddleInitial", .width = 1, .title = "MI"},
        {.field = "TIN", .width = 10, .title = "SSN"},
        {.field = "State", .width = 3, .title = "ST"},
        {.field = "Zip", .width = 5, .title = "Zip"},
        {.field = "Counter", .width = 6, .title = "ID #"},
        {.field = "Void", .width = 4, .title = "Void", .flag = true},
        {.field = "Mag", .width = 3, .title = "Efile", .flag = true},
        {.field = "Summary", .width = 4, .title = "W3", .flag = true},
        {.field = "Printed", .width = 6, .title = "Printed", .flag = true},
    };
    // Boxes 1 to 10 fill rows 0 to 4 of the right side: odd boxes in column A, even boxes in
    // column B, with tab orders 20 to 29. The fields of boxes 11 to 13 have no screen placement
    // here because employeeBoxes builds their controls.
    f.fields = {
        CheckField("AppliedFor"),
        CheckField("Corrected"),
        CheckField("Reissue"),
        amountBox("Wages", "1", 20, "1 Wages, tips, other comp", rightBox(ColumnA, 0)),
        amountBox("Federal", "2", 21, "2 Federal income tax withheld", rightBox(ColumnB, 0)),
        amountBox("SSWages", "3", 22, "3 Social security wages", rightBox(ColumnA, 1)),
        amountBox("SSTax", "4", 23, "4 Social security tax withheld", rightBox(ColumnB, 1)),
        amountBox("MDWages", "5", 24, "5 Medicare wages and tips ", rightBox(ColumnA, 2)),
        amountBox("MDTax", "6", 25, "6 Medicare tax withheld", rightBox(ColumnB, 2)),
        amountBox("SSTips", "7", 26, "7 Social security tips", rightBox(ColumnA, 3)),
        amountBox("AllTips", "8", 27, "8 Allocated tips", rightBox(ColumnB, 3)),
        amountBox("AdvEIC", "9", 28, "9 Advanced EIC payment", rightBox(ColumnA, 4)),
        amountBox("DepCare", "10", 29, "10 Dependent care benefits", rightBox(ColumnB, 4)),
        AmountField("Nonqual").inBox("11"),
        AmountField("NonqualNot457").inBox("11"),
        AmountField("B12Amt1").inBox("12a"),
        AmountField("B12Amt2").inBox("12b"),
        AmountField("B12Amt3").inBox("12c"),
        AmountField("B12Amt4").inBox("12d"),
        CheckField("StatutoryEmployee").inBox("13"),
        CheckField("RetirementPlan").inBox("13"),
        CheckField("ThirdPartySickPay").inBox("13"),
    };
    // For slot "1" this adds State1 in box 15, with its state id in PayerState1Number, shown at
    // tab 40 in panel pnState1 at x 0, top 384. It then adds State1Wages, State1Tax, Local1Wages
    // and Local1Tax.
    for (const char* slot : {"1", "2"}) {
        const QByteArray n(slot);
        f.fields.push_back(StateField(("State" + n).constData())
                               .inBox("15")
                               .stateIdIn(("PayerState" + n + "Number").constData())
                               .onScreen(n == "1" ? 40 : 50, ("pnState" + n).constData(),
                                         ("State " + n).constData(),
                                         {0, SlotTop[n.toInt() - 1], 60, BoxHeight},
                                         ("coState" + n).constData(), false));
        for (const char* part : {"State%1Wages", "State%1Tax", "Local%1Wages", "Local%1Tax"})
            f.fields.push_back(AmountField(QByteArray(part).replace("%1", n).constData()));
    }
    // These are the panels built by employeeBoxes, both state slots included.
    f.commonBoxes = employeeBoxes();
    // The window computes these itself from the row, the employer's state ids and the
    // country list.
    for (const auto& [name, size, type] :
         std::initializer_list<std::tuple<const char*, int, FieldType>>{
             {"EmployeeFullName", 40, FieldType::Text},
             {"NQPlans", 0, FieldType::Currency},
             {"ForeignStatePostalCC", 40, FieldType::Text},
             {"ForeignCountry", 35, FieldType::Text},
             {"State1Taxable", 0, FieldType::Boolean},
             {"State1ToPrint", 2, FieldType::Text},
             {"State2Taxable", 0, FieldType::Boolean},
             {"State2ToPrint", 2, FieldType::Text}})
        f.calculatedFields.push_back(
            {.name = QString::fromLatin1(name), .size = size, .type = type});
    // names splits on commas without trimming, so these lists must have no spaces after the
    // commas. The calculated fields keep the order of the loop above, which puts NQPlans at index
    // 1 where its box-11 sum is set by position.
    const auto names = [](const char* list) { return QString::fromLatin1(list).split(u','); };
    // Last year's employees come with their names, addresses and state slots; their amounts,
    // box 12, box 14 and the other box 13 flags only when the year does not start afresh.
    f.rollForward = TRollForward{
        .always = names("Control,TINType,TIN,FirstName,MiddleInitial,LastName,Suffix,Street,"
                        "Street2,City,State,Zip,ZipExt,DeliveryPoint,Foreign,ForeignState,"
                        "ForeignPostalCode,CountryCode,StatutoryEmployee,State1,Local1,"
                        "Local1Type,State2,Local2,Local2Type"),
        .yearly = names("Wages,Federal,SSWages,SSTax,MDWages,MDTax,SSTips,AllTips,AdvEIC,"
                        "DepCare,Nonqual,NonqualNot457,B12Amt1,B12Amt2,B12Amt3,B12Amt4,B12Code1,"
                        "B12Code2,B12Code3,B12Code4,B14Line1,B14Line2,B14Line3,RetirementPlan,"
                        "ThirdPartySickPay,State1Wages,State1Tax,Local1Wages,Local1Tax,"
                        "State2Wages,State2Tax,Local2Wages,Local2Tax"),
        .recipientBlock = false,
    };
    // Box 11 in one amount, which Filtering offers with the stored amounts.
    f.calculatedFields[1].sumOf = {QStringLiteral("Nonqual"), QStringLiteral("NonqualNot457")};
    // The export chooser's fields (chosen, then offered) and the print-and-mail columns after
    // the employer's.
    f.files = TReturnFiles{
        .exportChosen =
            names("LastName,MiddleInitial,FirstName,Suffix,EmployeeFullName,Street,Street2,City,"
                  "State,Zip,ZipExt,DeliveryPoint,ForeignStatePostalCC,ForeignCountry"),
        .exportAvailable =
            names("Control,Foreign,ForeignState,ForeignPostalCode,CountryCode,Wages,Federal,"
                  "SSWages,SSTax,MDWages,MDTax,SSTips,AllTips,AdvEIC,DepCare,Nonqual,"
                  "NonqualNot457,B12Code1,B12Amt1,B12Code2,B12Amt2,B12Code3,B12Amt3,B12Code4,"
                  "B12Amt4,B14Line1,B14Line2,B14Line3,StatutoryEmployee,RetirementPlan,"
                  "ThirdPartySickPay,Reissue,Corrected,State1,State1Wages,State1Tax,Local1,"
                  "Local1Wages,Local1Tax,State2,State2Wages,State2Tax,Local2,Local2Wages,"
                  "Local2Tax,CreateDate,CreateUser,UpdateDate,UpdateUser,AppliedFor,TaxpayerID"),
        .printAndMail =
            names("Control,TaxpayerID,FirstName,MiddleInitial,LastName,Suffix,EmployeeFullName,"
                  "Street,Street2,City,State,Zip,ZipExt,Foreign,ForeignStatePostalCC,"
                  "ForeignCountry,Wages,Federal,SSWages,SSTax,MDWages,MDTax,SSTips,AllTips,AdvEIC,"
                  "DepCare,NQPlans,B12Code1,B12Amt1,B12Code2,B12Amt2,B12Code3,B12Amt3,B12Code4,"
                  "B12Amt4,StatutoryEmployee,RetirementPlan,ThirdPartySickPay,B14Line1,B14Line2,"
                  "B14Line3,State1ToPrint,PayerState1Number,State1Wages,State1Tax,Local1Wages,"
                  "Local1Tax,Local1,State2ToPrint,PayerState2Number,State2Wages,State2Tax,"
                  "Local2Wages,Local2Tax,Local2"),
    };
    // Employers that file as payers of third-party sick pay are spared these.
    f.required = {{.field = QStringLiteral("FirstName"), .label = QStringLiteral("First name")},
                  {.field = QStringLiteral("LastName"), .label = QStringLiteral("Last name")},
                  {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")}};
    // The homeOnExit editors are named as in employeeBoxes, so renaming a control there needs the
    // same change here.
    f.traits = TFormTraits{
        .homeOnExit = {QStringLiteral("edFirstName"), QStringLiteral("edLastName"),
                       QStringLiteral("edSuffix"), QStringLiteral("edCity"),
                       QStringLiteral("edForeignState")},
        .telephoneForQuestions = true,
        .printDialog = {.truncateTins = false, .fedCopyA = false, .ssaApproved = true},
    };
    // An Indiana locality ends with its county's code; the local tax types are explained by
    // the help.
    for (const char* slot : {"1", "2"}) {
        // For slot "1" this adds a notice on edLocal1 that is shown when coState1 holds IN, and a
        // notice on coLocal1Type with no condition.
        const QString n = QLatin1String(slot);
        f.traits.focusNotices.push_back(
            {.control = QStringLiteral("edLocal") + n,
             .whenControl = QStringLiteral("coState") + n,
             .whenText = QStringLiteral("IN"),
             .title = QStringLiteral("Indiana Locality"),
             .text = QStringLiteral("Must end with a 2-digit county code, e.g. C-XX, CXX, etc.")});
        f.traits.focusNotices.push_back(
            {.control = QStringLiteral("coLocal") + n + QStringLiteral("Type"),
             .text = QStringLiteral("Depress F1 for codes")});
    }
    return f;
}

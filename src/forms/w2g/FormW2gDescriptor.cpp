#include "FormW2gRules.h"
#include "core/StringTable.h"
#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr bool Fixed = false;
// Every box but the state (box 13) comes from an IRS file only with the payment amounts of
// this or the prior year.
constexpr auto InYear = TIrsReadWhen::WithAmountsInYear;

// The boxes of the narrow recipient block as Form W-2G places them: one street line, no account
// and no delivery point; a notice stands where they would.
std::vector<TFormBox> commonBoxes()
{
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "WINNER'S ID No."},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "WINNER'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 39}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 39}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 251, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 251, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 251, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 251, 40, 39}},
        {.box = "pnForeign", .tabOrder = 17, .bounds = {338, 289, 40, 56}},
        {.box = "pnPayerInformation",
         .tabOrder = 34,
         .bounds = {1, 24, 377, 97},
         .caption = "PAYER'S name, street address, city, state, ZIP code, and telephone no.",
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 35,
         .bounds = {1, 120, 150, 39},
         .caption = "PAYER'S Federal ID"},
        {.box = "pnOMBInformation",
         .tabOrder = 36,
         .bounds = {506, 290, 134, 55},
         .caption = "OMB No. 1545-0238"},
    });
    for (TFormBox& box : boxes)
        if (box.name == QLatin1String("pnStreetAddress"))
            std::erase_if(box.controls,
                          [](const TBoxControl& c) { return c.field == QLatin1String("Street2"); });
    TFormBox notice =
        Box(16, "pnNotice", "File Form W-2G, Certain Gambling Winnings, to report gambling",
            {1, 289, 338, 56}, Fixed, {});
    notice.labels = {QStringLiteral("winnings and any Federal income tax withheld on those "
                                    "winnings.")};
    // Box 9 shows the winner's TIN, which the recipient block edits.
    TBoxControl tin = TextControl("dbtTaxpayerID", "TaxpayerID");
    tin.readOnly = true;
    TFormBox box9 =
        Box(27, "pnBox9", "9 Winner's taxpayer ID No.", {506, 176, 134, 39}, Fixed, {tin}, "9");
    box9.hint = QStringLiteral("The winner's taxpayer ID (see WINNER'S ID No.)|");
    boxes.push_back(notice);
    boxes.push_back(box9);
    return boxes;
}

// The tokens of the plain-paper images that are the boxes' values; the filer's and winner's
// lines, box 3, box 9 and box 13 are the rules file's.
std::vector<TFormToken> ownTokens()
{
    using K = TFormToken::Kind;
    const auto amount = [](const char* token, const char* field) {
        return TFormToken{.token = QString::fromLatin1(token),
                          .kind = K::Amount,
                          .field = QString::fromLatin1(field)};
    };
    const auto text = [](const char* token, const char* field) {
        return TFormToken{.token = QString::fromLatin1(token),
                          .kind = K::Text,
                          .field = QString::fromLatin1(field)};
    };
    return {
        amount("~1", "Box1"),
        amount("~2", "Box2"),
        {.token = QStringLiteral("~4"),
         .kind = K::Date,
         .field = QStringLiteral("Box4"),
         .picture = QStringLiteral("MM/dd/yyyy")},
        text("~5", "Box5"),
        text("~6", "Box6"),
        amount("~7", "Box7"),
        text("~8", "Box8"),
        text("~10", "Box10"),
        text("~11", "Box11"),
        text("~12", "Box12"),
        amount("~14", "Box14"),
    };
}

// The winner's address as a list line of the rules file.
TPrintValue addressLine(QStringList (*lines)(Table&, TextLetters), int index)
{
    TPrintValue v{.kind = TPrintValue::Kind::ListLine, .index = index};
    v.lines = lines;
    return v;
}

// How the form prints on the raw printers: one layout for every laser copy, the winner's
// address from the return itself, and the dot-matrix lines and columns.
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
    r.laserPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.laser = {
        f(K::CheckX, 1.8f, 29.5f, "CorrectedG"),
        l(K::FilerLine, 4, 3, 1),
        l(K::FilerLine, 5, 3, 2),
        l(K::FilerLine, 6, 3, 3),
        l(K::FilerLine, 7, 3, 4),
        l(K::FilerLine, 8, 3, 5),
        f(K::Amount, 3.8f, 35, "Box1"),
        f(K::Amount, 3.8f, 49, "Box2"),
        f(K::Text, 5.8f, 34, "WagerDescription", nullptr, 15),
        f(K::Date, 5.8f, 50.5f, "Box4", "MM/dd/yyyy"),
        f(K::Text, 7.8f, 34, "Box5"),
        f(K::Text, 7.8f, 52, "Box6"),
        l(K::FilerTin, 9.8f, 5),
        f(K::ClientText, 9.8f, 19, "TelephoneForQuestions"),
        f(K::Amount, 9.8f, 35, "Box7"),
        f(K::Text, 9.8f, 52, "Box8"),
        l(K::RecipientTin, 11.8f, 36),
        f(K::Text, 11.8f, 52, "Box10"),
        RawValue(12, 3, addressLine(&FormW2gLaserAddress, 1)),
        RawValue(13, 3, addressLine(&FormW2gLaserAddress, 2)),
        RawValue(14, 3, addressLine(&FormW2gLaserAddress, 3)),
        RawValue(15, 3, addressLine(&FormW2gLaserAddress, 4)),
        RawValue(16, 3, addressLine(&FormW2gLaserAddress, 5)),
        f(K::Text, 13.8f, 34, "Box11"),
        f(K::Text, 13.8f, 48.75f, "Box12"),
        [] {
            TRawItem item = RawField(K::StateSlash, 15.8f, 33, "Box13", nullptr, 14);
            item.other = QStringLiteral("PayerStateID");
            return item;
        }(),
        f(K::Amount, 15.8f, 49, "Box14"),
    };
    r.laser1096Federal = true;
    r.laser1096TypeColumn = 4.5f;
    r.laserFilerWidth = 35;
    r.dotFilerWidth = 28;
    r.dot = {
        f(K::CheckX, 1, 31, "CorrectedG"),
        l(K::FilerLine, 3, 5, 1),
        f(K::Amount, 3, 36, "Box1"),
        f(K::Amount, 3, 50, "Box2"),
        l(K::FilerLine, 4, 5, 2),
        l(K::FilerLine, 5, 5, 3),
        f(K::Text, 5, 36, "WagerDescription", nullptr, 12),
        f(K::Date, 5, 52, "Box4", "MM dd yyyy"),
        l(K::FilerLine, 6, 5, 4),
        l(K::FilerLine, 7, 5, 5),
        f(K::Text, 7, 36, "Box5", nullptr, 12),
        f(K::Text, 7, 54, "Box6"),
        l(K::FilerTin, 9, 6),
        f(K::ClientText, 9, 21, "TelephoneForQuestions"),
        f(K::Amount, 9, 36, "Box7"),
        f(K::Text, 9, 54, "Box8"),
        f(K::Text, 11, 5, "Name1", nullptr, 28),
        l(K::RecipientTin, 11, 36),
        f(K::Text, 11, 54, "Box10"),
        f(K::Text, 12, 5, "Name2", nullptr, 28),
        RawValue(13, 5, addressLine(&FormW2gDotAddress, 1)),
        f(K::Text, 13, 36, "Box11", nullptr, 12),
        f(K::Text, 13, 50, "Box12", nullptr, 13),
        RawValue(14, 5, addressLine(&FormW2gDotAddress, 2)),
        [] {
            TRawItem item = RawField(K::StateSlash, 15, 36, "Box13", nullptr, 9);
            item.other = QStringLiteral("PayerStateID");
            return item;
        }(),
        f(K::Amount, 15, 50, "Box14"),
    };
    r.dot1096Federal = true;
    r.dot1096TypeColumn = 8;
    return r;
}

// The sheets of the plain-paper copies: the six images of the pressure-seal mailer on legal
// paper, the three of the B-C-2 combination a page, and one image a slot (two across a cut
// line for a copy with its instructions).
std::vector<TImageSheet> imageSheets()
{
    const double pitch = 11.0 / 3;
    TImageSheet seal{.images = 6, .next = TImageSheet::Next::Page, .legalPaper = true};
    for (const double left : {0.375, 2.9685, 5.5625})
        seal.spots.push_back({.left = left, .top = 0.375, .width = 2.5, .height = 5});
    seal.spots.push_back({.left = 0.375, .top = 5.5, .width = 2.5, .height = 5});
    seal.spots.push_back({.left = 2.9375, .top = 5.5, .width = 5, .height = 5});
    seal.spots.push_back(
        {.left = 0.5, .top = 11.375, .width = 7.3, .height = 2.5, .flagged = true});
    TImageSheet combination{.images = 3, .next = TImageSheet::Next::Page};
    for (int slot = 0; slot < 3; ++slot)
        combination.spots.push_back(
            {.left = 0.5, .top = pitch * slot + 0.25, .width = 7.3, .height = 3.2});
    const TImageSpot first{.left = 0.5, .top = 0.25, .width = 7.3, .height = 3.2, .inSlot = true};
    TImageSpot second = first;
    second.slotsDown = 1;
    second.cutLine = pitch;
    return {seal, combination, TImageSheet{.images = 1, .spots = {first}},
            TImageSheet{.images = 2, .spots = {first, second}, .next = TImageSheet::Next::Page}};
}

// A text box of the payment part, which the IRSTAX import reads with the amounts.
TFormField textBox(const char* field, const char* box, int tabOrder, const char* caption,
                   QRect bounds, const char* control)
{
    TFormField f = TextField(field).yearly().readFromIrs(InYear).inBox(box).onScreen(
        tabOrder, qPrintable(QStringLiteral("pnBox") + QLatin1String(box)), caption, bounds,
        control);
    f.screen.controls.front().upperCase = true;
    return f;
}

} // namespace

// W-2G, certain gambling winnings: the winnings and the tax withheld, the type of wager (its
// text shown, its code stored) with the wager, the date won, the transaction's numbers, the
// winner's identifications and the state's tax. Filed with the IRS under Form 1096.
TFormFacts FormW2gFacts()
{
    TFormFacts f;
    f.formType = ftW2G;
    f.formName = "W2G";
    f.returnTypeCode = "W";
    f.recordNounId = 573; // winner
    f.windowClass = "TqyW2G";
    f.form1096Row = 1;
    f.form1096Column = 8;
    f.recipientShape = TRecipientShape::Narrow;
    f.hasAccount = false;
    f.screen = SmallFormScreen();
    f.screen.modeIcon = {600, 300};

    // The calendar of the date won lists the years from 1992.
    TDateFacts dateWon;
    dateWon.latest = LastDayOfNextYear;
    dateWon.yearListFrom = -18;
    dateWon.import.required = true;
    dateWon.import.latestChecked = true;

    f.fields = {
        AmountField("Box1").yearly().inBox("1").irs('1').amountTotal().onScreen(
            18, "pnBox1", "1 Gross winnings", {377, 24, 130, 39}, "edBox1", Fixed),
        AmountField("Box2").yearly().inBox("2").irs('2').federal().onScreen(
            19, "pnBox2", "2 Federal income tax withheld", {506, 24, 134, 39}, "edBox2"),
        CodeField("Box3Type", WagerTypeGrammar())
            .yearly()
            .carriedFromLastSaved()
            .readFromIrs(InYear)
            .inBox("3")
            .mailedAs("WagerDescription")
            .requiredBeforeTin(QStringLiteral("Type of wager required"))
            .onScreen(20, "pnBox3", "3 Type of wager", {377, 62, 130, 39}, "coBox3Type", Fixed)
            .helpedAs(830),
        AmountField("Box3Amount")
            .yearly()
            .inBox("3")
            .notMailed()
            .onScreen(21, "pnBox3Wager", "Wager", {377, 100, 130, 39}, "edBox3", Fixed),
        DateField("Box4")
            .yearly()
            .rolledForwardAs(TFixedValue::FirstDay)
            .readFromIrs(InYear)
            .dated(dateWon)
            .exportedAt(1)
            .requiredBeforeTin(LoadStr(1057))
            .inBox("4")
            .onScreen(22, "pnBox4", "4 Date won", {506, 62, 134, 39}, "edBox4", Fixed),
        textBox("Box5", "5", 23, "5 Transaction", {506, 100, 134, 39}, "edBox5")
            .exportedAt(1)
            .helpedAs(832),
        textBox("Box6", "6", 24, "6 Race", {377, 138, 130, 39}, "edBox6"),
        AmountField("Box7").yearly().inBox("7").irs('7').summed().onScreen(
            25, "pnBox7", "7 Winnings from ident. wagers", {506, 138, 134, 39}, "edBox7"),
        textBox("Box8", "8", 26, "8 Cashier", {377, 176, 130, 39}, "edBox8"),
        textBox("Box10", "10", 28, "10 Window", {377, 214, 130, 39}, "edBox10"),
        textBox("Box11", "11", 29, "11 First ID", {506, 214, 134, 39}, "edBox11"),
        textBox("Box12", "12", 30, "12 Second ID", {377, 252, 130, 39}, "edBox12"),
        StateField("Box13")
            .yearly()
            .inBox("13")
            .stateIdIn("PayerStateID")
            .onScreen(31, "pnBox13", "13 State/Payer's state ID no.", {506, 252, 134, 39},
                      "coBox13"),
        AmountField("Box14").yearly().inBox("14").summed().onScreen(
            32, "pnBox14", "14 State income tax withheld", {377, 290, 130, 55}, "edBox14"),
    };
    for (TFormField& field : f.fields) {
        TBoxControl& control = field.screen.controls.front();
        if (field.field == QLatin1String("Box3Type")) {
            // The list shows the wager's name and stores its code; it may be cleared.
            control.kind = TBoxKind::Combo;
            control.items = QStringList{QString()} + WagerTypeTexts();
            control.itemCodes = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        } else if (field.field == QLatin1String("Box13")) {
            control.bounds = {2, 16, 50, 20};
            TBoxControl stateId = TextControl("dbtPayerStateID", "PayerStateID");
            stateId.readOnly = true;
            stateId.bounds = {54, 16, 78, 20};
            field.screen.controls.push_back(stateId);
        }
    }
    f.extraTokens = ownTokens();
    f.calculatedFields = {{.name = QStringLiteral("WagerDescription"),
                           .size = 15,
                           .value = &FormW2gWagerDescriptionOf}};
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Negatives, TVerifyStep::Own, TVerifyStep::Kinds};
    f.verify.own = &FormW2gVerify;
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.textImport = TTextImport{};
    f.print.formsPerPage = 3;
    f.print.textPitch = 11.0 / 3;
    f.print.pressureSealImages = 6;
    // The filer's lines fit the form's narrow payer box, but on the mailer's full-width image.
    f.print.imageFilerWidth = 35;
    f.print.legalPaperForPressureSeal = true;
    f.print.sheets = imageSheets();
    f.filerFiveLines = true;
    // The export offers the wager as the forms print it and the payer's state number too, but
    // not the winner's name control; the backup heads the date won, the winner, the transaction
    // and the marks first, as the window lists them.
    f.files = TReturnFiles{
        .exportAvailable = {QStringLiteral("WagerDescription"), QStringLiteral("PayerStateID")},
        .backupPlaces = {{.fields = {QStringLiteral("Box4"), QStringLiteral("Name1"),
                                     QStringLiteral("TIN"), QStringLiteral("Box5"),
                                     QStringLiteral("Void"), QStringLiteral("Mag"),
                                     QStringLiteral("Summary"), QStringLiteral("Printed")}}},
        .nameControl = TReturnFiles::NameControlOffer::No};
    f.raw = rawLayout();
    f.menu.orderBy = {
        {.name = "muMainOrderByApartment", .caption = "Apartment", .index = "IX_APARTMENT"},
        // The date won is a plain item among the radio items.
        {.name = "muMainOrderByDateWon",
         .caption = "Date Won",
         .index = "IX_DATEWON",
         .checkMark = true},
        {.name = "muMainOrderByNameControl", .caption = "Name Control", .index = "IX_NAMECONTROL"},
        {.name = "muMainOrderBySequence", .caption = "Natural Order", .index = "IX_DEFAULT"},
        {.name = "muMainOrderByTaxpayerID", .caption = "Taxpayer ID", .index = "IX_TIN"},
        {.name = "muMainOrderByTransaction", .caption = "Transaction", .index = "IX_TRX"},
        {.name = "muMainOrderByRecipientName", .caption = "Winner Name", .index = "IX_NAME1"},
    };
    f.menu.removed = {"muMainToolsAssign"};
    f.repeatsTinType = false;
    f.screen.locateColumns = {
        {.field = "Box4", .width = 8, .title = "Date Won"},
        {.field = "Name1", .width = 25, .title = "Winner's Name"},
        {.field = "TIN", .width = 9, .title = "Taxpayer ID"},
        {.field = "Box5", .width = 18, .title = "Transaction ID"},
        {.field = "Counter", .width = 6, .title = "ID #"},
    };
    std::ranges::copy(LocateFlagColumns(), std::back_inserter(f.screen.locateColumns));
    // Its Locate leads with the date won, typed a character at a time.
    f.screen.locateIgnoresFailedSearch = true;
    f.traits = TFormTraits{
        .telephoneForQuestions = true,
        .ownToken = &FormW2gToken,
        .printDialog = {.fedCopyA = false},
        .focusRedirects = {{.sources = {QStringLiteral("pnBox9"), QStringLiteral("dbtTaxpayerID")},
                            .control = QStringLiteral("edTIN")}},
        .ownTokensFirst = true,
    };
    return f;
}

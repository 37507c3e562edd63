/*
 * Describes Form 1099-R as one TFormFacts value: its fields, screen boxes, Copy A print items, raw
 * laser, 4-UP and dot-matrix layouts, and image sheets. The helpers in the anonymous namespace
 * each build one part, and Form1099RFacts calls them and stores the results. The two state rows
 * are appended to the field list before the two loops that give coded fields a "box N" caption and
 * make State1Tax and Local1Tax readable from the IRS file, so both loops also reach the state
 * fields. Verification, the taxable-amount rule, the zero-taxable calculation and the IRS import's
 * after-amounts step come as function pointers from Form1099RRules.h.
 */
#include "Form1099RRules.h"
#include "forms/CodeGrammar.h"
#include "forms/ReturnTypes.h"

namespace {

// The amount pictures of the printed copies: box 8 and the state and local distributions are
// a digit narrower on the paper form than the other boxes.
const char* const P9 = "000000000.00;(0000000.00)";
// Each picture keeps the same width for both signs, because the parentheses take the place of two
// integer digits: P8's positive side is 8+1+2 = 11 characters, and its negative side is 1+6+1+2+1
// = 11.
const char* const P8 = "00000000.00;(000000.00)";
const char* const P7 = "0000000.00;(00000.00)";
const char* const P6 = "000000.00;(0000.00)";
// P10 is the laser copy's default picture; items that pass P9, P8 or P7 override it.
const char* const P10 = "0000000000.00;(00000000.00)";
// Three digits, used for the percentages of boxes 8 and 9a on screen, in tokens and on every
// printed copy.
const char* const Percent = "000";

// Box 2a prints a zero taxable amount for the distribution codes that call for it.
TPrintValue taxable()
{
    // PrintZeroTaxable is the one-character calculated field registered in Form1099RFacts; Copy A,
    // the laser, 4-UP and dot layouts all print box 2a through this value and not through the raw
    // field.
    return ForcedAmountOf("Taxable", "PrintZeroTaxable");
}
TPrintValue percent(const char* field)
{
    // Shared by OtherPct and YourPct so that the printed copies and the tokens format them the
    // same way, passing Shown::Always where other values may be shown only conditionally.
    return CountOf(field, Percent, TPrintValue::Shown::Always);
}

// The boxes of the common return record as Form 1099-R places them: the payer's block is as
// high as boxes 1 to 2b, the recipient's TIN stands on the row of boxes 3 and 4, and the
// account, first Roth year, CFSP, delivery point and foreign boxes share the row of 9a and 9b.
// The recipient's ID box leaves room beside the TIN Type box for the correction's hand.
std::vector<TFormBox> commonBoxes()
{
    // Names the bare boolean that Box takes, so that the call for box 2b reads as what it sets.
    constexpr bool Releasable = true;
    // Box 2b's two check boxes, each captioned on two lines left of its box as the form words
    // them, with room between them for the arrow at the one being set.
    TBoxControl notDetermined = CheckControl("chTaxableAmount", "TaxableNotDetermined");
    notDetermined.caption = QStringLiteral("Taxable amount\nnot determined");
    notDetermined.captionLeft = true;
    // The boxes leave a gap for the arrow: this one spans 4 to 124, the arrow label in
    // traits.focusSigns spans 124 to 150, and Total Distribution begins at 150.
    notDetermined.bounds = {4, 12, 120, 26};
    TBoxControl total = CheckControl("chTotalDistribution", "TotalDist");
    total.caption = QStringLiteral("Total\nDistribution");
    total.captionLeft = true;
    total.bounds = {150, 12, 114, 26};
    // Tab 17 is skipped because the RothDate screen box takes it; that box sits between the
    // account box (1 to 161) and CFSP (from 219). The payer boxes take tabs 46 to 48 because the
    // second state row ends at 45.
    std::vector<TFormBox> boxes = CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 158, 61, 39}},
        {.box = "pnRecipientId", .tabOrder = 7, .bounds = {240, 158, 138, 39}},
        {.box = "pnRecipientName", .tabOrder = 8, .bounds = {1, 196, 338, 56}},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 196, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 251, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 251, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 306, 198, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {198, 306, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {241, 306, 59, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {299, 306, 79, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 344, 160, 39}},
        {.box = "pnCFSP", .tabOrder = 18, .bounds = {219, 344, 44, 39}},
        {.box = "pnDP", .tabOrder = 19, .bounds = {262, 344, 55, 39}},
        {.box = "pnForeign", .tabOrder = 20, .bounds = {316, 344, 62, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = 46,
         .bounds = {1, 24, 377, 135},
         .caption = "PAYER'S name, street address, city, state, and ZIP code",
         .hint = "Click here to edit PAYER information|"},
        {.box = "pnPayerFederalId", .tabOrder = 47, .bounds = {1, 158, 150, 39}},
        {.box = "pnOMBInformation",
         .tabOrder = 48,
         .bounds = {506, 24, 100, 97},
         .caption = "OMB No. 1545-0119"},
    });
    // Box 2b gets tab 23, between the Taxable (22) and Capital (24) fields; its last argument "2b"
    // matches the inBox("2b") of the two check fields it holds.
    boxes.push_back(
        Box(23, "pn2b", "2b", {377, 120, 268, 39}, Releasable, {notDetermined, total}, "2b"));
    return boxes;
}

// The items of the preprinted Copy A that are not 1099-R's own fields: two forms a sheet, five
// filer lines, the recipient's second street line on the federal copy, and the two state rows.
std::vector<TPrintItem> commonPrintItems()
{
    using P = TPrintItem::Kind;
    // fedStreet2Line at 21.75 puts the recipient's second street line between the first street
    // line (20.75) and the city line (23.75) of the federal copy.
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.75f,
                                                     .filerLine = 5.1f,
                                                     .filerLines = 5,
                                                     .phoneLine = 10.6f,
                                                     .tinLine = 14.75f,
                                                     .recipientLine = 17.5f,
                                                     .fedNameLine = 16.95f,
                                                     .fedStreetLine = 20.75f,
                                                     .fedCityLine = 23.75f,
                                                     .fedStreet2Line = 21.75f});
    // Box 11 is cut to 15 characters in the usual face.
    const auto state = [](float line, const char* field, const char* number) {
        // other carries the name of the payer's state ID field, printed with the state after a
        // slash; index carries the 15-character cut.
        TPrintItem item = PrintField(P::StateSlash, 55, line, field);
        item.other = QString::fromLatin1(number);
        item.index = 15;
        return item;
    };
    items.insert(items.end(), {
                                  PrintField(P::Text, 7, 29.85f, "Account"),
                                  state(25.85f, "State1", "PayerState1Number"),
                                  state(26.85f, "State2", "PayerState2Number"),
                              });
    return items;
}

// How the form prints on the raw printers: the laser rows and columns of each item (rows from
// the top of the form's slot, 33 a form), the 4-UP copy at eight rows an inch, and the
// dot-matrix lines and columns (33 a form).
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    // Wraps RawField so that most items name only their kind, place and field; the picture
    // defaults to none (the layout's picture applies) and the index to 0.
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    // Any which other than 1 selects the second state; cut is stored as the item's index: 15 on
    // the laser copy, 13 on dot-matrix and 0 on 4-UP.
    const auto state = [](float row, float column, int which, int cut) {
        TRawItem item = RawField(TRawItem::Kind::StateSlash, row, column,
                                 which == 1 ? "State1" : "State2", nullptr, cut);
        // The payer's state ID field follows the same choice as the state field, so State1 always
        // pairs with PayerState1Number.
        item.other =
            which == 1 ? QStringLiteral("PayerState1Number") : QStringLiteral("PayerState2Number");
        return item;
    };
    TRawPrintLayout r;
    // 33 rows a form and two forms a page; every laser row below is counted from the top of the
    // form's slot.
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    r.laserPicture = QString::fromLatin1(P10);
    r.laser = {
        f(K::CheckX, 1.75f, 21.5f, "Void"),
        f(K::CheckX, 1.75f, 30, "CorrectedG"),
        l(K::FilerLine, 4.1f, 3, 1),
        l(K::FilerLine, 5.1f, 3, 2),
        l(K::FilerLine, 6.1f, 3, 3),
        l(K::FilerLine, 7.1f, 3, 4),
        l(K::FilerLine, 8.1f, 3, 5),
        l(K::FilerPhone, 9.6f, 3),
        f(K::Amount, 4.7f, 38, "Gross"),
        RawValue(7.7f, 38, taxable()),
        f(K::CheckX, 9.85f, 48, "TaxableNotDetermined"),
        f(K::CheckX, 9.85f, 62, "TotalDist"),
        l(K::FilerTin, 13.7f, 7),
        l(K::RecipientTin, 13.7f, 23),
        f(K::Amount, 13.7f, 38, "Capital"),
        f(K::Amount, 13.7f, 52, "Federal"),
        l(K::RecipientLine, 17, 3, 1),
        l(K::RecipientLine, 18, 3, 2),
        l(K::RecipientLine, 19, 3, 3),
        l(K::RecipientLine, 20, 3, 4),
        l(K::RecipientLine, 21, 3, 5),
        l(K::RecipientLine, 22, 3, 6),
        f(K::FedText, 16, 3, "Name1"),
        f(K::FedText, 17, 3, "Name2"),
        l(K::FedStreet, 19.7f, 3),
        f(K::FedText, 20.7f, 3, "Street2"),
        l(K::FedCity, 22.7f, 3),
        f(K::Amount, 17.7f, 38, "Employee"),
        f(K::Amount, 17.7f, 52, "NetUnreal"),
        f(K::Amount, 20.7f, 51.1f, "Other", P7),
        RawValue(20.7f, 60.5f, percent("OtherPct")),
        f(K::Text, 20.8f, 41, "DistCode"),
        f(K::CheckX, 20.9f, 48, "IRASEP"),
        RawValue(22.8f, 45.5f, percent("YourPct")),
        f(K::Amount, 22.8f, 52, "TotalEmployee"),
        f(K::Amount, 24.8f, 38, "State1Tax"),
        state(24.8f, 51, 1, 15),
        f(K::Amount, 24.8f, 64.5f, "State1Dist", P9),
        f(K::Text, 25.7f, 25, "RothDate"),
        f(K::Amount, 25.9f, 38, "State2Tax"),
        state(25.9f, 51, 2, 15),
        f(K::Amount, 25.9f, 64.5f, "State2Dist", P9),
        f(K::Amount, 27.8f, 38, "Local1Tax"),
        f(K::Text, 27.8f, 52, "Local1"),
        f(K::Amount, 27.8f, 64.5f, "Local1Dist", P9),
        f(K::Text, 28.9f, 4, "Account"),
        f(K::Amount, 28.9f, 38, "Local2Tax"),
        f(K::Text, 28.9f, 52, "Local2"),
        f(K::Amount, 28.9f, 64.5f, "Local2Dist", P9),
    };
    // Where the return type mark prints on the laser Form 1096.
    r.laser1096TypeRow = 28;
    r.laser1096TypeColumn = 25.6f;
    // The 4-UP copy: the upper left form's places; no void mark, no federal Copy A.
    r.laserFourUp = {
        f(K::CheckX, 2.5f, 11.3f, "CorrectedG"),
        f(K::Amount, 5, 4, "Gross", P9),
        RawValue(5, 17, taxable()),
        f(K::CheckX, 6.6f, 10.2f, "TaxableNotDetermined"),
        f(K::CheckX, 6.6f, 20.2f, "TotalDist"),
        l(K::FilerTin, 9, 3),
        l(K::RecipientTin, 9, 16),
        l(K::FilerLine, 11, 5, 1),
        l(K::FilerLine, 12, 5, 2),
        l(K::FilerLine, 13, 5, 3),
        l(K::FilerLine, 14, 5, 4),
        l(K::FilerLine, 15, 5, 5),
        l(K::FilerPhone, 15, 5, 5), // in the fifth line's place when the block has four
        f(K::Text, 17, 5, "Account"),
        f(K::Text, 17, 27, "RothDate"),
        l(K::RecipientLine, 19, 5, 1),
        l(K::RecipientLine, 20, 5, 2),
        l(K::RecipientLine, 21, 5, 3),
        l(K::RecipientLine, 22, 5, 4),
        l(K::RecipientLine, 23, 5, 5),
        f(K::Amount, 26, 4, "Capital", P9),
        f(K::Amount, 26, 16, "Federal", P9),
        f(K::Amount, 26, 29, "Employee", P9),
        f(K::CheckX, 29.8f, 22.5f, "IRASEP"),
        f(K::Amount, 30, 4, "NetUnreal", P9),
        f(K::Text, 30, 15, "DistCode"),
        f(K::Amount, 30, 28, "Other", P7),
        RawValue(30, 36, percent("OtherPct")),
        RawValue(33, 9, percent("YourPct")),
        f(K::Amount, 33, 23, "TotalEmployee", P9),
        f(K::Amount, 35, 2.5f, "State1Tax", P9),
        state(35, 15, 1, 0), // whole
        f(K::Amount, 35, 29, "State1Dist", P9),
        f(K::Amount, 36, 2.5f, "State2Tax", P9),
        state(36, 15, 2, 0),
        f(K::Amount, 36, 29, "State2Dist", P9),
        f(K::Amount, 38, 2.5f, "Local1Tax", P9),
        f(K::Text, 38, 15, "Local1"),
        f(K::Amount, 38, 29, "Local1Dist", P9),
        f(K::Amount, 39, 2.5f, "Local2Tax", P9),
        f(K::Text, 39, 15, "Local2"),
        f(K::Amount, 39, 29, "Local2Dist", P9),
    };
    // The 4-UP list gives five recipient lines where the laser copy gives six; this flag applies
    // only to the 4-UP layout.
    r.laserFourUpApartmentOnStreet = true;

    // Dot-matrix uses the same 33 lines and two forms a page as the laser copy, with P9 as its
    // default picture; its narrow boxes use P7 and, for box 8, P6.
    r.dotLinesPerForm = 33;
    r.dotFormsPerPage = 2;
    r.dotPicture = QString::fromLatin1(P9);
    // Items are listed by line and then by column. Names and Street2 pass 32 as their index, where
    // the laser copy prints them as FedText items without one.
    r.dot = {
        f(K::CheckX, 1, 25, "Void"),
        f(K::CheckX, 1, 34, "CorrectedG"),
        l(K::FilerLine, 4, 7, 1),
        f(K::Amount, 4, 41, "Gross"),
        l(K::FilerLine, 5, 7, 2),
        l(K::FilerLine, 6, 7, 3),
        l(K::FilerLine, 7, 7, 4),
        RawValue(7, 41, taxable()),
        l(K::FilerLine, 8, 7, 5),
        l(K::FilerPhone, 9, 7),
        f(K::CheckX, 9, 52, "TaxableNotDetermined"),
        f(K::CheckX, 9, 66, "TotalDist"),
        l(K::FilerTin, 13, 9),
        l(K::RecipientTin, 13, 26),
        f(K::Amount, 13, 41, "Capital"),
        f(K::Amount, 13, 55, "Federal"),
        f(K::Text, 16, 7, "Name1", nullptr, 32),
        f(K::Text, 17, 7, "Name2", nullptr, 32),
        f(K::Amount, 17, 41, "Employee"),
        f(K::Amount, 17, 55, "NetUnreal"),
        l(K::DotStreet, 19, 7),
        f(K::Text, 20, 7, "Street2", nullptr, 32),
        f(K::Text, 20, 45, "DistCode"),
        f(K::CheckX, 20, 52, "IRASEP"),
        f(K::Amount, 20, 55, "Other", P6),
        RawValue(20, 64, percent("OtherPct")),
        l(K::DotCity, 22, 7),
        RawValue(22, 49, percent("YourPct")),
        f(K::Amount, 22, 55, "TotalEmployee"),
        f(K::Amount, 24, 41, "State1Tax"),
        state(24, 55, 1, 13),
        f(K::Amount, 24, 69, "State1Dist", P7),
        f(K::Text, 25, 29, "RothDate"),
        f(K::Amount, 25, 41, "State2Tax"),
        state(25, 55, 2, 13),
        f(K::Amount, 25, 69, "State2Dist", P7),
        f(K::Amount, 27, 41, "Local1Tax"),
        f(K::Text, 27, 55, "Local1"),
        f(K::Amount, 27, 69, "Local1Dist", P7),
        f(K::Text, 28, 8, "Account"),
        f(K::Amount, 28, 41, "Local2Tax"),
        f(K::Text, 28, 55, "Local2"),
        f(K::Amount, 28, 69, "Local2Dist", P7),
    };
    r.dot1096TypeLine = 21;
    r.dot1096TypeColumn = 29;
    // Appends Street2 to whatever alignmentNames already holds, while alignmentFlags is replaced
    // outright with the three check fields.
    r.alignmentNames << QStringLiteral("Street2");
    r.alignmentFlags = {QStringLiteral("TotalDist"), QStringLiteral("TaxableNotDetermined"),
                        QStringLiteral("IRASEP")};
    return r;
}

// The sheets of the copies printed from form images: a copy of one image two forms a page; a
// copy with its instructions across the tear line; the 4-UP sheet of the return four times; the
// pressure-seal mailer of four forms and its stub, on legal paper.
std::vector<TImageSheet> sheets()
{
    using Side = TImageSpot::Side;
    // A spot is an image's place on the sheet in inches: left, top, width, height.
    const auto at = [](double left, double top, double width, double height) {
        return TImageSpot{.left = left, .top = top, .width = width, .height = height};
    };
    // Each 4-UP and mailer spot sets the keep flags for the two edges that face the sheet's
    // border; the upper left keeps left and top, and the lower right keeps right and bottom.
    const auto edges = [](TImageSpot s, bool left, bool top, bool right, bool bottom) {
        s.keepLeft = left;
        s.keepTop = top;
        s.keepRight = right;
        s.keepBottom = bottom;
        return s;
    };
    const auto side = [](Side which, TImageSpot s) {
        s.side = which;
        return s;
    };
    // The single image, 0.375 to 5.075 inches down, is placed by the form's slot, whereas the
    // other sheets place their images on the page.
    TImageSpot slotImage = at(0.5, 0.375, 7.3, 4.7);
    slotImage.inSlot = true;
    // The instructions start at 5.625, so the tear line at 5.5 falls in the gap below the form
    // image, which ends at 5.075.
    TImageSpot instructions = at(0.5, 5.625, 7.3, 5.0);
    instructions.cutLine = 5.5;
    using Next = TImageSheet::Next;
    // The image counts are 1, 2, 4 and 5. In the 4-UP sheet, 0.25 + 3.9 = 4.15 leaves a gap before
    // the right column at 4.3125, and that column ends at 8.2125. The mailer's fifth image is its
    // stub, from 10.75 down to 13.75.
    return {
        {.images = 1, .spots = {slotImage}},
        {.images = 2, .spots = {at(0.5, 0.375, 7.3, 4.7), instructions}, .next = Next::Page},
        {.images = 4,
         .spots = {edges(at(0.25, 0.3125, 3.9, 4.875), true, true, false, false),
                   edges(at(4.3125, 0.3125, 3.9, 4.875), false, true, true, false),
                   edges(at(0.25, 5.8125, 3.9, 4.875), true, false, false, true),
                   edges(at(4.3125, 5.8125, 3.9, 4.875), false, false, true, true)},
         .next = Next::Page,
         .recipientWithoutApartment = true},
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
         .legalPaper = true, // the mailer's stub reaches 13.75 inches down
         .recipientWithoutApartment = true},
    };
}

// The state and local rows of boxes 10 to 15, once for each state, the locality's name before
// its tax as the files list them.
std::vector<TFormField> stateRow(int which, int tabOrder, int top)
{
    // which becomes the digit in the field names and the letter in the tokens: which 2 gives
    // "Local2Dist" and "~12B". Only 1 gives 'A'; every other value gives 'B'.
    const QByteArray n = QByteArray::number(which);
    const char letter = which == 1 ? 'A' : 'B';
    // Replaces every '#' in the text, so "PayerState#Number" becomes "PayerState1Number" for the
    // first row.
    const auto name = [&](const char* text) { return QByteArray(text).replace('#', n); };
    const auto token = [&](const char* box) { return QByteArray("~") + box + letter; };
    // Persistent copies: the builders keep pointers to C strings only while they run.
    const QByteArray state = name("State#"), stateTax = name("State#Tax"),
                     stateDist = name("State#Dist"), localTax = name("Local#Tax"),
                     local = name("Local#"), localDist = name("Local#Dist");
    // 25.85 and 26.85 are the Copy A lines of commonPrintItems' state items, so each row's boxes
    // 10 and 12 print beside its state.
    const float paperLine = which == 1 ? 25.85f : 26.85f;
    // The local boxes print three lines below their state's boxes: 28.85 for the first row and
    // 29.85 for the second.
    const float localLine = which == 1 ? 28.85f : 29.85f;
    const QByteArray number = name("PayerState#Number");
    // The list keeps the files' order, with the locality before its tax, but the tab orders (+3
    // for the local tax, +4 for the locality) follow the screen from left to right: tax at 278,
    // then name at 387. Row tops 382 and 420 overlap one pixel, as the other box rows do.
    return {
        StateField(state.constData())
            .yearly()
            .stateIdIn(number.constData())
            .onScreen(tabOrder, name("pnState#").constData(), ("State " + n).constData(),
                      {1, top, 60, 39}, name("coState#").constData()),
        AmountField(stateTax.constData())
            .yearly()
            .inBox("10")
            .summed()
            .tokenAs(token("10").constData())
            .printAt(42, paperLine)
            .onScreen(tabOrder + 1, name("pnState#Tax").constData(), "10 State tax withheld",
                      {60, top, 110, 39}, name("edState#Tax").constData()),
        AmountField(stateDist.constData())
            .yearly()
            .inBox("12")
            .summed()
            .tokenAs(token("12").constData())
            .printAt(69, paperLine, P8)
            .onScreen(tabOrder + 2, name("pnState#Dist").constData(), "12 State distribution",
                      {169, top, 110, 39}, name("edState#Dist").constData()),
        TextField(local.constData())
            .yearly()
            .inBox("14")
            .tokenAs(token("14").constData())
            .printAt(55, localLine)
            .onScreen(tabOrder + 4, name("pnLocal#").constData(),
                      which == 1 ? "14 Name of locality " : "14 Name of locality",
                      {387, top, 120, 39}, name("edLocal#").constData()),
        AmountField(localTax.constData())
            .yearly()
            .inBox("13")
            .summed()
            .tokenAs(token("13").constData())
            .printAt(42, localLine)
            .onScreen(tabOrder + 3, name("pnLocal#Tax").constData(), "13 Local tax withheld",
                      {278, top, 110, 39}, name("edLocal#Tax").constData()),
        AmountField(localDist.constData())
            .yearly()
            .inBox("15")
            .summed()
            .tokenAs(token("15").constData())
            .printAt(69, localLine)
            .onScreen(tabOrder + 5, name("pnLocal#Dist").constData(), "15 Local distribution",
                      {506, top, 139, 39}, name("edLocal#Dist").constData()),
    };
}

} // namespace

// 1099-R, distributions from pensions, annuities, retirement plans, IRAs and insurance
// contracts: every own field with its box, its IRS amount code, its role in the totals and on
// Form 1096, its token, its place on Copy A and its screen box.
TFormFacts Form1099RFacts()
{
    // Each member not set below keeps TFormFacts' default.
    TFormFacts f;
    f.formType = ftR;
    f.formName = "1099-R";
    // The form's return type code is "9", not its letter, unlike 1099-Q's "Q".
    f.returnTypeCode = "9";
    f.recordNounId = 519; // recipient
    f.windowClass = "TqyR";
    f.combinedFederalState = true;
    f.form1096Row = 2;
    f.form1096Column = 29;
    // The widest boxes end at 645 (box 2b: 377 + 268), inside the 651-pixel client width; the
    // container is two pixels wider and one taller.
    f.screen.clientSize = {651, 464};
    f.screen.containerSize = {653, 465};
    f.screen.modeIcon = {609, 85};
    f.screen.locator = {218, 169};
    // Box 1 and IRA/SEP/SIMPLE file amount A: a negative gross stops the file as every other
    // negative amount does, so neither is ever filed as 0.
    f.fields = {
        CodeField("RothDate", FourDigitYearGrammar())
            .yearly()
            .tokenAs("~1ST")
            .printAt(29, 26.25f)
            .onScreen(17, "pnRothDate", "1st Yr. Roth", {160, 344, 60, 39}, "edRothDate", true,
                      "First year of designated Roth contribution|")
            .helpedAs(2560),
        AmountField("Gross")
            .yearly()
            .inBox("1")
            .irs('1')
            .amountTotal()
            .tokenAs("~1")
            .printAt(42, 5.5f)
            .onScreen(21, "pnGross", "1 Gross distribution", {377, 24, 130, 49}, "edGross"),
        AmountField("Taxable")
            .yearly()
            .inBox("2a")
            .irs('2')
            .summed()
            .tokenAs("~2A")
            .printAt(42, 8.5f)
            .printedAs(taxable())
            .onScreen(22, "pnTaxable", "2a Taxable amount", {377, 72, 130, 49}, "edTaxable"),
        // Box 2b's two check boxes share its box (the window's commonBoxes).
        CheckField("TaxableNotDetermined")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("2b")
            .tokenAs("~2B.1")
            .printAt(51.4f, 10.8f),
        CheckField("TotalDist")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("2b")
            .tokenAs("~2B.2")
            .printAt(65.4f, 10.8f),
        AmountField("Capital")
            .yearly()
            .inBox("3")
            .irs('3')
            .summed()
            .tokenAs("~3")
            .printAt(42, 14.8f)
            .onScreen(24, "pnCapital", "3 Capital gain (included in", {377, 158, 130, 39},
                      "edCapital")
            .labelled({"box 2a)"}),
        FederalWithheldField(56, 14.8f, 25, {506, 158, 139, 39}, "4 Federal income tax")
            .labelled({"withheld"}),
        AmountField("Employee")
            .yearly()
            .inBox("5")
            .irs('5')
            .summed()
            .tokenAs("~5")
            .printAt(42, 18.8f)
            .onScreen(26, "pnEmployee", "5 Employee contributions/", {377, 196, 130, 111},
                      "edEmployee")
            .labelled({"Designated Roth", "contributions or", "insurance premiums"}),
        AmountField("NetUnreal")
            .yearly()
            .inBox("6")
            .irs('6')
            .summed()
            .tokenAs("~6")
            .printAt(56, 18.8f)
            .onScreen(27, "pnNetUnreal", "6 Net unrealized", {506, 196, 139, 111}, "edNetUnreal")
            .labelled({"appreciation in", "employer's securities"}),
        CodeField("DistCode", DistributionCodeGrammar())
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("7")
            .tokenAs("~7.1")
            .printAt(45, 21.8f)
            .onScreen(28, "pnDistCode", "7 Distribution code", {377, 306, 90, 39}, "edDistCode",
                      false, "Double-click for distribution codes|")
            .helpedAs(264),
        CheckField("IRASEP")
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("7")
            .tokenAs("~7.2")
            .printAt(51.75f, 21.8f)
            .onScreen(29, "pnIRASEP", "IRA/SEP", {466, 306, 40, 39}, "chIRASEP")
            .helpedAs(265),
        AmountField("Other")
            .yearly()
            .inBox("8")
            .irs('8')
            .summed()
            .tokenAs("~8.1")
            .printAt(53.5f, 21.8f, P8)
            .onScreen(30, "pnOther", "8 Other", {505, 306, 90, 39}, "edOther")
            .helpedAs(669),
        IntegerField("OtherPct")
            .coded(PercentGrammar())
            .yearly()
            .inBox("8")
            .tokenAs("~8.2", Percent)
            .tokenPrints(percent("OtherPct"))
            .printAt(63.9f, 21.8f, Percent)
            .onScreen(31, "pnOtherPct", "%", {594, 306, 51, 39}, "edOtherPct")
            .helpedAs(669),
        IntegerField("YourPct")
            .coded(PercentGrammar())
            .yearly()
            .readFromIrs(TIrsReadWhen::WithAmounts)
            .inBox("9a")
            .tokenAs("~9A", Percent)
            .tokenPrints(percent("YourPct"))
            .printAt(48.5f, 23.8f, Percent)
            .onScreen(32, "pnYourPct", "9a Your % of total distrib.", {377, 344, 130, 39},
                      "edYourPct"),
        AmountField("TotalEmployee")
            .yearly()
            .inBox("9b")
            .irs('9')
            .summed()
            .tokenAs("~9B")
            .printAt(56, 23.8f)
            .onScreen(33, "pnTotalEmployee", "9b Total employee contrib.", {506, 344, 139, 39},
                      "edTotalEmployee"),
    };
    // The first row takes tabs 34 to 39 and the second 40 to 45, right after box 9b's 33; screen
    // tops 382 and 420 stack the rows below the 344 row.
    for (std::vector<TFormField> row : {stateRow(1, 34, 382), stateRow(2, 40, 420)})
        f.fields.insert(f.fields.end(), row.begin(), row.end());
    // The imports name a code they refuse by its box, as the entry and Verify do.
    for (TFormField& field : f.fields)
        if (field.grammar && !field.box.isEmpty())
            field.caption = QStringLiteral("box ") + field.box;
    // The IRS file adds the taxes of both states and of both localities; its import gives the
    // sums to the first state's and locality's boxes.
    for (TFormField& field : f.fields)
        if (field.field == QLatin1String("State1Tax") || field.field == QLatin1String("Local1Tax"))
            field.readFromIrs(TIrsReadWhen::WithAmounts);
    // Amount A repeats box 1 for the returns that have IRASEP set.
    f.extraIrsAmounts = {{.code = 'A',
                          .field = QStringLiteral("Gross"),
                          .box = QStringLiteral("1"),
                          .onlyWhen = QStringLiteral("IRASEP")}};
    // The state ID slash values have no field of their own, so their tokens are listed here; the
    // letters A and B match the tokens stateRow makes for boxes 10 and 12 to 15.
    f.extraTokens = {
        {.token = QStringLiteral("~11A"),
         .kind = TFormToken::Kind::StateSlash,
         .field = QStringLiteral("State1"),
         .other = QStringLiteral("PayerState1Number")},
        {.token = QStringLiteral("~11B"),
         .kind = TFormToken::Kind::StateSlash,
         .field = QStringLiteral("State2"),
         .other = QStringLiteral("PayerState2Number")},
    };
    // This is the value that taxable() reads when printing box 2a; it is one character wide and is
    // computed by the rules function for each return.
    f.calculatedFields = {{.name = QStringLiteral("PrintZeroTaxable"),
                           .size = 1,
                           .value = &Form1099RPrintZeroTaxableOf}};
    f.commonBoxes = commonBoxes();
    // The distribution code is required in addition to the name, street and, for domestic
    // recipients, state.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true},
        {.field = QStringLiteral("DistCode"), .label = QStringLiteral("Distribution Code")}};
    // Checked at the Limits step of Verify. For example, a gross of 1000 with a taxable amount of
    // 1200 gives the finding "Taxable amount exceeds gross", while a taxable amount of 1000
    // passes.
    f.limits = {
        {.value = ReturnValue("Taxable"),
         .atMost = ReturnValue("Gross"),
         .message = QStringLiteral("The taxable amount cannot exceed the gross distribution"),
         .finding = QStringLiteral("Taxable amount exceeds gross")}};
    // A form-specific rule taken from the rules header, kept apart from the Verify steps that
    // follow.
    f.ownRule = &Form1099RTaxableDetermined;
    // Steps run in this order. Cfsp appears here because this form has a CFSP box, and Own calls
    // Form1099RVerify, which is set just below.
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Cfsp,   TVerifyStep::Negatives,
                      TVerifyStep::Own,     TVerifyStep::Limits, TVerifyStep::Kinds};
    f.verify.own = &Form1099RVerify;
    f.rollForward = TRollForward{};
    // The IRS import runs Form1099RStateOfWithheldTax after it reads the amounts, including the
    // State1Tax and Local1Tax sums made readable above.
    f.irsImport = TIrsImport{.afterAmounts = &Form1099RStateOfWithheldTax};
    f.textImport = TTextImport{};
    f.files = TReturnFiles{};
    // The two image sizes match the sheets: the form image is 4.7 inches high, and the second
    // image is 5.0 inches high, as tall as the instructions spot.
    f.print.formsPerPage = 2;
    f.print.textPitch = 5.5;
    f.print.firstImage = {.left = 0.5, .top = 0.375, .width = 7.3, .height = 4.7};
    f.print.secondImage = {.left = 0.5, .top = 0.375, .width = 7.3, .height = 5.0};
    f.print.legalPaperForPressureSeal = true;
    // Five images, the same as the mailer sheet's four forms and stub; the legal-paper flag
    // matches that sheet's legalPaper.
    f.print.pressureSealImages = 5;
    f.print.sheets = sheets();
    f.print.commonItems = commonPrintItems();
    // Agrees with the five FilerLine items of the raw layouts and the five filer lines of Copy A.
    f.filerFiveLines = true;
    f.raw = rawLayout();
    // Assigning a whole TFormTraits resets every trait, so focusSigns must be set after this line
    // or it would be lost.
    f.traits = TFormTraits{.helpOnDoubleClick = {QStringLiteral("edDistCode")},
                           .telephoneAsClientSays = true,
                           .recipientInstructions = "RI2010.PDF"};
    // The arrow in box 2b points at the check box that has the focus.
    f.traits.focusSigns = {
        {.box = QStringLiteral("pn2b"),
         .label = QStringLiteral("lb2bDirection"),
         .bounds = {124, 13, 26, 22},
         .signs = {{QStringLiteral("chTaxableAmount"), QStringLiteral("\u21D0")},
                   {QStringLiteral("chTotalDistribution"), QStringLiteral("\u21D2")}}}};
    // Likewise replaces the whole menu, adding one item that follows the print-selected-record
    // item and has its own shortcut.
    f.menu = {.items = {{.name = "muMainFilePrintInstructions",
                         .after = "muMainFilePrintSelectedRecord",
                         .caption = "Print Recipient Instructions...",
                         .shortcut = "Ctrl+Alt+I"}}};
    return f;
}

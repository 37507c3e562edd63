/*
 * Holds the fixed placement tables for writing W-2 and W-3 values straight to dot-matrix and PCL
 * laser printers, and the stock-dependent masks of dot-matrix W-2 amounts. Small builders in the
 * anonymous namespace fill a TW2RawItem from a position, a Value kind and only the extra members
 * that kind reads, leaving the rest at their defaults. Each layout function builds its table as a
 * function-local static vector on its first call and returns a span over it, so the span stays
 * valid for the program's life and later calls reuse the same items. Dot-matrix amounts tagged
 * Large or Box12 carry an empty mask and instead name which of the masks from W2DotStock they
 * take.
 */
#include "W2RawLayout.h"

#include <algorithm>
#include <vector>

namespace {

using V = TW2RawItem::Value;
using M = TW2RawItem::StockMask;

// The aggregate initializer sets row, column and value, leaving every other member at its default
// (no stock mask, empty text, no street shift, cityWidth 40, zipExtension on). Then field, mask
// and cut are set. For text kinds, cut is a character limit. For EmployerLine, it is the address
// line number, 1 to 5.
TW2RawItem item(float row, float column, V value, const char* field = "", const char* mask = "",
                int cut = 0)
{
    TW2RawItem i{row, column, value};
    i.field = field;
    i.mask = mask;
    i.cut = cut;
    return i;
}

TW2RawItem text(float row, float column, const char* field, int cut = 0)
{
    return item(row, column, V::Text, field, "", cut);
}

TW2RawItem amount(float row, float column, const char* field, const char* mask)
{
    return item(row, column, V::Amount, field, mask);
}

// The mask stays empty; stockMask names which of TW2DotStock's masks the amount takes, so its
// width follows the stock and offset.
TW2RawItem stockAmount(float row, float column, V value, const char* field, M mask)
{
    TW2RawItem i = item(row, column, value, field);
    i.stockMask = mask;
    return i;
}

// A check box whose field names the W-2 flag to test; no mask or cut.
TW2RawItem mark(float row, float column, const char* field)
{
    return item(row, column, V::Mark, field);
}

// Corrected has no field. The reissue wording travels in text, so each layout picks its own: "**
// REISSUED **" or "REISSUED STATEMENT".
TW2RawItem corrected(float row, float column, const char* reissued)
{
    TW2RawItem i = item(row, column, V::Corrected);
    i.text = reissued;
    return i;
}

// Takes the item by value and returns the copy with streetShift set, so it can wrap any builder's
// result, as in shifted(item(18.9f, 5, V::CityLine37)).
TW2RawItem shifted(TW2RawItem i)
{
    i.streetShift = true;
    return i;
}

// One employer-kind box with its letter in text. The W-3 layouts place one item per letter (R, M,
// A, F on one row; X, H, Q on the next), so only the box matching W2TypeOfEmployer gets its X.
TW2RawItem kind(float row, float column, const char* letter)
{
    TW2RawItem i = item(row, column, V::EmployerKind);
    i.text = letter;
    return i;
}

// cut limits the Street3 line used abroad, cityCut limits City, width is the city line's width and
// zipExt sets zipExtension. The dot-matrix W-3 passes 30, 20, 32, false; the laser W-3 passes 37,
// 22, 40, true.
TW2RawItem clientCity(float row, float column, int cut, int cityCut, int width, bool zipExt)
{
    TW2RawItem i = item(row, column, V::ClientCityLine, "", "", cut);
    i.cityCut = cityCut;
    i.cityWidth = width;
    i.zipExtension = zipExt;
    return i;
}

// field holds the W-3 figure's member name, such as "Wages" or "LocalTax".
TW2RawItem w3(float row, float column, const char* member, const char* mask)
{
    return item(row, column, V::W3Amount, member, mask);
}

// Each mask has two sections split at ';', the second in parentheses with two fewer digits, so
// both halves are equally long: Wide 14 characters, Medium 12, Narrow 11, Tax 10, LeftStateWages
// 13.
const char* const Wide = "00000000000.00;(000000000.00)";
const char* const Medium = "000000000.00;(0000000.00)";
const char* const Narrow = "00000000.00;(000000.00)";
const char* const Tax = "0000000.00;(00000.00)";
const char* const LeftStateWages = "0000000000.00;(00000000.00)";

} // namespace

// One-wide stock gets a 15-character large mask, Narrow (11) for box 12 and locality width 7,
// whatever the offset. On two-wide stock, as the offset goes 0 to 3, the large mask is 14, 15, 16,
// 16 characters, the box 12 mask 9, 10, 11, 11 and the locality width 4, 5, 6, 7.
TW2DotStock W2DotStock(int formsWide, int columnOffset)
{
    // Tested before the offset, so one-wide stock ignores columnOffset entirely.
    if (formsWide != 2)
        return {QStringLiteral("000000000000.00;(0000000000.00)"), QString::fromLatin1(Narrow), 7};
    // An offset of 5 clamps to 3 (locality 7), and -2 clamps to 0 (locality 4).
    switch (std::clamp(columnOffset, 0, 3)) {
    case 0:
        return {QString::fromLatin1(Wide), QStringLiteral("000000.00;(0000.00)"), 4};
    case 1:
        return {QStringLiteral("000000000000.00;(0000000000.00)"),
                QStringLiteral("0000000.00;(00000.00)"), 5};
    case 2:
        return {QStringLiteral("0000000000000.00;(00000000000.00)"), QString::fromLatin1(Narrow),
                6};
    // Same masks as offset 2; only the locality width grows, to 7.
    default:
        return {QStringLiteral("0000000000000.00;(00000000000.00)"), QString::fromLatin1(Narrow),
                7};
    }
}

std::span<const TW2RawItem> W2DotLeftForm()
{
    static const std::vector<TW2RawItem> items = {
        item(1, 12, V::Ssn),
        amount(1, 24, "Wages", Wide),
        amount(1, 39, "Federal", Wide),
        item(3, 7, V::EmployerTin),
        amount(3, 24, "SSWages", Wide),
        amount(3, 39, "SSTax", Wide),
        mark(5, 5, "StatutoryEmployee"),
        amount(5, 9, "AdvEIC", Wide),
        amount(5, 24, "MDWages", Wide),
        amount(5, 39, "MDTax", Wide),
        mark(7, 4, "RetirementPlan"),
        mark(7, 7, "ThirdPartySickPay"),
        item(7, 9, V::NonqualPlans, "", Wide),
        amount(7, 24, "SSTips", Wide),
        amount(7, 39, "AllTips", Wide),
        item(9, 4, V::ClientText, "Name1", "", 35),
        amount(9, 39, "DepCare", Wide),
        item(10, 4, V::ClientText, "Street1", "", 35),
        clientCity(11, 4, 35, 20, 40, true),
        item(11, 40, V::CodeRight, "B12Code1"),
        item(11, 42, V::Box12Amount, "B12Amt1", Narrow),
        text(13, 15, "Control"),
        item(13, 40, V::CodeRight, "B12Code2"),
        item(13, 42, V::Box12Amount, "B12Amt2", Narrow),
        text(15, 4, "EmployeeFullName", 34),
        item(15, 40, V::CodeRight, "B12Code3"),
        item(15, 42, V::Box12Amount, "B12Amt3", Narrow),
        text(16, 4, "Street", 34),
        text(17, 4, "Street2", 34),
        item(17, 40, V::CodeRight, "B12Code4"),
        item(17, 42, V::Box12Amount, "B12Amt4", Narrow),
        item(18, 4, V::CityLine, "", "", 34),
        item(19, 40, V::Box14Left, "B14Line1"),
        text(20, 4, "State1ToPrint"),
        text(20, 9, "PayerState1Number"),
        amount(20, 25, "State1Wages", LeftStateWages),
        item(20, 40, V::Box14Left, "B14Line2"),
        item(21, 40, V::Box14Left, "B14Line3"),
        text(22, 4, "State2ToPrint"),
        text(22, 9, "PayerState2Number"),
        amount(22, 25, "State2Wages", LeftStateWages),
        corrected(22, 40, "** REISSUED **"),
        amount(24, 4, "State1Tax", Tax),
        amount(24, 15, "Local1Wages", Wide),
        amount(24, 30, "Local1Tax", Medium),
        text(24, 45, "Local1"),
        amount(26, 4, "State2Tax", Tax),
        amount(26, 15, "Local2Wages", Wide),
        amount(26, 30, "Local2Tax", Medium),
        text(26, 45, "Local2"),
    };
    return items;
}

// Money-box amounts and nonqualified plans use the Large stock mask, and box 12 amounts the Box12
// one, so their width follows W2DotStock. State and local amounts keep fixed Narrow and Tax masks.
std::span<const TW2RawItem> W2DotStandard()
{
    // Shorthands for the two stock-dependent kinds; both leave mask empty.
    const auto large = [](float line, float column, const char* field) {
        return stockAmount(line, column, V::Amount, field, M::Large);
    };
    const auto box12 = [](float line, float column, const char* field) {
        return stockAmount(line, column, V::Box12Amount, field, M::Box12);
    };
    static const std::vector<TW2RawItem> items = {
        item(1, 26, V::Ssn),
        item(3, 20, V::EmployerTin),
        large(3, 47, "Wages"),
        large(3, 64, "Federal"),
        item(5, 7, V::EmployerLine, "", "", 1),
        large(5, 47, "SSWages"),
        large(5, 64, "SSTax"),
        item(6, 7, V::EmployerLine, "", "", 2),
        item(7, 7, V::EmployerLine, "", "", 3),
        large(7, 47, "MDWages"),
        large(7, 64, "MDTax"),
        item(8, 7, V::EmployerLine, "", "", 4),
        item(9, 7, V::EmployerLine, "", "", 5),
        large(9, 47, "SSTips"),
        large(9, 64, "AllTips"),
        text(11, 20, "Control"),
        large(11, 47, "AdvEIC"),
        large(11, 64, "DepCare"),
        item(13, 7, V::NameAndInitial, "", "", 17),
        item(13, 26, V::TrimmedText, "LastName", "", 17),
        text(13, 44, "Suffix"),
        stockAmount(13, 47, V::NonqualPlans, "", M::Large),
        text(13, 66, "B12Code1"),
        box12(13, 69, "B12Amt1"),
        text(15, 7, "Street"),
        mark(15, 49, "StatutoryEmployee"),
        mark(15, 54, "RetirementPlan"),
        mark(15, 59, "ThirdPartySickPay"),
        text(15, 66, "B12Code2"),
        box12(15, 69, "B12Amt2"),
        text(16, 7, "Street2"),
        item(17, 7, V::CityLine),
        text(17, 48, "B14Line1"),
        text(17, 66, "B12Code3"),
        box12(17, 69, "B12Amt3"),
        text(18, 7, "ForeignCountry"),
        text(18, 48, "B14Line2"),
        text(19, 48, "B14Line3"),
        text(19, 66, "B12Code4"),
        box12(19, 69, "B12Amt4"),
        corrected(20, 49, "** REISSUED **"),
        text(22, 7, "State1ToPrint"),
        text(22, 12, "PayerState1Number"),
        amount(22, 28, "State1Wages", Narrow),
        amount(22, 40, "State1Tax", Tax),
        amount(22, 51, "Local1Wages", Narrow),
        amount(22, 63, "Local1Tax", Tax),
        item(22, 74, V::Locality, "Local1"),
        text(24, 7, "State2ToPrint"),
        text(24, 12, "PayerState2Number"),
        amount(24, 28, "State2Wages", Narrow),
        amount(24, 40, "State2Tax", Tax),
        amount(24, 51, "Local2Wages", Narrow),
        amount(24, 63, "Local2Tax", Tax),
        item(24, 74, V::Locality, "Local2"),
    };
    return items;
}

// Mostly client-level data: employer kind boxes, the box c count, the client's name and address
// lines cut to 30, and W-3 totals by member name. The city line is 32 wide with no ZIP extension,
// and RecapText is cut to 20. The third-party sick pay mark shares column 34 with kind F, one line
// lower.
std::span<const TW2RawItem> W3DotLayout()
{
    static const std::vector<TW2RawItem> items = {
        kind(3, 18, "R"),
        kind(3, 23, "M"),
        kind(3, 28, "A"),
        kind(3, 34, "F"),
        w3(3, 42, "Wages", Wide),
        w3(3, 64, "Federal", Wide),
        kind(5, 18, "X"),
        kind(5, 23, "H"),
        kind(5, 28, "Q"),
        item(5, 34, V::ClientMark, "W3ThirdPartySickPayPayer"),
        w3(5, 42, "SSWages", Wide),
        w3(5, 64, "SSTax", Wide),
        item(7, 12, V::W3Count),
        item(7, 27, V::ClientText, "W2EstablishmentNumber"),
        w3(7, 42, "MDWages", Wide),
        w3(7, 64, "MDTax", Wide),
        item(9, 15, V::EmployerTin),
        w3(9, 42, "SSTips", Wide),
        w3(9, 64, "AllTips", Wide),
        item(11, 8, V::ClientText, "Name1", "", 30),
        w3(11, 42, "AdvEIC", Wide),
        w3(11, 64, "DepCare", Wide),
        item(13, 8, V::ClientText, "Name2", "", 30),
        w3(13, 42, "Nonqual", Wide),
        w3(13, 64, "Deferred", Wide),
        item(14, 8, V::ClientText, "Street1", "", 30),
        item(15, 8, V::ClientText, "Street2", "", 30),
        item(15, 40, V::W3Text, "RecapText", "", 20),
        w3(15, 64, "HireExempt", Wide),
        clientCity(16, 8, 30, 20, 32, false),
        item(17, 42, V::ClientAmount, "W3ThirdPartySickPayWH", Wide),
        item(19, 15, V::OtherEin),
        item(21, 9, V::W3Text, "State"),
        item(21, 15, V::W3Text, "StateId"),
        w3(21, 42, "StateWages", Wide),
        w3(21, 64, "StateTax", Wide),
        w3(23, 42, "LocalWages", Wide),
        w3(23, 64, "LocalTax", Wide),
        item(25, 8, V::ClientText, "Contact"),
        item(25, 41, V::ClientPhone, "Telephone"),
        item(27, 8, V::ClientText, "EMail"),
        item(27, 41, V::ClientPhone, "Fax"),
    };
    return items;
}

// Rows are fractional text lines, so items at .65, .75 and .9 of one row sit at slightly different
// heights. Street2 and the shifted city line both start at row 18.9. With a second street line,
// the city line moves to 19.9 and ForeignCountry from 19.9 to 20.9; otherwise the city line takes
// Street2's row. The name splits into first and initial cut to 14 and last name cut to 18.
std::span<const TW2RawItem> W2LaserLayout()
{
    static const std::vector<TW2RawItem> items = {
        item(3.65f, 21, V::Ssn),
        item(5.65f, 18, V::EmployerTin),
        amount(5.75f, 45, "Wages", Wide),
        amount(5.75f, 62, "Federal", Wide),
        item(7.65f, 5, V::EmployerLine, "", "", 1),
        item(8.65f, 5, V::EmployerLine, "", "", 2),
        item(9.65f, 5, V::EmployerLine, "", "", 3),
        item(10.65f, 5, V::EmployerLine, "", "", 4),
        item(11.65f, 5, V::EmployerLine, "", "", 5),
        amount(7.75f, 45, "SSWages", Wide),
        amount(7.75f, 62, "SSTax", Wide),
        amount(9.75f, 45, "MDWages", Wide),
        amount(9.75f, 62, "MDTax", Wide),
        amount(11.75f, 45, "SSTips", Wide),
        amount(11.75f, 62, "AllTips", Wide),
        text(13.5f, 18, "Control"),
        amount(13.75f, 45, "AdvEIC", Wide),
        amount(13.75f, 62, "DepCare", Wide),
        item(15.65f, 5, V::FirstAndInitial, "", "", 14),
        text(15.65f, 22, "LastName", 18),
        text(15.65f, 40.5f, "Suffix"),
        item(15.75f, 45, V::NonqualPlans, "", Wide),
        text(15.75f, 63, "B12Code1"),
        item(15.75f, 66, V::Box12Amount, "B12Amt1", Narrow),
        mark(17.75f, 46, "StatutoryEmployee"),
        mark(17.75f, 51, "RetirementPlan"),
        mark(17.75f, 56, "ThirdPartySickPay"),
        text(17.75f, 63, "B12Code2"),
        item(17.75f, 66, V::Box12Amount, "B12Amt2", Narrow),
        text(17.9f, 5, "Street"),
        text(18.9f, 5, "Street2"),
        shifted(item(18.9f, 5, V::CityLine37)),
        text(19.75f, 45, "B14Line1"),
        text(19.75f, 63, "B12Code3"),
        item(19.75f, 66, V::Box12Amount, "B12Amt3", Narrow),
        shifted(text(19.9f, 5, "ForeignCountry")),
        text(20.75f, 45, "B14Line2"),
        text(21.75f, 45, "B14Line3"),
        text(21.75f, 63, "B12Code4"),
        item(21.75f, 66, V::Box12Amount, "B12Amt4", Narrow),
        corrected(22.75f, 45, "** REISSUED **"),
        text(24.65f, 3.5f, "State1ToPrint"),
        text(24.65f, 8, "PayerState1Number"),
        amount(24.65f, 25, "State1Wages", Narrow),
        amount(24.65f, 37, "State1Tax", Tax),
        amount(24.65f, 48, "Local1Wages", Narrow),
        amount(24.65f, 60, "Local1Tax", Tax),
        text(24.65f, 71, "Local1"),
        text(26.55f, 3.5f, "State2ToPrint"),
        text(26.55f, 8, "PayerState2Number"),
        amount(26.55f, 25, "State2Wages", Narrow),
        amount(26.55f, 37, "State2Tax", Tax),
        amount(26.55f, 48, "Local2Wages", Narrow),
        amount(26.55f, 60, "Local2Tax", Tax),
        text(26.55f, 71, "Local2"),
    };
    return items;
}

// The employer address is a single EmployerBlock item placed from row 11.9 instead of five
// EmployerLine items. Box 12 amounts use Wide rather than Narrow, with the code at column 28 and
// the amount at 29. The street shift moves the city line from 21 to 22 and ForeignCountry from 22
// to 23.
std::span<const TW2RawItem> W2Laser4UpLayout()
{
    static const std::vector<TW2RawItem> items = {
        amount(4.9f, 15, "Wages", Medium),
        amount(4.9f, 28, "Federal", Medium),
        item(5.25f, 3, V::Ssn),
        amount(6.9f, 15, "SSWages", Medium),
        amount(6.9f, 28, "SSTax", Medium),
        item(8.25f, 3, V::EmployerTin),
        amount(8.9f, 15, "MDWages", Medium),
        amount(8.9f, 28, "MDTax", Medium),
        item(11.9f, 3, V::EmployerBlock),
        text(16.5f, 17, "Control"),
        corrected(18, 25, "REISSUED STATEMENT"),
        text(19, 3, "EmployeeFullName"),
        text(20, 3, "Street"),
        text(21, 3, "Street2"),
        shifted(item(21, 3, V::CityLine37)),
        shifted(text(22, 3, "ForeignCountry")),
        amount(24.9f, 2, "SSTips", Wide),
        amount(24.9f, 14, "AllTips", Wide),
        amount(24.9f, 27, "AdvEIC", Wide),
        amount(26.9f, 2, "DepCare", Wide),
        item(26.9f, 14, V::NonqualPlans, "", Wide),
        text(26.9f, 28, "B12Code1"),
        item(26.9f, 29, V::Box12Amount, "B12Amt1", Wide),
        mark(28.9f, 5, "StatutoryEmployee"),
        text(28.9f, 14, "B14Line1"),
        text(28.9f, 28, "B12Code2"),
        item(28.9f, 29, V::Box12Amount, "B12Amt2", Wide),
        text(29.9f, 14, "B14Line2"),
        mark(30.9f, 5, "RetirementPlan"),
        text(30.9f, 14, "B14Line3"),
        text(30.9f, 28, "B12Code3"),
        item(30.9f, 29, V::Box12Amount, "B12Amt3", Wide),
        mark(32.9f, 5, "ThirdPartySickPay"),
        text(32.9f, 28, "B12Code4"),
        item(32.9f, 29, V::Box12Amount, "B12Amt4", Wide),
        text(34.2f, 1.4f, "State1ToPrint"),
        text(34.2f, 4, "PayerState1Number"),
        amount(34.2f, 17, "State1Wages", Wide),
        amount(34.2f, 29, "State1Tax", Wide),
        text(35.2f, 1.4f, "State2ToPrint"),
        text(35.2f, 4, "PayerState2Number"),
        amount(35.2f, 17, "State2Wages", Wide),
        amount(35.2f, 29, "State2Tax", Wide),
        amount(37.9f, 2, "Local1Wages", Wide),
        amount(37.9f, 15, "Local1Tax", Wide),
        text(37.9f, 30, "Local1"),
        amount(38.9f, 2, "Local2Wages", Wide),
        amount(38.9f, 15, "Local2Tax", Wide),
        text(38.9f, 30, "Local2"),
    };
    return items;
}

// The same content as the dot-matrix W-3, but client lines are cut to 37, the city line is 40 wide
// with the ZIP extension, and RecapText is uncut. The client rows (13.8, 15.7, 17.1, 18.1, 19.1)
// are not evenly spaced, unlike the amount rows, which step by 2.
std::span<const TW2RawItem> W3LaserLayout()
{
    static const std::vector<TW2RawItem> items = {
        kind(5.6f, 13.75f, "R"),
        kind(5.6f, 18.75f, "M"),
        kind(5.6f, 23.75f, "A"),
        kind(5.6f, 29.75f, "F"),
        w3(5.8f, 40, "Wages", Wide),
        w3(5.8f, 61, "Federal", Wide),
        w3(7.8f, 40, "SSWages", Wide),
        w3(7.8f, 61, "SSTax", Wide),
        kind(7.9f, 13.75f, "X"),
        kind(7.9f, 18.75f, "H"),
        kind(7.9f, 23.75f, "Q"),
        item(7.9f, 29.75f, V::ClientMark, "W3ThirdPartySickPayPayer"),
        item(9.8f, 8, V::W3Count),
        item(9.8f, 22, V::ClientText, "W2EstablishmentNumber"),
        w3(9.8f, 40, "MDWages", Wide),
        w3(9.8f, 61, "MDTax", Wide),
        item(11.8f, 12, V::EmployerTin),
        w3(11.8f, 40, "SSTips", Wide),
        w3(11.8f, 61, "AllTips", Wide),
        item(13.8f, 3, V::ClientText, "Name1", "", 37),
        w3(13.8f, 40, "AdvEIC", Wide),
        w3(13.8f, 61, "DepCare", Wide),
        item(15.7f, 3, V::ClientText, "Name2", "", 37),
        w3(15.8f, 40, "Nonqual", Wide),
        w3(15.8f, 61, "Deferred", Wide),
        item(17.1f, 3, V::ClientText, "Street1", "", 37),
        item(17.8f, 35, V::W3Text, "RecapText"),
        w3(17.8f, 61, "HireExempt", Wide),
        item(18.1f, 3, V::ClientText, "Street2", "", 37),
        clientCity(19.1f, 3, 37, 22, 40, true),
        item(19.8f, 40, V::ClientAmount, "W3ThirdPartySickPayWH", Wide),
        item(21.8f, 12, V::OtherEin),
        item(23.8f, 5, V::W3Text, "State"),
        item(23.8f, 12, V::W3Text, "StateId"),
        w3(23.8f, 40, "StateWages", Wide),
        w3(23.8f, 61, "StateTax", Wide),
        w3(25.8f, 40, "LocalWages", Wide),
        w3(25.8f, 61, "LocalTax", Wide),
        item(27.8f, 4, V::ClientText, "Contact"),
        item(27.8f, 37.5f, V::ClientPhone, "Telephone"),
        item(29.8f, 4, V::ClientText, "EMail"),
        item(29.8f, 37.5f, V::ClientPhone, "Fax"),
    };
    return items;
}

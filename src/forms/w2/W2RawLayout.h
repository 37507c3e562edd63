#pragma once

#include <QString>
#include <span>

// One value of a W-2 or W-3 on a raw printer: on the PCL laser printer at a row (text lines of
// the page setup, counted from the top of the form's slot) and a column (tenths of an inch); on
// the dot-matrix printer at a line (1 at the top of the form) and a character column.
struct TW2RawItem
{
    enum class Value {
        Text,            // the W-2 field as stored, its first `cut` characters when cut > 0
        TrimmedText,     // the W-2 field trimmed, first `cut`
        Amount,          // the W-2 amount by the mask; nothing for a suppressed 0
        Box12Amount,     // the amount by the mask, written only when it is not 0
        NonqualPlans,    // Nonqual + NonqualNot457 by the mask
        Mark,            // "X" when the W-2's flag is set; nothing otherwise
        Ssn,             // the employee's SSN as printed
        EmployerTin,     // the employer's TIN as printed
        EmployerLine,    // line `cut` of the employer address block
        EmployerBlock,   // the employer's present lines, one a row; a row higher with five
        NameAndInitial,  // FirstName, a blank and MiddleInitial, trimmed, first `cut`
        FirstAndInitial, // the first `cut` of FirstName, a blank and MiddleInitial
        CityLine,        // abroad ForeignStatePostalCC, else the city line in `cut` (0: any)
        CityLine37,      // abroad ForeignStatePostalCC, else CityStateZip37
        Corrected,       // "- CORRECTED -" when Corrected, else `text` when Reissue
        CodeRight,       // the field trimmed, right-aligned in 2
        Box14Left,       // the field, one column further left when exactly 15 characters long
        Locality,        // the field cut to the stock's locality width
        ClientText,      // the client's field, first `cut`
        ClientCityLine,  // abroad the client's Street3 (first `cut`), else its city line of
                         // `cityWidth` (32 or 40) from the first `cityCut` of City
        ClientAmount,    // the client's amount by the mask
        ClientPhone,     // the client's telephone field as printed
        OtherEin,        // the client's W3OtherEIN as an EIN
        EmployerKind,    // "X" when the client's W2TypeOfEmployer is `text`
        ClientMark,      // "X" when the client's flag is set
        W3Count,         // W-3 box c
        W3Amount,        // the W-3 figure named by `field` ("Wages" ... "LocalTax")
        W3Text,          // the W-3 text named by `field` ("State", "StateId", "RecapText")
    };
    // Amount masks that depend on the dot-matrix stock and column offset.
    enum class StockMask { None, Large, Box12 };

    float row;
    float column;
    Value value;
    const char* field = "";
    const char* mask = "";
    int cut = 0;
    StockMask stockMask = StockMask::None;
    const char* text = "";
    bool streetShift = false; // laser: one row lower when the W-2 has a second street line
    int cityCut = 0;
    int cityWidth = 40;
    bool zipExtension = true;
};

// The masks and widths of a dot-matrix W-2 that depend on the stock (one or two forms wide)
// and on the column offset.
struct TW2DotStock
{
    QString largeMask;
    QString box12Mask;
    int localityWidth;
};
// Widths other than 2 are read as one form wide; offsets outside 0-3 as the nearest.
TW2DotStock W2DotStock(int formsWide, int columnOffset);

// The layouts, each in the order its items are written.
std::span<const TW2RawItem> W2DotLeftForm();    // 2-wide stock: the left form of the pair
std::span<const TW2RawItem> W2DotStandard();    // 1-wide stock; 2-wide stock 54 columns right
std::span<const TW2RawItem> W3DotLayout();      // lines 1 to 27 of the W-3
std::span<const TW2RawItem> W2LaserLayout();    // one W-2 of a two-a-page copy, rows from b
std::span<const TW2RawItem> W2Laser4UpLayout(); // one quadrant of the 4-UP sheet
std::span<const TW2RawItem> W3LaserLayout();

inline constexpr int W2DotLines = 26;          // the last written line of a W-2 (of 33)
inline constexpr int W3DotLines = 27;          // the last written line of the W-3 (of 66)
inline constexpr int W2DotRightFormShift = 54; // the right form of 2-wide stock

#pragma once

#include "forms/FormDescriptor.h"

#include <QStringList>

// What the two stock-transfer returns, 3921 and 3922, share: the employee's block on their
// screens, the amounts' and the dates' pictures, and how a date prints.

// The pictures of their amounts: the tokens' and the raw printers' (the shares print through
// them too, with two decimals).
inline constexpr const char* kStockTokenPicture = "0000000000.00;(00000000.00)";
inline constexpr const char* kStockRawPicture = "00000000.00;(000000.00)";
inline constexpr const char* kStockDatePicture = "MM/dd/yyyy";

// The boxes of the common return record where the two forms place them, with the employee's
// captions and the filer's (the transferor's or the corporation's), whose block names whom a
// click on it edits.
std::vector<TFormBox> StockTransferCommonBoxes(const char* filerCaption, const char* filerHint,
                                               const char* filerTinCaption, int filerTabOrder);

// What the two returns state alike: the required recipient fields, Verify's steps, every
// imported line a new return, the files, three forms a page with their pressure seal, four
// filer lines, the aggregate statements' menu item (with its caption), the employee order and
// Locate's grid, whose exercise dates show by the picture given.
void StockTransferFacts(TFormFacts& f, const char* aggregateCaption, const char* exercisedPicture);

// A date of the form: its box, its token and its places on Copy A; the year list of its box
// starts at the tax year.
TFormField StockTransferDate(const char* field, const char* box, const char* token, float column,
                             float line);

// The four lines of 3921 box 6 (the corporation whose stock is transferred), blank ones closed
// up.
QStringList CorporationLineFields();

#pragma once

#include <QChar>
#include <QString>

// The type code that heads every entry of an import layout: the first character of the entry
// names the form its values take in the import file, the rest is the field's caption.
namespace FieldTypeCode {
inline constexpr char Text = '$';          // the mapped text, trimmed
inline constexpr char Indicator = 'I';     // "X" or empty
inline constexpr char TinType = 'T';       // "SSN", "EIN" or "N/A"
inline constexpr char TaxpayerId = 'N';    // SSN or EIN: empty or 9 digits
inline constexpr char Ssn = 'n';           // empty or 9 digits
inline constexpr char EmployerType = 'e';  // one of A F H M Q R X
inline constexpr char OptionalDate = 'd';  // empty or MMDDYYYY
inline constexpr char RequiredDate = 'D';  // MMDDYYYY
inline constexpr char Amount = 'c';        // an amount without sign
inline constexpr char SignedAmount = 'C';  // an amount, "-" in front when negative
inline constexpr char Number = '#';        // a decimal number (shares, percentages)
inline constexpr char WholeNumber = 'w';   // a whole number
inline constexpr char DeliveryPoint = 'u'; // empty or a whole number 00-99
inline constexpr char OptionalYear = 'y';  // empty or 4 digits
inline constexpr char RequiredYear = 'Y';  // the year in 4 digits
inline constexpr char WagerType = 'g';     // the W-2G type of wager code, as mapped
} // namespace FieldTypeCode

// Every code in one text, in the order above.
QString FieldTypeCodes();
bool IsFieldTypeCode(QChar code);
// The code of an entry ("cBox 1 - IRA contributions" gives 'c'); a null QChar for an empty one.
QChar FieldTypeCodeOf(const QString& entry);
// The caption of an entry: all but its first character.
QString FieldCaptionOf(const QString& entry);
// An entry made of its code and caption.
QString SchemaEntry(QChar code, const QString& caption);
// What the mapper's destination list says about a code after the caption, under the mouse;
// empty for '#' and for a character that is no code.
QString FieldTypeHint(QChar code);

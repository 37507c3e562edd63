/*
 * Backs the type codes that head import layout entries: one text listing every code, a membership
 * test, splitting an entry into its leading code and caption and joining them back, and the hint
 * the mapper shows for each code. An entry round-trips: SchemaEntry('c', "Wages") gives "cWages",
 * whose code is 'c' and caption "Wages".
 */
#include "FieldTypeCode.h"

#include <QStringList>

QString FieldTypeCodes()
{
    // The sixteen characters follow the FieldTypeCode constants in declaration order, so
    // IsFieldTypeCode accepts exactly those codes.
    return QStringLiteral("$ITNnedDcC#wuyYg");
}

bool IsFieldTypeCode(QChar code)
{
    // A null QChar, which FieldTypeCodeOf returns for an empty entry, is refused before the
    // search.
    return !code.isNull() && FieldTypeCodes().contains(code);
}

QChar FieldTypeCodeOf(const QString& entry)
{
    // Checking for an empty entry first keeps at(0) from reading past the end.
    return entry.isEmpty() ? QChar() : entry.at(0);
}

QString FieldCaptionOf(const QString& entry)
{
    // An entry of one character gives an empty caption, and so does an empty entry.
    return entry.mid(1);
}

QString SchemaEntry(QChar code, const QString& caption)
{
    return code + caption;
}

QString FieldTypeHint(QChar code)
{
    // Each hint starts with CR LF so it sits on its own line below the caption; the two choice
    // lists start with two, leaving a blank line before one choice per line.
    const QString crlf = QStringLiteral("\r\n");
    switch (code.unicode()) {
    case FieldTypeCode::EmployerType:
        return crlf + crlf +
               QStringList{"A = Agriculture", "H = Household",   "M = Military",   "Q = MQGE",
                           "X = Railroad",    "R = Regular 941", "F = Regular 944"}
                   .join(crlf);
    case FieldTypeCode::DeliveryPoint:
        return crlf + "(US Postal Service Delivery Point (00-99) or null)";
    case FieldTypeCode::WholeNumber:
        return crlf + "(Only whole numbers will be accepted)";
    case FieldTypeCode::Text:
        return crlf + "(This field requires no special formatting)";
    case FieldTypeCode::Amount:
        return crlf + "(Currency: Dollar signs and commas are acceptable)" + crlf +
               "Must not be negative.";
    case FieldTypeCode::SignedAmount:
        return crlf + "(Currency: Dollar signs and commas are acceptable)" + crlf +
               "Negative values are acceptable.";
    case FieldTypeCode::RequiredDate:
        return crlf + "(MM/DD/YY, MM/DD/YYYY, MMDDYY, MMDDYYYY)" + crlf + "(Required date field)";
    case FieldTypeCode::OptionalDate:
        return crlf + "(MM/DD/YY, MM/DD/YYYY, MMDDYY, MMDDYYYY, or null)";
    case FieldTypeCode::WagerType:
        return crlf + crlf +
               QStringList{"1 = Horses",  "2 = Dogs",  "3 = Jai-alai",
                           "4 = Lottery", "5 = Keno",  "6 = Bingo",
                           "7 = Slots",   "8 = Poker", "9 = All other winnings"}
                   .join(crlf);
    case FieldTypeCode::TaxpayerId:
        return crlf + "(Acceptable formats: XXX-XX-XXXX, XX-XXXXXXX, XXXXXXXXX, or null)";
    case FieldTypeCode::Ssn:
        return crlf + "(Acceptable formats: XXX-XX-XXXX or XXXXXXXXX)";
    case FieldTypeCode::RequiredYear:
        return crlf + "(YY = 2-digit year or YYYY = 4-digit year)";
    case FieldTypeCode::OptionalYear:
        return crlf + "(YYYY = 4-digit year, or leave blank)";
    case FieldTypeCode::TinType:
        return crlf + "(SSN, EIN, N/A, 1=EIN, 2=SSN, or computed from taxpayer id)";
    case FieldTypeCode::Indicator:
        return crlf + "Indicator will be set for values {1, X, Y, YES, T, TRUE}";
    // Number ('#') has no case here, so it and any character that is no code get an empty hint.
    default:
        return QString();
    }
}

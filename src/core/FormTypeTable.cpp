/*
 * Holds a fixed table of return types, indexed by FormTypeIndex, and the bulk TIN-matching
 * response texts, with lookups between a row's index, its form name and its table code. An
 * out-of-range index gives empty text and an unknown name or code gives -1, so callers test the
 * result rather than catch an error.
 */
#include "FormTypeTable.h"

// The rows follow the FormTypeIndex order exactly, so FormTypeTable[ftW2] is the "W-2" row, and
// adding a row means adding its enumerator at the same place. Each row gives the same prior and
// current table code. W3 and 1096 come last, with empty codes, outside ReturnTypeCount.
const std::array<FormTypeRow, FormTypeCount> FormTypeTable = {{
    {"1099-MISC", "T00A", "T00A", "1"},
    {"1099-DIV", "T001", "T001", "1"},
    {"1099-INT", "T006", "T006", "1"},
    {"1099-OID", "T00D", "T00D", "1"},
    {"1099-PATR", "T007", "T007", "1"},
    {"1099-A", "T004", "T004", "1"},
    {"1099-B", "T00B", "T00B", "1"},
    {"1099-C", "T005", "T005", "1"},
    {"1099-CAP", "T00P", "T00P", "1"},
    {"1099-G", "T00F", "T00F", "1"},
    {"1099-H", "T00J", "T00J", "1"},
    {"1099-Q", "T00Q", "T00Q", "1"},
    {"1099-R", "T009", "T009", "1"},
    {"1099-S", "T00S", "T00S", "1"},
    {"1099-LTC", "T00T", "T00T", "1"},
    {"1099-SA", "T00M", "T00M", "1"},
    {"1098", "T003", "T003", "1"},
    {"1098-C", "T00X", "T00X", "1"},
    {"1098-E", "T002", "T002", "1"},
    {"1098-T", "T008", "T008", "1"},
    {"3921", "T00N", "T00N", "0"},
    {"3922", "T00Z", "T00Z", "0"},
    {"5498", "T00L", "T00L", "1"},
    {"5498-ESA", "T00V", "T00V", "1"},
    {"5498-SA", "T00K", "T00K", "1"},
    {"W-2", "T0W2", "T0W2", "0"},
    {"W-2C", "TW2C", "TW2C", "0"},
    {"W-2G", "T00W", "T00W", "1"},
    {"W3", "", "", "0"},
    {"1096", "", "", "0"},
}};

// Indexed by the digit of the response code: "3" gives the fourth text.
const std::array<const char*, 9> TINMatchingResultTable = {
    "TIN and Name combination matches IRS records",
    "Missing TIN or TIN not 9-digit numeric",
    "TIN entered is not currently issued",
    "TIN and Name combination does not match IRS records",
    "Invalid TIN Matching request",
    "Duplicate TIN Matching request",
    "TIN and Name combination matches IRS SSN records",
    "TIN and Name combination matches IRS EIN records",
    "TIN and Name combination matches IRS SSN and EIN records",
};

QString FormTypeName(int index)
{
    if (index < 0 || index >= FormTypeCount)
        return QString();
    return QString::fromLatin1(FormTypeTable[index].formName);
}

QString FormTypeTableCode(int index)
{
    if (index < 0 || index >= FormTypeCount)
        return QString();
    return QString::fromLatin1(FormTypeTable[index].tableCode);
}

int FormTypeIndexOfName(const QString& formName)
{
    // The comparison is exact and case-sensitive, so "1099-misc" finds no row.
    for (int i = 0; i < FormTypeCount; ++i)
        if (formName == QLatin1String(FormTypeTable[i].formName))
            return i;
    return -1;
}

int FormTypeIndexOfTableCode(const QString& tableCode)
{
    if (tableCode.isEmpty())
        return -1;
    // Only the first ReturnTypeCount rows are searched, ignoring case, so "t00a" gives ftMISC.
    for (int i = 0; i < ReturnTypeCount; ++i)
        if (tableCode.compare(QLatin1String(FormTypeTable[i].tableCode), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TINMatchingResultText(const QString& code)
{
    // Only a single character from '0' to '8' is taken; "10" or "9" give empty text.
    if (code.size() != 1 || code.at(0) < QLatin1Char('0') || code.at(0) > QLatin1Char('8'))
        return QString();
    return QString::fromLatin1(TINMatchingResultTable[code.at(0).unicode() - '0']);
}

#pragma once

#include "reports/ControlReport.h"

// The cells that the control reports of the 1098 family and W-2G share, beyond the 1099 ones.
namespace Cells1098 {

// An amount of the record block with its "$" a blank and without thousands separators.
TReportValue PlainAmount(const char* field);
// A money total without thousands separators ("$1234.50").
TReportValue PlainTotal(const char* field);
// A date field by a picture ("MM/dd", "MM/dd/yyyy"); empty for no date.
TReportValue DateOf(const char* field, const char* picture);
// "[X]" when the Boolean is set, "[ ]" when not.
TReportValue BoxMark(const char* field);
// The text when the Boolean is set, else empty.
TReportValue WhenSet(const char* field, const QString& text);
// A decimal total rounded to two decimals in the shortest general text (150.5, 1234).
TReportValue RoundedDecimalTotal(const char* field);

} // namespace Cells1098

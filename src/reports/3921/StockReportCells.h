#pragma once

#include "reports/ReturnReport.h"

// The cells that the control reports of the stock-transfer returns (3921, 3922) share.
namespace StockCells {

// A number of shares as the reports print it: thousands grouped, two decimals and no zero
// before the point ("1,234.50", ".25", ".00").
QString SharesText(double shares);
// The return's shares, and the total of the shares of the returns that are not void.
TReportValue Shares();
TReportValue SharesTotal();
// A date field as "MM/dd/yy"; empty for no date.
TReportValue ShortDate(const char* field);
// An amount with its "$"; empty when it is 0.
TReportValue NonZeroDollars(const char* field);

} // namespace StockCells

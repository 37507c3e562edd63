#pragma once

#include "reports/ControlReport.h"

// The cells that the 1099 control reports' lines share. Positions are inches from the left
// margin; a right-aligned amount names where it ends.
namespace Cells1099 {

// A box caption left at x with its amount ending at right.
std::vector<TReportCell> boxPair(double x, const QString& caption, double right, TReportValue v);
// A line of the record block or the summary: the cells of the groups, in order.
TReportLine line(double height, std::initializer_list<std::vector<TReportCell>> groups);
std::vector<TReportCell> one(TReportCell cell);
// The captions of a state's amounts: the state and " Income" / " Tax" when a state is given.
TReportValue stateCaption(const char* field, const char* suffix);
// The count and hash captions and values of a summary, at the rows given.
std::vector<TReportCell> countAndHash(double captionAt, double valueAt, double countRow,
                                      double hashRow,
                                      const QString& noun = QStringLiteral("recipients"));
TReportCell totalAt(double right, const char* field, double row);
std::vector<TReportCell> captionTotal(double x, const char* caption, double right,
                                      TReportValue total, double row);

} // namespace Cells1099

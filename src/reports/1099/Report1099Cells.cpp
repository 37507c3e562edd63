/*
 * Defines the cell builders declared in Report1099Cells.h, which the 3921 and 3922 control reports
 * call: boxPair, captionTotal, countAndHash and totalAt place captions, values and totals in
 * inches, one wraps a lone cell, and line concatenates these groups in order into a TReportLine.
 * None of them keeps state between calls.
 */
#include "Report1099Cells.h"

namespace Cells1099 {

using namespace RV;

std::vector<TReportCell> boxPair(double x, const QString& caption, double right, TReportValue v)
{
    return {At(x, Text(caption)), RightAt(right, std::move(v))};
}

TReportLine line(double height, std::initializer_list<std::vector<TReportCell>> groups)
{
    TReportLine out{height, {}};
    for (const auto& group : groups)
        out.cells.insert(out.cells.end(), group.begin(), group.end());
    return out;
}

std::vector<TReportCell> one(TReportCell cell)
{
    return {std::move(cell)};
}

TReportValue stateCaption(const char* field, const char* suffix)
{
    const QString name = QString::fromLatin1(field);
    const QString tail = QString::fromLatin1(suffix);
    // Both strings are captured by value, so the returned value does not depend on the char
    // pointers once the report calls it; a blank or all-space state yields an empty caption.
    return [name, tail](TReturnReport& r) {
        const QString state = r.text(name);
        return state.trimmed().isEmpty() ? QString() : state + tail;
    };
}

std::vector<TReportCell> countAndHash(double captionAt, double valueAt, double countRow,
                                      double hashRow, const QString& noun)
{
    // countRow and hashRow are offsets within the summary line; the header gives noun the default
    // "recipients".
    return {
        Below(At(captionAt, Text(QStringLiteral("Total ") + noun + QStringLiteral(" recorded:"))),
              countRow),
        Below(At(valueAt, Count()), countRow),
        Below(At(captionAt, Text(QStringLiteral("Hash of Taxpayer ID:"))), hashRow),
        Below(At(valueAt, Hash()), hashRow)};
}

TReportCell totalAt(double right, const char* field, double row)
{
    return Below(RightAt(right, Total(field)), row);
}

std::vector<TReportCell> captionTotal(double x, const char* caption, double right,
                                      TReportValue total, double row)
{
    return {Below(At(x, Text(QString::fromLatin1(caption))), row),
            Below(RightAt(right, std::move(total)), row)};
}

} // namespace Cells1099

/*
 * Each channel is scaled in integer arithmetic, and the result is opaque: lightening 100 by 50 %
 * gives 100 + 50 * 155 / 100 = 177, darkening it gives 50.
 */
#include "ColorShades.h"

QColor Lighten(const QColor& color, int percent)
{
    const auto up = [percent](int part) { return part + percent * (255 - part) / 100; };
    return QColor(up(color.red()), up(color.green()), up(color.blue()));
}

QColor Darken(const QColor& color, int percent)
{
    const auto down = [percent](int part) { return part - percent * part / 100; };
    return QColor(down(color.red()), down(color.green()), down(color.blue()));
}

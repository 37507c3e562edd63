#pragma once

#include <QColor>

// The shading of the own controls: lightening by p % moves each of red, green and blue p % of
// the way to 255, darkening p % of the way to 0, in integer steps as the controls always drew.
QColor Lighten(const QColor& color, int percent);
QColor Darken(const QColor& color, int percent);

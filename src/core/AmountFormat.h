#pragma once

#include "Money.h"

#include <QString>

// Amounts on printed forms and form images: a float picture of "0" digit places, "." and ","
// with an optional second section after ";" for negative values, e.g.
// "0000000000.00;(00000000.00)". The second section is written without a minus sign, the only
// section with one. Rounding to the picture's decimals is half away from zero.
QString FormatFloat(const QString& picture, Money amount);

// FormatFloat with the zeros and commas before the first significant digit made blanks, so the
// amount keeps its width and lines up in a fixed-pitch font; zero reads "0.00".
QString FormatPictureAmount(const QString& picture, Money amount);

// Empty for 0 unless force; else FormatPictureAmount.
QString FormatAmountIf(const QString& picture, bool force, Money amount);
// Empty for 0 when the SuppressZero preference is on.
QString FormatAmount(const QString& picture, Money amount);
// The first amount's text when either amount is not 0, else empty.
QString FormatAmountPair(const QString& picture, Money amount, Money other);

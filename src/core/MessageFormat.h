#pragma once

#include <QString>
#include <QVariantList>

// Formats a text with the directives the program's message texts use:
// "%" [index ":"] ["-"] [width] ["." precision] type, type one of d u s x f n g e m, and "%%".
// d and u take a precision as a minimum digit count, s as a maximum length; n and m add
// thousands separators ("m" with "$"). Numbers use "." as decimal point whatever the locale.
QString FormatText(const QString& format, const QVariantList& args);

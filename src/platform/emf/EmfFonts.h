#pragma once

#include "EmfTypes.h"

#include <QFont>
#include <QString>

// The Windows faces that form images and print layouts name, on this system: Courier New,
// Arial and Times New Roman become the metric-compatible Liberation faces. This is the one
// place that maps them; any other face is handed to the font system as it is.
QString substituteFontFamily(const QString& windowsFace);

// A font for a logical font at a pixel size: family substituted, weight, italic, underline and
// strike-out kept, kerning off (text output on Windows does not kern).
QFont fontForLogFont(const EmfLogFont& font, int pixelSize);

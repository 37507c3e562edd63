#pragma once

#include "EmfTypes.h"

#include <QStringList>

// The wide-text records of an image, in order, each with the font and alignment in force
// where it plays. Only EMR_EXTTEXTOUTW records count: they are what the token scheme reads.
QList<EmfTextItem> emfTextItems(const EmfDocument& document);

// The tokens of an image (texts starting with "~", upper-cased), each once, in order.
QStringList emfTokens(const EmfDocument& document);

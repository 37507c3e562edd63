#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Table;

// What 1098-T has of its own: an institution reports the payments it received (box 1) or the
// amounts it billed (box 2), never both, and a negative scholarship (box 5) is read by the IRS
// as an adjustment of box 6.

// The text import's refusal of a line that fills both box 1 and box 2; empty when it passes.
QString Form1098TImportedLineRefusal(const std::function<QString(const QString& field)>& column);

// Verify's own findings of a 1098-T: both box 1 and box 2, and a negative box 5.
QStringList Form1098TVerify(Table& row, qint64 counter);

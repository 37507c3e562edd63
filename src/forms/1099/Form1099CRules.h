#pragma once

#include <QStringList>

class Table;

// What 1099-C has of its own beyond its field rows.

// Verify's own finding of a 1099-C: a debt without its description in its first two lines.
QStringList Form1099CVerify(Table& row, qint64 counter);

#pragma once

#include <QStringList>

class Table;

// What 1099-S has of its own beyond its rows: Verify's finding of a return that describes no
// property.

// Verify's own finding of a 1099-S: none of the four description lines is filled.
QStringList Form1099SVerify(Table& row, qint64 counter);

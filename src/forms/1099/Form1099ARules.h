#pragma once

#include <QStringList>

class Table;

// What 1099-A has of its own beyond its field rows.

// Verify's own finding of a 1099-A: a property without its description.
QStringList Form1099AVerify(Table& row, qint64 counter);

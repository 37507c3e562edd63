#pragma once

#include <QStringList>

class Table;

// Verify's own finding of a 1099-B: a return without the description of box 7.
QStringList Form1099BVerify(Table& row, qint64 counter);

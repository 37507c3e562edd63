#pragma once

#include <QStringList>

class Table;

// What 1098-C has of its own: a vehicle sold in an arm's length transaction needs its date of
// sale and its gross proceeds.

// Verify's own findings of a 1098-C return, after its date of contribution.
QStringList Form1098CVerify(Table& row, qint64 counter);

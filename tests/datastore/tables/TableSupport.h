#pragma once

#include "db/TableDef.h"
#include "support/QStringPrinting.h"

#include <QString>
#include <QStringList>

// The indexes of a table in one line, in order of creation: "NAME(Field;Field)" followed by
// " primary" for a primary unique index; every other index must be case-insensitive only, and
// an index of any other make-up shows as "NAME(...) ?" so that the comparison fails.
QString describeIndexes(const TableDef& table);

QStringList fieldNames(const TableDef& table);

// "Text 40", "Currency", "Memo 128" ...; "missing" when the table has no such field.
QString describeField(const TableDef& table, const QString& fieldName);

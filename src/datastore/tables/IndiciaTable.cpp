/*
 * Builds the global Indicia table: five 20-character lines, three barcode ids, a serial number and
 * an Active flag, keyed by Counter.
 */
#include "IndiciaTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef Indicia_f::DefineTable()
{
    return {QStringLiteral("Indicia"),
            {autoInc("Counter"), boolean("Active"), text("Line1", 20), text("Line2", 20),
             text("Line3", 20), text("Line4", 20), text("Line5", 20), text("IMBBID", 2),
             text("IMBSID", 3), text("IMBMID", 9), integer("SerialNumber")},
            {primaryIndex("IX_DEFAULT", {"Counter"})}};
}

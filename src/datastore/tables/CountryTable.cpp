/*
 * Defines the Country table: an auto-increment Counter key plus case-insensitive indexes on the
 * country name and two-letter code.
 */
#include "CountryTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef Country_f::DefineTable()
{
    return {QStringLiteral("Country"),
            {autoInc("Counter"), text("Country", 32), text("Code", 2)},
            {primaryIndex("COUNTRY", {"Counter"}), caselessIndex("IX_COUNTRY", {"Country"}),
             caselessIndex("IX_CODE", {"Code"})}};
}

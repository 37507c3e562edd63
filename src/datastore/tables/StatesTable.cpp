/*
 * Builds the global States table of two-character codes, unique on Id and indexed by Name.
 */
#include "StatesTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef States_f::DefineTable()
{
    return {QStringLiteral("States"),
            {text("Id", 2), text("Name", 20), text("CFSP", 2), text("FIPSCode", 2)},
            {primaryIndex("STATES", {"Id"}), caselessIndex("IX_NAME", {"Name"})}};
}

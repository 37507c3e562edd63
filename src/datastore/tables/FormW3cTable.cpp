/*
 * Builds the single TW3C table directly, without returnTable, so it has no front or back. Rows are
 * keyed by Counter and found through IX_ID.
 */
#include "FormW3cTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef W3C_f::DefineTable()
{
    // The Id is 8 characters wide, the same as the Id that begins every return table.
    return {QString::fromLatin1(TableName),
            {
                text("Id", 8),
                autoInc("Counter"),
                text("IncorrectEIN", 11),
                text("IncorrectEstablishment", 4),
                text("DecreasesLine1", 60),
                text("DecreasesLine2", 60),
                boolean("Adjustment"),
                date("DateFiled"),
                currency("PSickPay"),
                currency("CSickPay"),
            },
            // The index names the field "ID"; names compare without regard to case.
            {primaryIndex("IX_DEFAULT", {"Counter"}), caselessIndex("IX_ID", {"ID"})}};
}

/*
 * Builds one client's 1099-S return table from a closing date, a gross amount, four 26-character
 * description lines, a receive flag and a tax amount.
 */
#include "Form1099STable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef S_f::DefineTable(const QString& clientId)
{
    // No option is set, so ReturnRecord::returnTable and standardIndexes run with all their
    // defaults.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("Closing"),
                                         currency("Gross"),
                                         text("Description1", 26),
                                         text("Description2", 26),
                                         text("Description3", 26),
                                         text("Description4", 26),
                                         boolean("Receive"),
                                         currency("Tax"),
                                     },
                                     ReturnRecord::standardIndexes());
}

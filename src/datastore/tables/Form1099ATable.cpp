/*
 * Builds one client's 1099-A return table, adding an acquisition date, a responsibility flag, two
 * amounts and two description lines.
 */
#include "Form1099ATable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef a_f::DefineTable(const QString& clientId)
{
    // Both ReturnRecord option structs are left at their defaults, so this table uses the plain
    // standard indexes.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("Acquired"),
                                         boolean("Responsible"),
                                         currency("Balance"),
                                         currency("FairMarket"),
                                         text("Description1", 26),
                                         text("Description2", 26),
                                     },
                                     ReturnRecord::standardIndexes());
}

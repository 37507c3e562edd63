/*
 * Builds one client's 1099-C return table, with a cancellation date, bankruptcy and liability
 * flags, three amounts and three description lines.
 */
#include "Form1099CTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef C_f::DefineTable(const QString& clientId)
{
    // Default options and standard indexes are used; Description1 to Description3 share the
    // 26-character width of the other forms' description columns.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("Canceled"),
                                         boolean("Bankrupt"),
                                         currency("Amount"),
                                         currency("Interest"),
                                         currency("FairMarket"),
                                         text("Description1", 26),
                                         text("Description2", 26),
                                         text("Description3", 26),
                                         boolean("Liable"),
                                     },
                                     ReturnRecord::standardIndexes());
}

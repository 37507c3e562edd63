/*
 * Builds one client's 1099-CAP return table from a transaction date, receipts, an integer share
 * count and a 12-character class text, using default options and standard indexes.
 */
#include "Form1099CapTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef Cap_f::DefineTable(const QString& clientId)
{
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("TransactionDate"),
                                         currency("Receipts"),
                                         integer("Shares"),
                                         text("Classes", 12),
                                     },
                                     ReturnRecord::standardIndexes());
}

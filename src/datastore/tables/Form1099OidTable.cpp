/*
 * Builds one client's 1099-OID return table, passing the cfsp option, the discount and withholding
 * amounts and two description lines to ReturnRecord::returnTable.
 */
#include "Form1099OidTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef OID_f::DefineTable(const QString& clientId)
{
    // Like INT, the column set starts with SecondTINNotice and carries Early, Federal and
    // Investment amounts; the indexes are the standard set.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         boolean("SecondTINNotice"),
                                         currency("Original"),
                                         currency("Other"),
                                         currency("Early"),
                                         currency("Federal"),
                                         currency("OriginalUS"),
                                         currency("Investment"),
                                         text("Description1", 26),
                                         text("Description2", 26),
                                     },
                                     ReturnRecord::standardIndexes());
}

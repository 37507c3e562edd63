/*
 * Builds the 1099-B return table of one client: ReturnRecord::returnTable receives the table code,
 * the client id, an options struct, the form's own columns and the index list, and returns the
 * complete TableDef.
 */
#include "Form1099BTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef B_f::DefineTable(const QString& clientId)
{
    // corporateLines is the only non-default option here; Shares is an integer column, while
    // Cusip, Classes and Description are text columns of 12, 10 and 26 characters.
    return ReturnRecord::returnTable(TableCode, clientId, {.corporateLines = true},
                                     {
                                         boolean("SecondTINNotice"),
                                         date("Sale"),
                                         text("Cusip", 12),
                                         currency("Stocks"),
                                         boolean("Gp"),
                                         boolean("Gplc"),
                                         currency("Bartering"),
                                         currency("Federal"),
                                         integer("Shares"),
                                         text("Classes", 10),
                                         text("Description", 26),
                                         currency("Profit"),
                                         currency("UnrealLastYear"),
                                         currency("UnrealThisYear"),
                                         currency("Aggregate"),
                                         boolean("Box12"),
                                     },
                                     ReturnRecord::standardIndexes());
}

/*
 * Builds one client's 5498-ESA return table: two currency boxes in the common record.
 */
#include "Form5498EsaTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T5498E_f::DefineTable(const QString& clientId)
{
    // The empty Front keeps Account in the front, so the default IX_ACCOUNT has its column.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                     },
                                     ReturnRecord::standardIndexes());
}

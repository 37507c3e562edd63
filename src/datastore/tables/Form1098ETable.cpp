/*
 * Builds the 1098-E return table for one client from two form columns, with default ReturnRecord
 * options and the standard indexes.
 */
#include "Form1098ETable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T98E_f::DefineTable(const QString& clientId)
{
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         boolean("Box2"),
                                     },
                                     ReturnRecord::standardIndexes());
}

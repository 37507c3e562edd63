/*
 * Builds one client's 5498-SA return table: five currency boxes and three box-6 flags, with the
 * standard indexes.
 */
#include "Form5498SaTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T5498S_f::DefineTable(const QString& clientId)
{
    // Box 6 is held as three separate booleans rather than one coded field. Nothing here stops
    // more than one of them from being set.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         currency("Box3"),
                                         currency("Box4"),
                                         currency("Box5"),
                                         boolean("Box6HSA"),
                                         boolean("Box6Archer"),
                                         boolean("Box6MSA"),
                                     },
                                     ReturnRecord::standardIndexes());
}

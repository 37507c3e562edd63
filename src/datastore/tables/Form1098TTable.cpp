/*
 * Builds one client's 1098-T return table by passing ten form columns, default options and the
 * standard index set to ReturnRecord::returnTable.
 */
#include "Form1098TTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T98T_f::DefineTable(const QString& clientId)
{
    // The boolean columns Halftime and Graduate sit between Box7 and Box10 in the list; every
    // other column is named by its box.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         boolean("Box3"),
                                         currency("Box4"),
                                         currency("Box5"),
                                         currency("Box6"),
                                         boolean("Box7"),
                                         boolean("Halftime"),
                                         boolean("Graduate"),
                                         currency("Box10"),
                                     },
                                     ReturnRecord::standardIndexes());
}

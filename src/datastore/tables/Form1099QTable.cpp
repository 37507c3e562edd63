/*
 * Builds one client's 1099-Q return table from three amount boxes, five flags, a fair market value
 * and a one-character distribution code.
 */
#include "Form1099QTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef Q_f::DefineTable(const QString& clientId)
{
    // Box5 is split into three flags, P, S and C, each its own boolean column; options and indexes
    // stay at their defaults.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         currency("Box3"),
                                         boolean("Box4"),
                                         boolean("Box5P"),
                                         boolean("Box5S"),
                                         boolean("Box5C"),
                                         boolean("Box6"),
                                         currency("FMV"),
                                         text("DistCode", 1),
                                     },
                                     ReturnRecord::standardIndexes());
}

/*
 * Builds one client's 1099-SA return table with three amount boxes, a one-character distribution
 * code and three Box5 flags.
 */
#include "Form1099SaTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef SA_f::DefineTable(const QString& clientId)
{
    // Box5 is stored as three separate flags for HSA, Archer and MSA; options and indexes use
    // their defaults.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         text("DistributionCode", 1),
                                         currency("Box4"),
                                         boolean("Box5HSA"),
                                         boolean("Box5Archer"),
                                         boolean("Box5MSA"),
                                     },
                                     ReturnRecord::standardIndexes());
}

/*
 * Builds one client's 1099-G return table with the cfsp option, numbered box columns, a blank box,
 * and one state's code and income tax.
 */
#include "Form1099GTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef G_f::DefineTable(const QString& clientId)
{
    // Box3 is four-character text rather than an amount and Box8 is a flag; there is only one
    // state slot here, against two in MISC.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         text("Box3", 4),
                                         currency("Box4"),
                                         currency("Box5"),
                                         currency("Box6"),
                                         currency("Box7"),
                                         boolean("Box8"),
                                         currency("Box9"),
                                         currency("BlankBox"),
                                         text("State1", 2),
                                         currency("State1IncomeTax"),
                                     },
                                     ReturnRecord::standardIndexes());
}

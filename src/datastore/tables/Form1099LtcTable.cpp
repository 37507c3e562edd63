/*
 * Builds one client's 1099-LTC return table. Besides the two amount boxes and the payment flags,
 * it stores a separate Ins-prefixed TIN, two name lines, three street lines, city, state and zip,
 * followed by chronic and terminal flags and a certification date.
 */
#include "Form1099LtcTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef LTC_f::DefineTable(const QString& clientId)
{
    // InsZip holds nine characters in one column, unlike Employee, which splits Zip and ZipExt;
    // options and indexes stay at their defaults.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         boolean("Qualified"),
                                         currency("Box1"),
                                         currency("Box2"),
                                         boolean("PerDiem"),
                                         boolean("Reimbursed"),
                                         text("InsTIN", 9),
                                         text("InsName1", 26),
                                         text("InsName2", 26),
                                         text("InsStreet", 26),
                                         text("InsStreet2", 26),
                                         text("InsStreet3", 26),
                                         text("InsCity", 13),
                                         text("InsState", 2),
                                         text("InsZip", 9),
                                         boolean("Chronic"),
                                         boolean("Terminal"),
                                         date("Certified"),
                                     },
                                     ReturnRecord::standardIndexes());
}

/*
 * Builds one client's 1099-DIV return table: ReturnRecord::returnTable combines the table code and
 * client id with the cfsp option, the dividend columns and the standard indexes.
 */
#include "Form1099DivTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef Divi_f::DefineTable(const QString& clientId)
{
    // cfsp is switched on here, as in the INT, MISC, OID, PATR, R and G tables; SecondTINNotice
    // leads the column list, as it does in B, INT, MISC, OID and PATR.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         boolean("SecondTINNotice"),
                                         currency("Ordinary"),
                                         currency("QualifiedDividends"),
                                         currency("Capital"),
                                         currency("S1250"),
                                         currency("S1202"),
                                         currency("Collectibles"),
                                         currency("Nondividend"),
                                         currency("Federal"),
                                         currency("Investment"),
                                         currency("ForeignTax"),
                                         text("ForeignCountry", 10),
                                         currency("Cash"),
                                         currency("NonCash"),
                                     },
                                     ReturnRecord::standardIndexes());
}

/*
 * Builds one client's 1099-INT return table by passing the cfsp option, the interest columns and
 * the standard indexes to ReturnRecord::returnTable.
 */
#include "Form1099IntTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef Int_f::DefineTable(const QString& clientId)
{
    // CUSIP here is 13 characters, one wider than the Cusip column of the 1099-B table;
    // ForeignCountry keeps the 10-character width used in 1099-DIV.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         boolean("SecondTINNotice"),
                                         currency("InterestIncome"),
                                         currency("Early"),
                                         currency("InterestOnBonds"),
                                         currency("Federal"),
                                         currency("Investment"),
                                         currency("ForeignTax"),
                                         text("ForeignCountry", 10),
                                         currency("TaxExempt"),
                                         currency("PrivateActivity"),
                                         text("CUSIP", 13),
                                     },
                                     ReturnRecord::standardIndexes());
}

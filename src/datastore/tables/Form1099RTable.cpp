/*
 * Builds one client's 1099-R return table with the cfsp option. Alongside the distribution amounts
 * and flags, it stores two state slots and two local slots, each a name or code followed by tax
 * and distribution amounts.
 */
#include "Form1099RTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef R_f::DefineTable(const QString& clientId)
{
    // OtherPct and YourPct are the only smallInt columns in these return tables; RothDate is four
    // characters of text, and DistCode is two characters against one in the 1099-Q table.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         text("RothDate", 4),       currency("Gross"),
                                         currency("Taxable"),       boolean("TaxableNotDetermined"),
                                         boolean("TotalDist"),      currency("Capital"),
                                         currency("Federal"),       currency("Employee"),
                                         currency("NetUnreal"),     text("DistCode", 2),
                                         boolean("IRASEP"),         currency("Other"),
                                         smallInt("OtherPct"),      smallInt("YourPct"),
                                         currency("TotalEmployee"), text("State1", 2),
                                         currency("State1Tax"),     currency("State1Dist"),
                                         text("Local1", 12),        currency("Local1Tax"),
                                         currency("Local1Dist"),    text("State2", 2),
                                         currency("State2Tax"),     currency("State2Dist"),
                                         text("Local2", 12),        currency("Local2Tax"),
                                         currency("Local2Dist"),
                                     },
                                     ReturnRecord::standardIndexes());
}

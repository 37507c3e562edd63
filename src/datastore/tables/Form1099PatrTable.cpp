/*
 * Builds one client's 1099-PATR return table with the cfsp option, the patronage and credit
 * amounts, and a free-text type for Box10.
 */
#include "Form1099PatrTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef PATR_f::DefineTable(const QString& clientId)
{
    // Box10 and Box10Type go together, an amount column followed by a 15-character text column;
    // every other column is a currency amount except the leading SecondTINNotice flag.
    return ReturnRecord::returnTable(TableCode, clientId, {.cfsp = true},
                                     {
                                         boolean("SecondTINNotice"),
                                         currency("Patronage"),
                                         currency("NonPatronage"),
                                         currency("PerUnitRetain"),
                                         currency("Federal"),
                                         currency("Redemption"),
                                         currency("DomesticDeduction"),
                                         currency("InvestmentCredit"),
                                         currency("WorkOpportunityCredit"),
                                         currency("PatronAMTAdjustment"),
                                         currency("Box10"),
                                         text("Box10Type", 15),
                                     },
                                     ReturnRecord::standardIndexes());
}

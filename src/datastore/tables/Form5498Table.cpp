/*
 * Builds one client's 5498 return table. Setting cfsp adds a two-character CFSP code between
 * Foreign and TINType, so its default front has 23 fields rather than 22.
 */
#include "Form5498Table.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T5498_f::DefineTable(const QString& clientId)
{
    // The own fields sit three to a line and read row by row. Box13b is text of 4 characters,
    // Box13c and Box14b of 2, and Box12a is a date.
    return ReturnRecord::returnTable(
        TableCode, clientId, {.cfsp = true},
        {
            currency("IRA"),       currency("Rollover"),   currency("RothIRAConversion"),
            currency("Rechar"),    currency("FairMarket"), currency("LifeInsurance"),
            boolean("IRAInd"),     boolean("SEPInd"),      boolean("SIMPLEInd"),
            boolean("RothIRAInd"), currency("SEP"),        currency("SIMPLE"),
            currency("RothIRA"),   boolean("RMDInd"),      date("Box12a"),
            currency("Box12b"),    currency("Box13a"),     text("Box13b", 4),
            text("Box13c", 2),     currency("Box14a"),     text("Box14b", 2),
        },
        ReturnRecord::standardIndexes());
}

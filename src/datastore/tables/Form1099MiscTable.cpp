/*
 * Builds one client's 1099-MISC return table with the cfsp option, a column per income box, a
 * direct-sales flag and two state slots.
 */
#include "Form1099MiscTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef Misc_f::DefineTable(const QString& clientId)
{
    // The list is laid out two columns per line but forms a single sequence; each state slot has a
    // two-character code, an income amount and a tax amount.
    return ReturnRecord::returnTable(
        TableCode, clientId, {.cfsp = true},
        {
            boolean("SecondTINNotice"),  currency("Rents"),
            currency("Royalties"),       currency("Other"),
            currency("Federal"),         currency("Fishing"),
            currency("Medical"),         currency("Nonemployee"),
            currency("Substitute"),      boolean("DirectSalesIndicator"),
            currency("CropInsurance"),   currency("ExcessGoldenParachute"),
            currency("AttorneyFees"),    currency("Box15a"),
            currency("Box15b"),          text("State1", 2),
            currency("State1Income"),    currency("State1IncomeTax"),
            text("State2", 2),           currency("State2Income"),
            currency("State2IncomeTax"),
        },
        ReturnRecord::standardIndexes());
}

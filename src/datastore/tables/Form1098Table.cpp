/*
 * Builds a client's 1098 return table from ownership dates, share and percentage floats, amount
 * columns and four 26-character descriptions.
 */
#include "Form1098Table.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T98_f::DefineTable(const QString& clientId)
{
    // Only apartmentWithOwnership is set in the index options; the remaining standard index
    // choices keep their defaults.
    return ReturnRecord::returnTable(
        TableCode, clientId, {},
        {
            floating("TotalShares"),
            date("OwnedFrom"),
            date("OwnedTo"),
            floating("MntPaidPct"),
            currency("Interest"),
            currency("PointsPaid"),
            currency("Refund"),
            currency("Insurance"),
            currency("RETax"),
            currency("Amortization"),
            currency("CapitalReserve"),
            text("Desc1", 26),
            text("Desc2", 26),
            text("Desc3", 26),
            text("Desc4", 26),
        },
        ReturnRecord::standardIndexes({.apartmentWithOwnership = true}));
}

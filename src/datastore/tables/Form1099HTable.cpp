/*
 * Builds one client's 1099-H return table: an advance amount, a month count and one currency
 * column per calendar month.
 */
#include "Form1099HTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef H_f::DefineTable(const QString& clientId)
{
    // account is turned off in both the table options and, through AccountIndex::None, the index
    // options.
    return ReturnRecord::returnTable(
        TableCode, clientId, {.account = false},
        {
            currency("HCTCAdvance"),
            integer("Months"),
            currency("Jan"),
            currency("Feb"),
            currency("Mar"),
            currency("Apr"),
            currency("May"),
            currency("Jun"),
            currency("Jul"),
            currency("Aug"),
            currency("Sep"),
            currency("Oct"),
            currency("Nov"),
            currency("Dec"),
        },
        ReturnRecord::standardIndexes({.account = ReturnRecord::AccountIndex::None}));
}

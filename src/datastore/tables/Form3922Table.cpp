/*
 * Builds the 3922 return table of one client. It wraps eight option and transfer fields in the
 * common return record and its standard indexes. The one extra index is IX_GRANTED.
 */
#include "Form3922Table.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T3922_f::DefineTable(const QString& clientId)
{
    // The default Front keeps the common front with Account, which the default IX_ACCOUNT needs.
    // Setting granted is only valid because OptionGranted is among the own fields.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("OptionGranted"),
                                         date("OptionExercised"),
                                         currency("FMVG"),
                                         currency("FMVE"),
                                         currency("SharePrice"),
                                         floating("SharesTransferred"),
                                         date("TransferDate"),
                                         currency("SharePriceDetermined"),
                                     },
                                     ReturnRecord::standardIndexes({.granted = true}));
}

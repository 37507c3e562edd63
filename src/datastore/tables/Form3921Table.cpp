/*
 * Builds one client's 3921 return table: grant and exercise dates, two amounts, a floating share
 * count and four other-information lines.
 */
#include "Form3921Table.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T3921_f::DefineTable(const QString& clientId)
{
    // Only the granted index option is set, so the index list differs from the standard default in
    // that choice alone; the table options stay default.
    return ReturnRecord::returnTable(TableCode, clientId, {},
                                     {
                                         date("OptionGranted"),
                                         date("OptionExercised"),
                                         currency("SharePrice"),
                                         currency("FMV"),
                                         floating("SharesTransferred"),
                                         text("Other1", 25),
                                         text("Other2", 25),
                                         text("Other3", 25),
                                         text("Other4", 25),
                                     },
                                     ReturnRecord::standardIndexes({.granted = true}));
}

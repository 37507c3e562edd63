/*
 * Builds one client's W-2G table on the narrow W2G front. That front has 32-character names, a
 * 19-character city, and no Street2, DeliveryPoint or Account. The table adds fourteen box fields
 * and an index set of its own.
 */
#include "FormW2gTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

// standardIndexes cannot serve here, because its IX_ZIP names DeliveryPoint and its IX_ACCOUNT
// names Account, and the W2G front has neither. Box4 is a date field. IX_NAME1 orders by Box4
// within a name where the standard set uses Counter, and IX_DATEWON keys on the same two fields in
// the reverse order. IX_TRX keys on Box5.
TableDef W2G_f::DefineTable(const QString& clientId)
{
    // The W-2G set: no IX_ACCOUNT and no IX_ZIP; the winner's returns order by date won.
    return ReturnRecord::returnTable(TableCode, clientId, {.kind = ReturnRecord::FrontKind::W2G},
                                     {
                                         currency("Box1"),
                                         currency("Box2"),
                                         text("Box3Type", 1),
                                         currency("Box3Amount"),
                                         date("Box4"),
                                         text("Box5", 15),
                                         text("Box6", 5),
                                         currency("Box7"),
                                         text("Box8", 5),
                                         text("Box10", 5),
                                         text("Box11", 15),
                                         text("Box12", 15),
                                         text("Box13", 2),
                                         currency("Box14"),
                                     },
                                     {
                                         primaryIndex("IX_DEFAULT", {"Counter"}),
                                         caselessIndex("IX_BULKTINID", {"BulkTinId"}),
                                         caselessIndex("IX_TIN", {"TIN"}),
                                         caselessIndex("IX_NAMECONTROL", {"NameControl"}),
                                         caselessIndex("IX_APARTMENT", {"Apartment"}),
                                         caselessIndex("IX_NAME1", {"Name1", "Box4"}),
                                         caselessIndex("IX_TRX", {"Box5"}),
                                         caselessIndex("IX_DATEWON", {"Box4", "Name1"}),
                                     });
}

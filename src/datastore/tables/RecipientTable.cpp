/*
 * Builds the global Recipient table. Its name and address fields have the widths of the non-narrow
 * common front: 40-character names and streets, a 25-character city, and ZIP split 5 + 4.
 */
#include "RecipientTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef Recipient_f::DefineTable()
{
    // RECIPIENT is primary and unique on TIN, so two rows cannot share a TIN. IX_ZIP has the same
    // fields as the standard return-table IX_ZIP.
    return {QStringLiteral("Recipient"),
            {
                text("TIN", 9),
                text("TINType", 3),
                text("Name1", 40),
                text("Name2", 40),
                text("NameControl", 4),
                boolean("Foreign"),
                text("Street", 40),
                text("Street2", 40),
                text("Street3", 40),
                text("Apartment", 4),
                text("City", 25),
                text("State", 2),
                text("Zip", 5),
                text("ZipExt", 4),
                text("DeliveryPoint", 2),
                boolean("Withhold"),
                text("BulkTinResult", 1),
            },
            {primaryIndex("RECIPIENT", {"TIN"}), caselessIndex("IX_NAME1", {"Name1"}),
             caselessIndex("IX_NAMECONTROL", {"NameControl"}),
             caselessIndex("IX_ZIP", {"Zip", "ZipExt", "DeliveryPoint", "Name1"})}};
}

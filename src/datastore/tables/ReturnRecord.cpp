/*
 * Assembles the layout that the return tables share. returnTable lays out Id and Counter, then the
 * front that Front selects, then the form's own fields in the given order, then the six-field
 * back, and it takes the caller's indexes unchanged. appendCommonFront fills in the Common and W2G
 * fronts; the Own kind adds nothing. standardIndexes builds the index list that form tables pass
 * in, and its options add IX_GRANTED, widen IX_APARTMENT, or swap or drop the account index.
 */
#include "ReturnRecord.h"

#include "TableFields.h"

using namespace TableFields;

namespace ReturnRecord {

namespace {

// A Common front with default options has 7 + 6 + 1 + 6 + 1 + 1 = 22 fields. A W2G front stops
// after ZipExt at 7 + 6 + 6 = 19.
void appendCommonFront(std::vector<FieldDef>& fields, const Front& front)
{
    const bool narrow = front.kind == FrontKind::W2G;
    // W-2G keeps the winner's block to the widths of its paper form.
    const int nameSize = narrow ? 32 : 40;
    const int citySize = narrow ? 19 : 25;

    fields.insert(fields.end(),
                  {boolean("CorrectedG"), boolean("CorrectedC"), boolean("Void"),
                   boolean("Printed"), boolean("Summary"), boolean("Mag"), boolean("Foreign")});
    // cfsp is checked before narrow, so it would apply to a W2G front as well.
    if (front.cfsp)
        fields.push_back(text("CFSP", 2));
    fields.insert(fields.end(),
                  {text("TINType", 3), text("TIN", 9), text("Name1", nameSize),
                   text("Name2", nameSize), text("NameControl", 4), text("Street", nameSize)});
    if (!narrow)
        fields.push_back(text("Street2", 40));
    fields.insert(fields.end(),
                  {text("Street3", nameSize), text("Apartment", 4), text("City", citySize),
                   text("State", 2), text("Zip", 5), text("ZipExt", 4)});
    // W2G leaves here, so corporateLines and account have no effect on it, whatever their values.
    if (narrow)
        return;
    fields.push_back(text("DeliveryPoint", 2));
    if (front.corporateLines)
        fields.insert(fields.end(), {text("CorporateLine1", 40), text("CorporateLine2", 40)});
    if (front.account)
        fields.push_back(text("Account", 20));
}

} // namespace

// The name joins the code and the id, so "T00Z" with id "0042" gives "T00Z0042". The own fields
// are moved in, which keeps their order.
TableDef returnTable(const char* tableCode, const QString& clientId, const Front& front,
                     std::vector<FieldDef> ownFields, std::vector<IndexDef> indexes)
{
    TableDef table;
    table.name = QString::fromLatin1(tableCode) + clientId;
    table.fields = {text("Id", 8), autoInc("Counter")};
    // Own adds nothing here. The caller's ownFields must then carry the whole front.
    if (front.kind != FrontKind::Own)
        appendCommonFront(table.fields, front);
    table.fields.insert(table.fields.end(), std::make_move_iterator(ownFields.begin()),
                        std::make_move_iterator(ownFields.end()));
    // The back is always last, whatever the front. CreateUser and UpdateUser are 15 characters
    // wide.
    table.fields.insert(table.fields.end(),
                        {dateTime("CreateDate"), text("CreateUser", 15), dateTime("UpdateDate"),
                         text("UpdateUser", 15), text("BulkTinResult", 1), integer("BulkTinId")});
    table.indexes = std::move(indexes);
    return table;
}

// With default options the list has eight indexes. granted adds IX_GRANTED right after
// IX_BULKTINID, and AccountIndex::None drops the account index. The caller must ensure that every
// named field exists in the table.
std::vector<IndexDef> standardIndexes(const StandardIndexOptions& options)
{
    std::vector<IndexDef> indexes{primaryIndex("IX_DEFAULT", {"Counter"}),
                                  caselessIndex("IX_BULKTINID", {"BulkTinId"})};
    if (options.granted)
        indexes.push_back(caselessIndex("IX_GRANTED", {"OptionGranted"}));
    indexes.push_back(caselessIndex("IX_TIN", {"TIN"}));
    indexes.push_back(caselessIndex("IX_NAMECONTROL", {"NameControl"}));
    // The 1098 window orders the returns of one apartment by their ownership dates.
    indexes.push_back(options.apartmentWithOwnership
                          ? caselessIndex("IX_APARTMENT", {"Apartment", "OwnedFrom", "OwnedTo"})
                          : caselessIndex("IX_APARTMENT", {"Apartment"}));
    // Counter keeps returns of one name in the order they were added.
    indexes.push_back(caselessIndex("IX_NAME1", {"Name1", "Counter"}));
    // Vin indexes Box3, so it fits only a table whose own fields include Box3.
    switch (options.account) {
    case AccountIndex::Account:
        indexes.push_back(caselessIndex("IX_ACCOUNT", {"Account"}));
        break;
    case AccountIndex::Vin:
        indexes.push_back(caselessIndex("IX_VIN", {"Box3"}));
        break;
    case AccountIndex::None:
        break;
    }
    indexes.push_back(caselessIndex("IX_ZIP", {"Zip", "ZipExt", "DeliveryPoint", "Name1"}));
    return indexes;
}

} // namespace ReturnRecord

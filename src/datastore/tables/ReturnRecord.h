#pragma once

#include "db/TableDef.h"

#include <QString>
#include <vector>

// The common return record: every return table begins with Id and Counter, carries a front of
// recipient fields and the form's own fields, and ends with the six fields of the back.
namespace ReturnRecord {

enum class FrontKind {
    Common, // the recipient block shared by the 1099, 1098, 5498, 3921 and 3922 tables
    W2G,    // the narrower recipient block of W-2G: no Street2, DeliveryPoint or Account
    Own,    // W-2 and W-2c: only Id and Counter; the unit lists the rest of its front
};

struct Front
{
    FrontKind kind = FrontKind::Common;
    // The rest applies to the common front only.
    bool cfsp = false;           // the CFSP state code between Foreign and TINType
    bool account = true;         // Account after DeliveryPoint
    bool corporateLines = false; // 1099-B: CorporateLine1 and 2 before Account
};

// The table named tableCode + clientId: Id, Counter, the front, ownFields, the back.
TableDef returnTable(const char* tableCode, const QString& clientId, const Front& front,
                     std::vector<FieldDef> ownFields, std::vector<IndexDef> indexes);

enum class AccountIndex {
    Account, // IX_ACCOUNT on Account
    Vin,     // 1098-C: IX_VIN on Box3 in its place
    None,    // 1099-H
};

struct StandardIndexOptions
{
    bool granted = false;                // 3921 and 3922: IX_GRANTED on OptionGranted
    bool apartmentWithOwnership = false; // 1098: IX_APARTMENT also on OwnedFrom, OwnedTo
    AccountIndex account = AccountIndex::Account;
};

// The standard index set, in the order of creation.
std::vector<IndexDef> standardIndexes(const StandardIndexOptions& options = {});

} // namespace ReturnRecord

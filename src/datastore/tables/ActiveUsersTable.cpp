/*
 * Defines the ActiveUsers table, uniquely keyed by MyGuid, with a caseless index on UserID then
 * LogonDate.
 */
#include "ActiveUsersTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef ActiveUsers_f::DefineTable()
{
    return {QStringLiteral("ActiveUsers"),
            {text("UserID", 32), text("ClientID", 8), dateTime("LogonDate"), text("MyGuid", 38)},
            {primaryIndex("IX_MYGUID", {"MyGuid"}),
             caselessIndex("IX_USERID", {"UserID", "LogonDate"})}};
}

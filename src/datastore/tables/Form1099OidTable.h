#pragma once

#include "db/TableDef.h"

// The 1099-OID return table of one client: table code T00D followed by the client id.
namespace OID_f {
inline constexpr const char* TableCode = "T00D";
TableDef DefineTable(const QString& clientId);
} // namespace OID_f

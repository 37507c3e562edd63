#pragma once

#include "db/TableDef.h"

// The 3922 return table of one client: table code T00Z followed by the client id.
namespace T3922_f {
inline constexpr const char* TableCode = "T00Z";
TableDef DefineTable(const QString& clientId);
} // namespace T3922_f

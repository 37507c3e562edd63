#pragma once

#include "db/TableDef.h"

// The 1099-A return table of one client: table code T004 followed by the client id.
namespace a_f {
inline constexpr const char* TableCode = "T004";
TableDef DefineTable(const QString& clientId);
} // namespace a_f

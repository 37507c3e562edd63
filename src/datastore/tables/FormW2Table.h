#pragma once

#include "db/TableDef.h"

// The W-2 return table of one client: table code T0W2 followed by the client id.
namespace W2_f {
inline constexpr const char* TableCode = "T0W2";
TableDef DefineTable(const QString& clientId);
} // namespace W2_f

#pragma once

#include "db/TableDef.h"

// The W-2c return table of one client: table code TW2C followed by the client id.
namespace W2C_f {
inline constexpr const char* TableCode = "TW2C";
TableDef DefineTable(const QString& clientId);
} // namespace W2C_f

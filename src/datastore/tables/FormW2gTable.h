#pragma once

#include "db/TableDef.h"

// The W-2G return table of one client: table code T00W followed by the client id.
namespace W2G_f {
inline constexpr const char* TableCode = "T00W";
TableDef DefineTable(const QString& clientId);
} // namespace W2G_f

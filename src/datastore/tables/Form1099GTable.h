#pragma once

#include "db/TableDef.h"

// The 1099-G return table of one client: table code T00F followed by the client id.
namespace G_f {
inline constexpr const char* TableCode = "T00F";
TableDef DefineTable(const QString& clientId);
} // namespace G_f

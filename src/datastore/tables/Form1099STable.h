#pragma once

#include "db/TableDef.h"

// The 1099-S return table of one client: table code T00S followed by the client id.
namespace S_f {
inline constexpr const char* TableCode = "T00S";
TableDef DefineTable(const QString& clientId);
} // namespace S_f

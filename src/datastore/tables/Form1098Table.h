#pragma once

#include "db/TableDef.h"

// The 1098 return table of one client: table code T003 followed by the client id.
namespace T98_f {
inline constexpr const char* TableCode = "T003";
TableDef DefineTable(const QString& clientId);
} // namespace T98_f

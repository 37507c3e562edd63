#pragma once

#include "db/TableDef.h"

// The 1098-C return table of one client: table code T00X followed by the client id.
namespace T98C_f {
inline constexpr const char* TableCode = "T00X";
TableDef DefineTable(const QString& clientId);
} // namespace T98C_f

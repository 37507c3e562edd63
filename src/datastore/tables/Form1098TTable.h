#pragma once

#include "db/TableDef.h"

// The 1098-T return table of one client: table code T008 followed by the client id.
namespace T98T_f {
inline constexpr const char* TableCode = "T008";
TableDef DefineTable(const QString& clientId);
} // namespace T98T_f

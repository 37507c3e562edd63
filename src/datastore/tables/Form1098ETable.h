#pragma once

#include "db/TableDef.h"

// The 1098-E return table of one client: table code T002 followed by the client id.
namespace T98E_f {
inline constexpr const char* TableCode = "T002";
TableDef DefineTable(const QString& clientId);
} // namespace T98E_f

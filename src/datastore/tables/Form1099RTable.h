#pragma once

#include "db/TableDef.h"

// The 1099-R return table of one client: table code T009 followed by the client id.
namespace R_f {
inline constexpr const char* TableCode = "T009";
TableDef DefineTable(const QString& clientId);
} // namespace R_f

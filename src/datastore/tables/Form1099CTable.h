#pragma once

#include "db/TableDef.h"

// The 1099-C return table of one client: table code T005 followed by the client id.
namespace C_f {
inline constexpr const char* TableCode = "T005";
TableDef DefineTable(const QString& clientId);
} // namespace C_f

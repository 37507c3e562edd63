#pragma once

#include "db/TableDef.h"

// The 1099-Q return table of one client: table code T00Q followed by the client id.
namespace Q_f {
inline constexpr const char* TableCode = "T00Q";
TableDef DefineTable(const QString& clientId);
} // namespace Q_f

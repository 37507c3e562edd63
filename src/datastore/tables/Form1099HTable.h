#pragma once

#include "db/TableDef.h"

// The 1099-H return table of one client: table code T00J followed by the client id.
namespace H_f {
inline constexpr const char* TableCode = "T00J";
TableDef DefineTable(const QString& clientId);
} // namespace H_f

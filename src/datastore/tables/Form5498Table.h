#pragma once

#include "db/TableDef.h"

// The 5498 return table of one client: table code T00L followed by the client id.
namespace T5498_f {
inline constexpr const char* TableCode = "T00L";
TableDef DefineTable(const QString& clientId);
} // namespace T5498_f

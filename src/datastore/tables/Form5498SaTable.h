#pragma once

#include "db/TableDef.h"

// The 5498-SA return table of one client: table code T00K followed by the client id.
namespace T5498S_f {
inline constexpr const char* TableCode = "T00K";
TableDef DefineTable(const QString& clientId);
} // namespace T5498S_f

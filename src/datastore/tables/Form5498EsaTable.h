#pragma once

#include "db/TableDef.h"

// The 5498-ESA return table of one client: table code T00V followed by the client id.
namespace T5498E_f {
inline constexpr const char* TableCode = "T00V";
TableDef DefineTable(const QString& clientId);
} // namespace T5498E_f

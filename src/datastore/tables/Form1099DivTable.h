#pragma once

#include "db/TableDef.h"

// The 1099-DIV return table of one client: table code T001 followed by the client id.
namespace Divi_f {
inline constexpr const char* TableCode = "T001";
TableDef DefineTable(const QString& clientId);
} // namespace Divi_f

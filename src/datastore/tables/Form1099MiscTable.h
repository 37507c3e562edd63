#pragma once

#include "db/TableDef.h"

// The 1099-MISC return table of one client: table code T00A followed by the client id.
namespace Misc_f {
inline constexpr const char* TableCode = "T00A";
TableDef DefineTable(const QString& clientId);
} // namespace Misc_f

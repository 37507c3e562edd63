#pragma once

#include "db/TableDef.h"

// The 1099-SA return table of one client: table code T00M followed by the client id.
namespace SA_f {
inline constexpr const char* TableCode = "T00M";
TableDef DefineTable(const QString& clientId);
} // namespace SA_f

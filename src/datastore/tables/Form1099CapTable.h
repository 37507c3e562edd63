#pragma once

#include "db/TableDef.h"

// The 1099-CAP return table of one client: table code T00P followed by the client id.
namespace Cap_f {
inline constexpr const char* TableCode = "T00P";
TableDef DefineTable(const QString& clientId);
} // namespace Cap_f

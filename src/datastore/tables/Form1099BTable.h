#pragma once

#include "db/TableDef.h"

// The 1099-B return table of one client: table code T00B followed by the client id.
namespace B_f {
inline constexpr const char* TableCode = "T00B";
TableDef DefineTable(const QString& clientId);
} // namespace B_f

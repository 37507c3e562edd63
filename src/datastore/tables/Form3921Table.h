#pragma once

#include "db/TableDef.h"

// The 3921 return table of one client: table code T00N followed by the client id.
namespace T3921_f {
inline constexpr const char* TableCode = "T00N";
TableDef DefineTable(const QString& clientId);
} // namespace T3921_f

#pragma once

#include "db/TableDef.h"

// The W-3c transmittal data of all clients, one row per client; no client id in its name.
namespace W3C_f {
inline constexpr const char* TableName = "TW3C";
TableDef DefineTable();
} // namespace W3C_f

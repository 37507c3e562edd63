#pragma once

#include "db/TableDef.h"

// The 1099-PATR return table of one client: table code T007 followed by the client id.
namespace PATR_f {
inline constexpr const char* TableCode = "T007";
TableDef DefineTable(const QString& clientId);
} // namespace PATR_f

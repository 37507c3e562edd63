#pragma once

#include "db/TableDef.h"

// The 1099-LTC return table of one client: table code T00T followed by the client id.
namespace LTC_f {
inline constexpr const char* TableCode = "T00T";
TableDef DefineTable(const QString& clientId);
} // namespace LTC_f

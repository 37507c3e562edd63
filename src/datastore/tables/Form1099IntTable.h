#pragma once

#include "db/TableDef.h"

// The 1099-INT return table of one client: table code T006 followed by the client id.
namespace Int_f {
inline constexpr const char* TableCode = "T006";
TableDef DefineTable(const QString& clientId);
} // namespace Int_f

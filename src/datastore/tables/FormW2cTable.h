#pragma once

#include "db/TableDef.h"

// The W-2c return table of one client: table code TW2C followed by the client id.
namespace W2C_f {
inline constexpr const char* TableCode = "TW2C";
// Boxes 1 to 11, whose amounts stand in pairs: "P" + name previously reported, "C" + name
// correct.
inline constexpr const char* PairedBoxes[11] = {"Wages",   "Federal", "SSWages", "SSTax",
                                                "MDWages", "MDTax",   "SSTips",  "AllTips",
                                                "AdvEIC",  "DepCare", "Nonqual"};
TableDef DefineTable(const QString& clientId);
} // namespace W2C_f

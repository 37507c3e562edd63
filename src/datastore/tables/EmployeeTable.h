#pragma once

#include "db/TableDef.h"

// The employee address book of the W-2 returns, keyed by TIN.
namespace Employee_f {
TableDef DefineTable();
} // namespace Employee_f

#pragma once

#include "db/TableDef.h"

// The state and territory codes.
namespace States_f {
TableDef DefineTable();
} // namespace States_f

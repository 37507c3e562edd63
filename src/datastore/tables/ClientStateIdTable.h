#pragma once

#include "db/TableDef.h"

// The clients' state identification numbers, one row per client and state (table CSID).
namespace Csid_f {
TableDef DefineTable();
} // namespace Csid_f

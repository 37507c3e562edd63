#pragma once

#include "db/TableDef.h"

// The country list: name and two-letter code.
namespace Country_f {
TableDef DefineTable();
} // namespace Country_f

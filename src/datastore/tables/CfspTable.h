#pragma once

#include "db/TableDef.h"

// The states of the Combined Federal/State Filing Program (table CFSPPS).
namespace CFSP_f {
TableDef DefineTable();
} // namespace CFSP_f

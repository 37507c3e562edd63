#pragma once

#include "db/TableDef.h"

// The session rows of the running program sessions, one per station session.
namespace ActiveUsers_f {
TableDef DefineTable();
} // namespace ActiveUsers_f

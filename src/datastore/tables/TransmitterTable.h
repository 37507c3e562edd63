#pragma once

#include "db/TableDef.h"

// Transmitter data of the IRS file and submitter data of the SSA wage file.
namespace Transmitter_f {
TableDef DefineTable();
} // namespace Transmitter_f

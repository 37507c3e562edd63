#pragma once

#include "db/TableDef.h"

// The recipient address book of every return type but W-2 and W-2c, keyed by TIN.
namespace Recipient_f {
TableDef DefineTable();
} // namespace Recipient_f

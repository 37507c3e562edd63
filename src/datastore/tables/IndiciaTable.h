#pragma once

#include "db/TableDef.h"

// The postage-indicia lines and Intelligent Mail barcode identifiers.
namespace Indicia_f {
TableDef DefineTable();
} // namespace Indicia_f

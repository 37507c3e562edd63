#pragma once

#include "db/TableDef.h"

#include <array>

using ReturnTableDefinition = TableDef (*)(const QString& clientId);
using GlobalTableDefinition = TableDef (*)();

// The definition routine of a return type's table code ("T00A", "T0W2", ...), letter case
// ignored; nullptr for any other code.
ReturnTableDefinition ReturnTableDefinitionOf(const QString& tableCode);

struct GlobalTable
{
    const char* name;
    GlobalTableDefinition define;
};

// The global tables in the order the data module creates the missing ones at start-up. TW3C is
// not among them: it is created with the first W-2c table.
const std::array<GlobalTable, 10>& GlobalTables();

#include "CfspTable.h"

#include "StatesTable.h"

TableDef CFSP_f::DefineTable()
{
    // The same fields and indexes as the state list; only the table and its key are named apart.
    TableDef table = States_f::DefineTable();
    table.name = QStringLiteral("CFSPPS");
    table.indexes.front().name = QStringLiteral("CFSPPS");
    return table;
}

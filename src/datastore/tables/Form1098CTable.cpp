/*
 * Builds the 1098-C return table for one client by handing its box columns and index choices to
 * ReturnRecord::returnTable.
 */
#include "Form1098CTable.h"

#include "ReturnRecord.h"
#include "TableFields.h"

using namespace TableFields;

TableDef T98C_f::DefineTable(const QString& clientId)
{
    // Options use designated initializers, so only account is changed and every other option keeps
    // its default; the index options select the Vin account index.
    return ReturnRecord::returnTable(
        TableCode, clientId, {.account = false},
        {
            date("Box1"),
            text("Box2", 25),
            text("Box3", 25),
            boolean("Box4a"),
            date("Box4b"),
            currency("Box4c"),
            boolean("Box5a"),
            boolean("Box5b"),
            text("Box5c", 58),
            boolean("Box6a"),
            currency("Box6b"),
            boolean("Box6c"),
            text("Box6cDesc", 58),
            boolean("Box7"),
        },
        ReturnRecord::standardIndexes({.account = ReturnRecord::AccountIndex::Vin}));
}

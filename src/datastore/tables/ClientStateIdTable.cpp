/*
 * Defines the CSID table, whose primary index joins ClientID and State, with a state ID and flag.
 */
#include "ClientStateIdTable.h"

#include "TableFields.h"

using namespace TableFields;

TableDef Csid_f::DefineTable()
{
    return {QStringLiteral("CSID"),
            {text("ClientID", 8), text("State", 2), text("StateID", 15), boolean("StateIndicator")},
            {primaryIndex("CSID", {"ClientID", "State"})}};
}

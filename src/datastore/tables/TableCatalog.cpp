/*
 * Finds the definition routine for each return table code and lists the global tables in creation
 * order. ReturnTableDefinitionOf scans a constant array of code and routine pairs, ignoring case.
 * GlobalTables returns one static array that is built on the first call.
 */
#include "TableCatalog.h"

#include "ActiveUsersTable.h"
#include "CfspTable.h"
#include "ClientStateIdTable.h"
#include "ClientTable.h"
#include "CountryTable.h"
#include "EmployeeTable.h"
#include "Form1098CTable.h"
#include "Form1098ETable.h"
#include "Form1098TTable.h"
#include "Form1098Table.h"
#include "Form1099ATable.h"
#include "Form1099BTable.h"
#include "Form1099CTable.h"
#include "Form1099CapTable.h"
#include "Form1099DivTable.h"
#include "Form1099GTable.h"
#include "Form1099HTable.h"
#include "Form1099IntTable.h"
#include "Form1099LtcTable.h"
#include "Form1099MiscTable.h"
#include "Form1099OidTable.h"
#include "Form1099PatrTable.h"
#include "Form1099QTable.h"
#include "Form1099RTable.h"
#include "Form1099STable.h"
#include "Form1099SaTable.h"
#include "Form3921Table.h"
#include "Form3922Table.h"
#include "Form5498EsaTable.h"
#include "Form5498SaTable.h"
#include "Form5498Table.h"
#include "FormW2Table.h"
#include "FormW2cTable.h"
#include "FormW2gTable.h"
#include "IndiciaTable.h"
#include "RecipientTable.h"
#include "StatesTable.h"
#include "TransmitterTable.h"

namespace {

// Pairs a table code with the routine that builds that type's table for a given client id.
struct ReturnTableEntry
{
    const char* tableCode;
    ReturnTableDefinition define;
};

// 28 entries. The array can be constexpr because each TableCode is an inline constexpr pointer and
// function addresses are constants. A return type without an entry here gets nullptr from
// ReturnTableDefinitionOf. The codes must stay distinct ignoring case, since the first match wins.
constexpr ReturnTableEntry ReturnTableEntries[] = {
    {T98_f::TableCode, &T98_f::DefineTable},       {T98C_f::TableCode, &T98C_f::DefineTable},
    {T98E_f::TableCode, &T98E_f::DefineTable},     {T98T_f::TableCode, &T98T_f::DefineTable},
    {a_f::TableCode, &a_f::DefineTable},           {B_f::TableCode, &B_f::DefineTable},
    {C_f::TableCode, &C_f::DefineTable},           {Cap_f::TableCode, &Cap_f::DefineTable},
    {Divi_f::TableCode, &Divi_f::DefineTable},     {G_f::TableCode, &G_f::DefineTable},
    {H_f::TableCode, &H_f::DefineTable},           {Int_f::TableCode, &Int_f::DefineTable},
    {LTC_f::TableCode, &LTC_f::DefineTable},       {Misc_f::TableCode, &Misc_f::DefineTable},
    {OID_f::TableCode, &OID_f::DefineTable},       {PATR_f::TableCode, &PATR_f::DefineTable},
    {Q_f::TableCode, &Q_f::DefineTable},           {R_f::TableCode, &R_f::DefineTable},
    {S_f::TableCode, &S_f::DefineTable},           {SA_f::TableCode, &SA_f::DefineTable},
    {T3921_f::TableCode, &T3921_f::DefineTable},   {T3922_f::TableCode, &T3922_f::DefineTable},
    {T5498_f::TableCode, &T5498_f::DefineTable},   {T5498E_f::TableCode, &T5498E_f::DefineTable},
    {T5498S_f::TableCode, &T5498S_f::DefineTable}, {W2G_f::TableCode, &W2G_f::DefineTable},
    {W2_f::TableCode, &W2_f::DefineTable},         {W2C_f::TableCode, &W2C_f::DefineTable},
};

} // namespace

// A linear scan, so "t00z" matches T3922_f's "T00Z" and returns T3922_f::DefineTable. Callers must
// check for nullptr before calling the result.
ReturnTableDefinition ReturnTableDefinitionOf(const QString& tableCode)
{
    for (const ReturnTableEntry& entry : ReturnTableEntries)
        if (tableCode.compare(QLatin1String(entry.tableCode), Qt::CaseInsensitive) == 0)
            return entry.define;
    return nullptr;
}

// The function-local static is initialised once, on the first call, and C++ makes that
// initialisation thread-safe. The size 10 is also fixed in the header, so adding a global table
// means changing both.
const std::array<GlobalTable, 10>& GlobalTables()
{
    static const std::array<GlobalTable, 10> tables{{
        {"Country", &Country_f::DefineTable},
        {"States", &States_f::DefineTable},
        {"CFSPPS", &CFSP_f::DefineTable},
        {"Client", &Client_f::DefineTable},
        {"CSID", &Csid_f::DefineTable},
        {"ActiveUsers", &ActiveUsers_f::DefineTable},
        {"Indicia", &Indicia_f::DefineTable},
        {"Transmitter", &Transmitter_f::DefineTable},
        {"Recipient", &Recipient_f::DefineTable},
        {"Employee", &Employee_f::DefineTable},
    }};
    return tables;
}

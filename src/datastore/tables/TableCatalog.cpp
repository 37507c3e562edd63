#include "TableCatalog.h"

#include "ActiveUsers_f.h"
#include "B_f.h"
#include "CFSP_f.h"
#include "C_f.h"
#include "Cap_f.h"
#include "Client_f.h"
#include "Country_f.h"
#include "Csid_f.h"
#include "Divi_f.h"
#include "Employee_f.h"
#include "G_f.h"
#include "H_f.h"
#include "Indicia_f.h"
#include "Int_f.h"
#include "LTC_f.h"
#include "Misc_f.h"
#include "OID_f.h"
#include "PATR_f.h"
#include "Q_f.h"
#include "R_f.h"
#include "Recipient_f.h"
#include "SA_f.h"
#include "S_f.h"
#include "States_f.h"
#include "T3921_f.h"
#include "T3922_f.h"
#include "T5498E_f.h"
#include "T5498S_f.h"
#include "T5498_f.h"
#include "T98C_f.h"
#include "T98E_f.h"
#include "T98T_f.h"
#include "T98_f.h"
#include "Transmitter_f.h"
#include "W2C_f.h"
#include "W2G_f.h"
#include "W2_f.h"
#include "a_f.h"

namespace {

struct ReturnTableEntry
{
    const char* tableCode;
    ReturnTableDefinition define;
};

constexpr ReturnTableEntry ReturnTableEntries[] = {
    {T98_f::TableCode, &T98_f::DefineTable},
    {T98C_f::TableCode, &T98C_f::DefineTable},
    {T98E_f::TableCode, &T98E_f::DefineTable},
    {T98T_f::TableCode, &T98T_f::DefineTable},
    {a_f::TableCode, &a_f::DefineTable},
    {B_f::TableCode, &B_f::DefineTable},
    {C_f::TableCode, &C_f::DefineTable},
    {Cap_f::TableCode, &Cap_f::DefineTable},
    {Divi_f::TableCode, &Divi_f::DefineTable},
    {G_f::TableCode, &G_f::DefineTable},
    {H_f::TableCode, &H_f::DefineTable},
    {Int_f::TableCode, &Int_f::DefineTable},
    {LTC_f::TableCode, &LTC_f::DefineTable},
    {Misc_f::TableCode, &Misc_f::DefineTable},
    {OID_f::TableCode, &OID_f::DefineTable},
    {PATR_f::TableCode, &PATR_f::DefineTable},
    {Q_f::TableCode, &Q_f::DefineTable},
    {R_f::TableCode, &R_f::DefineTable},
    {S_f::TableCode, &S_f::DefineTable},
    {SA_f::TableCode, &SA_f::DefineTable},
    {T3921_f::TableCode, &T3921_f::DefineTable},
    {T3922_f::TableCode, &T3922_f::DefineTable},
    {T5498_f::TableCode, &T5498_f::DefineTable},
    {T5498E_f::TableCode, &T5498E_f::DefineTable},
    {T5498S_f::TableCode, &T5498S_f::DefineTable},
    {W2G_f::TableCode, &W2G_f::DefineTable},
    {W2_f::TableCode, &W2_f::DefineTable},
    {W2C_f::TableCode, &W2C_f::DefineTable},
};

} // namespace

ReturnTableDefinition ReturnTableDefinitionOf(const QString& tableCode)
{
    for (const ReturnTableEntry& entry : ReturnTableEntries)
        if (tableCode.compare(QLatin1String(entry.tableCode), Qt::CaseInsensitive) == 0)
            return entry.define;
    return nullptr;
}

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

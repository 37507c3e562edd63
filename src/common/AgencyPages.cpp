/*
 * Returns the agencies' web addresses as full https strings; three are written in the code and the
 * one for SSA BSO is built from the string table.
 */
#include "AgencyPages.h"

#include "core/StringTable.h"

namespace {

// The SSA Business Services Online welcome page ("www.ssa.gov/bso/bsowelcome.htm").
constexpr int SsaBsoPageText = 137;

} // namespace

QString AgencyPages::IrsFire()
{
    return QStringLiteral("https://fire.irs.gov");
}

QString AgencyPages::IrsFireTest()
{
    return QStringLiteral("https://fire.test.irs.gov");
}

QString AgencyPages::SsaBso()
{
    // The scheme is added here, so the string-table entry must hold the rest of the address
    // without one.
    return QStringLiteral("https://") + LoadStr(SsaBsoPageText);
}

QString AgencyPages::IrsTinMatching()
{
    return QStringLiteral("https://www.irs.gov/tax-professionals/taxpayer-identification-number-"
                          "tin-matching");
}

#pragma once

#include "reports/RegisterListing.h"

// The W-2c register listing: year, employee, SSN and address of each W-2c, with the previously
// reported name and the incorrect SSN below, then the count and the hash of the corrected SSNs.
class TrptW2CRegister : public TrptRegister
{
public:
    TrptW2CRegister(Table& returns, Table& client);
    static QString FormName() { return QStringLiteral("rptW2CRegister"); }
};

#pragma once

#include "reports/RegisterListing.h"

// The W-2 register listing: control number, employee, SSN, address and the two state and
// locality slots of each W-2 in two lines, then the count and the hash of SSNs.
class TrptW2Register : public TrptRegister
{
public:
    TrptW2Register(Table& returns, Table& client);
    static QString FormName() { return QStringLiteral("rptW2Register"); }
};

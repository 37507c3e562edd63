#pragma once

#include "AgencyRecord.h"

#include <QString>

// One 750-byte record of the IRS information-return file: data in 1-748, CR LF in 749-750.
class TMagRecord : public TAgencyRecord<750, 748>
{
};

// A telephone number as the T and A records carry it: its digits alone.
QString TelephoneDigits(const QString& telephone);

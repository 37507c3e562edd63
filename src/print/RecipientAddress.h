#pragma once

#include <QString>

// The recipient address block of the return being printed (the "~R.1" to "~R.6" tokens).
struct TRecipientAddressRecord
{
    QString Line1, Line2, Line3, Line4, Line5, Line6;
};

// The one record of the program: it holds the block of the return printed last.
inline TRecipientAddressRecord& RecipientAddress()
{
    static TRecipientAddressRecord record;
    return record;
}

#pragma once

#include "core/Money.h"
#include "forms/FormDescriptor.h"

#include <QString>
#include <functional>
#include <vector>

class Table;

// One pass over a window's returns: the count, the hash of the TINs and the sums.
struct TTally
{
    int count = 0;
    qint64 tinHash = 0;
    std::vector<Money> sums; // one per summed field, in the member's order
    Money federal;           // 1096 box 4
    Money amountTotal;       // 1096 box 5
    // The counts and decimals summed beside the amounts (member.summedCounts and
    // member.summedDecimals), in whole numbers and in floating point, neither in any 1096 figure.
    std::vector<qint64> counts;
    std::vector<double> decimals;
};

// Counts the returns that are not void (in 1096 mode only those with Summary set), adds the TINs
// read as whole numbers (a TIN that is not one adds nothing) and sums the member's fields: its
// amounts in ten-thousandths, its counts as whole numbers and its decimals as they stand.
// Walks the table from its first record; step runs once per record read.
TTally TallyReturns(Table& returns, const TFormDescriptor& member, bool for1096,
                    const std::function<void()>& step = {});

// The usual picture of the amounts on the forms.
inline constexpr const char* kFormAmountPicture = "00000000.00;(000000.00)";

// The value of one of the type's own tokens on the current return, the client's tokens read
// from the client's row (empty without one); false when the type has no such token. The tokens
// every return shares are the window framework's.
bool MemberTokenValue(Table& returns, const TFormDescriptor& member, const QString& token,
                      QString& value, Table* client = nullptr);

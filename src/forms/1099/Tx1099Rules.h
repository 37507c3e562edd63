#pragma once

#include "Tx1099Member.h"
#include "common/Money.h"
#include "datastore/QYDMod.h"

#include <QHash>
#include <QString>
#include <array>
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
};

// Counts the returns that are not void (in 1096 mode only those with Summary set), adds the TINs
// read as whole numbers (a TIN that is not one adds nothing) and sums the member's fields.
// Walks the table from its first record; step runs once per record read.
TTally TallyReturns(Table& returns, const T1099Member& member, bool for1096,
                    const std::function<void()>& step = {});

// A TIN-matching id for a new return: from 1 to 9,999,999, drawn from one generator seeded once
// per run, and unique within the table so that a matching answer names exactly one return.
qint64 NewBulkTinId(Table& table);

// The TIN field read as a whole number; 0 when it is not one.
qint64 TinHashValue(const QString& tin);

// What the form-image tokens of a return read besides the return itself.
struct TTokenSources
{
    TClientAddressRecord filer;
    QString filerTelephoneLine;
    QString filerTin;                  // already formatted
    std::array<QString, 5> indicia;
    std::array<QString, 6> recipient;  // the recipient address block
    bool truncateTin = false;          // the print dialog's truncation choice
    bool suppressDashes = false;
    // The Intelligent Mail barcode of the return's address; empty when none can be composed.
    std::function<QString(const QString& zip, const QString& zipExt, const QString& deliveryPoint,
                          bool foreign)> barcode;
};

// The usual picture of the amounts on the forms.
inline constexpr const char* kFormAmountPicture = "00000000.00;(000000.00)";

// The check-box values that the image's font draws as a ticked or an empty box.
inline QString CheckToken(bool ticked)
{
    return ticked ? QStringLiteral("+") : QStringLiteral(",");
}

// The tokens of the current return of a 1099-family table: the common ones and the member's.
// Token names are upper case, "~" included.
QHash<QString, QString> ReturnTokens(Table& returns, const T1099Member& member,
                                     const TTokenSources& sources);

#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QStringView>
#include <array>

// One 750-byte record of the IRS information-return file, built in place: it starts as blanks
// with CR LF in 749-750, and every text placed into it is upper-cased and printable ASCII only
// (a letter with an accent as its base letter, anything else outside ASCII a blank). Positions
// are 1-based; nothing ever reaches past position 748, so the line end survives whatever a
// caller places.
class TMagRecord
{
public:
    static constexpr int Size = 750;
    static constexpr int LastDataPosition = 748;

    TMagRecord() { clear(); }
    void clear();

    // The text from the position on, cut at 748.
    void put(int position, QStringView text);
    // The text cut to the width (the rest of the field stays blank).
    void putFitted(int position, int width, QStringView text);
    void putChar(int position, char ch);
    // A count right-justified and zero-filled to the width.
    void putCount(int position, int width, qint64 count);
    // An amount as whole cents, the fraction of a cent dropped, zero-filled to the width;
    // a negative amount starts with "-".
    void putCents(int position, int width, Money amount);
    // Whether the amount's whole cents fit the width, a negative amount giving one position to
    // its sign.
    static bool centsFit(int width, Money amount);
    // Copies positions [from, to] of another record.
    void copyRange(const TMagRecord& other, int from, int to);

    char at(int position) const { return m_bytes[std::size_t(position - 1)]; }
    QByteArray mid(int position, int width) const;
    const char* data() const { return m_bytes.data(); }
    char* data() { return m_bytes.data(); }

private:
    std::array<char, Size> m_bytes;
};

// A telephone number as the T and A records carry it: its digits alone.
QString TelephoneDigits(const QString& telephone);

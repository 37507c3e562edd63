#pragma once

#include "core/Money.h"
#include "core/TextFields.h"

#include <QByteArray>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstring>

// One fixed-length record of an agency's file, built in place: it starts as blanks with CR LF
// after its data positions, and every text placed into it is upper-cased and printable ASCII
// only, each character as its Latin letters ("Łukasz" as LUKASZ, "ß" as SS) and one with none
// left out. A text is left-justified from its first letter, never from a blank, unless it is
// placed right-aligned (putRight) where the layout aligns the field right.
// Positions are 1-based; nothing ever reaches past the last data position, so the line end
// survives whatever a caller places.
template <int RecordSize, int LastData> class TAgencyRecord
{
public:
    static constexpr int Size = RecordSize;
    static constexpr int LastDataPosition = LastData;

    TAgencyRecord() { clear(); }

    void clear()
    {
        std::memset(m_bytes.data(), ' ', Size);
        for (int i = LastData; i < Size; ++i)
            m_bytes[std::size_t(i)] = i + 2 == Size ? '\r' : '\n';
    }

    // The text from the position on, cut at the last data position.
    void put(int position, QStringView text)
    {
        putFitted(position, LastDataPosition - position + 1, text);
    }
    // The text's letters left-justified and cut to the width (the rest of the field stays as it
    // was): no blank it begins with is written, so the field begins with its first letter.
    void putFitted(int position, int width, QStringView text)
    {
        if (position < 1 || position > LastDataPosition)
            return;
        char* out = m_bytes.data() + position - 1;
        upperCase(out,
                  AgencyAsciiInto(text, out, std::min(width, LastDataPosition - position + 1)));
    }
    // The text's letters right-aligned in the width and blank-filled on the left, for a field
    // the layout aligns right; a longer text keeps its last letters.
    void putRight(int position, int width, QStringView text)
    {
        if (position < 1 || position > LastDataPosition)
            return;
        char* out = m_bytes.data() + position - 1;
        width = std::min(width, LastDataPosition - position + 1);
        AgencyAsciiRightInto(text, out, width);
        upperCase(out, width);
    }
    // Where a zero-filled field puts its zeros.
    enum class ZeroFill { before, after };
    // The text's letters in a field the layout fills with zeros: converted, the blanks typed
    // before and after them left out, then padded, so that no blank stands among the zeros
    // (" 1234567" in eight places is 01234567). A longer text keeps its last letters, or with
    // the zeros after it, its first.
    void putZeroPadded(int position, int width, QStringView text, ZeroFill zeros = ZeroFill::before)
    {
        if (position < 1 || position > LastDataPosition)
            return;
        char* out = m_bytes.data() + position - 1;
        width = std::min(width, LastDataPosition - position + 1);
        if (zeros == ZeroFill::before) {
            AgencyAsciiRightInto(text, out, width, '0');
        } else {
            int written = AgencyAsciiInto(text, out, width);
            while (written > 0 && out[written - 1] == ' ')
                --written;
            std::memset(out + written, '0', std::size_t(width - written));
        }
        upperCase(out, width);
    }
    // Positions from-to (inclusive) set to one character.
    void fill(int from, int to, char ch)
    {
        from = std::max(from, 1);
        to = std::min(to, LastDataPosition);
        if (from <= to)
            std::memset(m_bytes.data() + from - 1, ch, std::size_t(to - from + 1));
    }
    void putChar(int position, char ch)
    {
        if (position >= 1 && position <= LastDataPosition)
            m_bytes[std::size_t(position - 1)] = ch;
    }
    // A count right-justified and zero-filled to the width; a negative count starts with "-".
    void putCount(int position, int width, qint64 count)
    {
        if (position < 1 || position + width - 1 > LastDataPosition)
            return;
        // Written backwards, so that no text is made for the millions of counts of a large file.
        char* out = m_bytes.data() + position - 1;
        const bool negative = count < 0;
        quint64 rest = negative ? quint64(-count) : quint64(count);
        int i = width - 1;
        for (; i >= 0 && rest != 0; --i) {
            out[i] = char('0' + rest % 10);
            rest /= 10;
        }
        // Most amounts of a wage record are zero or short: the leading zeros in one go.
        if (i >= 0)
            std::memset(out, '0', std::size_t(i + 1));
        if (negative)
            out[0] = '-';
    }
    // An amount as whole cents, the fraction of a cent dropped, zero-filled to the width;
    // a negative amount starts with "-".
    void putCents(int position, int width, Money amount)
    {
        putCount(position, width, amount.wholeCents());
    }
    // Whether the amount's whole cents fit the width, a negative amount giving one position to
    // its sign.
    static bool centsFit(int width, Money amount)
    {
        constexpr auto Powers = [] {
            std::array<qint64, 19> powers{1};
            for (std::size_t i = 1; i < powers.size(); ++i)
                powers[i] = powers[i - 1] * 10;
            return powers;
        }();
        const qint64 cents = amount.wholeCents();
        const int digits = std::clamp(cents < 0 ? width - 1 : width, 0, 18);
        const qint64 limit = Powers[std::size_t(digits)];
        return cents < 0 ? -cents < limit : cents < limit;
    }
    // Copies positions [from, to] of another record.
    void copyRange(const TAgencyRecord& other, int from, int to)
    {
        std::memcpy(m_bytes.data() + from - 1, other.m_bytes.data() + from - 1,
                    std::size_t(to - from + 1));
    }

    char at(int position) const { return m_bytes[std::size_t(position - 1)]; }
    QByteArray mid(int position, int width) const
    {
        return QByteArray(m_bytes.data() + position - 1, width);
    }
    const char* data() const { return m_bytes.data(); }
    char* data() { return m_bytes.data(); }

private:
    static void upperCase(char* out, int count)
    {
        for (int i = 0; i < count; ++i)
            if (out[i] >= 'a' && out[i] <= 'z')
                out[i] = char(out[i] - 'a' + 'A');
    }

    std::array<char, Size> m_bytes;
};

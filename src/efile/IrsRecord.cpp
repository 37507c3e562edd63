#include "IrsRecord.h"

#include "core/TextFields.h"

#include <algorithm>
#include <cstring>
#include <limits>

void TMagRecord::clear()
{
    std::memset(m_bytes.data(), ' ', Size);
    m_bytes[Size - 2] = '\r';
    m_bytes[Size - 1] = '\n';
}

void TMagRecord::put(int position, QStringView text)
{
    putFitted(position, LastDataPosition - position + 1, text);
}

void TMagRecord::putFitted(int position, int width, QStringView text)
{
    if (position < 1 || position > LastDataPosition)
        return;
    const int room = std::min<qsizetype>(
        {qsizetype(width), text.size(), qsizetype(LastDataPosition - position + 1)});
    char* out = m_bytes.data() + position - 1;
    for (int i = 0; i < room; ++i) {
        const char ch = AgencyAscii(text[i]);
        out[i] = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
    }
}

void TMagRecord::putChar(int position, char ch)
{
    if (position >= 1 && position <= LastDataPosition)
        m_bytes[std::size_t(position - 1)] = ch;
}

void TMagRecord::putCount(int position, int width, qint64 count)
{
    // Written backwards, so that no text is made for the millions of counts of a large file.
    char* out = m_bytes.data() + position - 1;
    const bool negative = count < 0;
    quint64 rest = negative ? quint64(-count) : quint64(count);
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + rest % 10);
        rest /= 10;
    }
    if (negative)
        out[0] = '-';
}

void TMagRecord::putCents(int position, int width, Money amount)
{
    putCount(position, width, amount.wholeCents());
}

bool TMagRecord::centsFit(int width, Money amount)
{
    const qint64 cents = amount.wholeCents();
    const int digits = cents < 0 ? width - 1 : width;
    qint64 limit = 1;
    for (int i = 0; i < digits && limit <= std::numeric_limits<qint64>::max() / 10; ++i)
        limit *= 10;
    return cents < 0 ? -cents < limit : cents < limit;
}

void TMagRecord::copyRange(const TMagRecord& other, int from, int to)
{
    std::memcpy(m_bytes.data() + from - 1, other.m_bytes.data() + from - 1,
                std::size_t(to - from + 1));
}

QByteArray TMagRecord::mid(int position, int width) const
{
    return QByteArray(m_bytes.data() + position - 1, width);
}

QString TelephoneDigits(const QString& telephone)
{
    QString digits;
    for (QChar ch : telephone)
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    return digits;
}

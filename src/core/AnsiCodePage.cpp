#include "AnsiCodePage.h"

#include <QIODevice>

#include <cstring>

namespace {
// Code points of bytes 0x80-0x9F; 0 where the code page leaves the byte undefined (the byte
// then stands for the control character of the same number).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Walks bytes as UTF-8, a piece at a time, until the file's reading is decided: whether they
// begin with the mark, whether they are valid (shortest forms only, no surrogates, nothing above
// U+10FFFF, no sequence cut off at the end) and whether a sequence takes more than one byte.
class Utf8Walk
{
public:
    void feed(QByteArrayView piece)
    {
        const auto* byte = reinterpret_cast<const unsigned char*>(piece.data());
        const auto* const end = byte + piece.size();
        for (const auto* at = byte; at < end && m_markBytes >= 0 && m_markBytes < Utf8MarkSize;
             ++at)
            m_markBytes =
                *at == static_cast<unsigned char>(Utf8Mark[m_markBytes]) ? m_markBytes + 1 : -1;
        while (byte < end && m_valid) {
            if (m_awaited > 0) {
                const unsigned char next = *byte++;
                m_valid = next >= m_low && next <= m_high;
                m_low = 0x80;
                m_high = 0xBF;
                --m_awaited;
                continue;
            }
            // Most of a file is ASCII: passed over eight bytes at a time.
            while (end - byte >= 8) {
                quint64 word;
                std::memcpy(&word, byte, sizeof word);
                if (word & 0x8080808080808080)
                    break;
                byte += 8;
            }
            if (byte == end)
                break;
            const unsigned char lead = *byte++;
            if (lead < 0x80)
                continue;
            m_multiByte = true;
            // The first continuation byte's range rules out overlong forms, surrogates and
            // code points above U+10FFFF.
            m_low = 0x80;
            m_high = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                m_awaited = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                m_awaited = 2;
                m_low = lead == 0xE0 ? 0xA0 : 0x80;
                m_high = lead == 0xED ? 0x9F : 0xBF;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                m_awaited = 3;
                m_low = lead == 0xF0 ? 0x90 : 0x80;
                m_high = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                m_valid = false;
            }
        }
    }
    // Whether more bytes could still change the answer.
    bool undecided() const { return m_markBytes != Utf8MarkSize && (m_valid || m_markBytes >= 0); }
    bool isUtf8() const
    {
        return m_markBytes == Utf8MarkSize || (m_valid && m_awaited == 0 && m_multiByte);
    }

private:
    qsizetype m_markBytes = 0; // of the mark matched at the start; -1 once a byte differed
    bool m_valid = true;
    bool m_multiByte = false;
    int m_awaited = 0; // continuation bytes still to come
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

} // namespace

unsigned char ansiCode(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<unsigned char>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == code || (kHigh[i] == 0 && code == 0x80 + i))
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

QByteArray toAnsi(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(ansiCode(text.at(i)));
    return out;
}

void appendAnsi(QString& text, QByteArrayView bytes)
{
    const qsizetype at = text.size();
    text.resize(at + bytes.size());
    QChar* out = text.data() + at;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        char16_t code = byte;
        if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0)
            code = kHigh[byte - 0x80];
        *out++ = QChar(code);
    }
}

QString fromAnsi(const QByteArray& bytes)
{
    QString out;
    appendAnsi(out, bytes);
    return out;
}

bool IsUtf8Text(const std::function<bool(QByteArrayView& piece)>& next)
{
    Utf8Walk walk;
    QByteArrayView piece;
    while (walk.undecided() && next(piece))
        walk.feed(piece);
    return walk.isUtf8();
}

bool IsUtf8Text(QByteArrayView bytes)
{
    Utf8Walk walk;
    walk.feed(bytes);
    return walk.isUtf8();
}

bool IsUtf8Text(QIODevice& device)
{
    if (!device.isReadable())
        return false;
    // The transaction takes the device back to where it stood, a sequential one too.
    device.startTransaction();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    const bool utf8 = IsUtf8Text([&](QByteArrayView& piece) {
        const qint64 read = device.read(buffer.data(), buffer.size());
        piece = QByteArrayView(buffer.constData(), read > 0 ? read : 0);
        return read > 0;
    });
    device.rollbackTransaction();
    return utf8;
}

bool StartsWithUtf8Mark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(Utf8Mark, Utf8MarkSize));
}

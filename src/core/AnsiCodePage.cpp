/*
 * Converts text to and from a single-byte code page, one character per byte. Bytes below 0x80 and
 * from 0xA0 up stand for the same code point, and bytes 0x80-0x9F go through kHigh in both
 * directions. It also detects and strips the UTF-8 byte-order mark.
 */
#include "AnsiCodePage.h"

namespace {
// Code points of bytes 0x80-0x9F; 0 where the code page leaves the byte undefined (the byte
// then stands for the control character of the same number).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

unsigned char ansiCode(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<unsigned char>(code);
    for (int i = 0; i < 32; ++i) {
        // A zero slot maps back only the control character of its own number, so U+0081 becomes
        // byte 0x81.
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

char16_t ansiChar(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0)
        return kHigh[byte - 0x80];
    return byte;
}

QString fromAnsi(QByteArrayView bytes)
{
    // One character per byte, so the text has exactly the input's length.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes)
        *out++ = QChar(ansiChar(static_cast<unsigned char>(ch)));
    return text;
}

bool StartsWithUtf8Mark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(Utf8Mark, Utf8MarkSize));
}

bool DropUtf8Mark(QByteArray& bytes)
{
    if (!StartsWithUtf8Mark(bytes))
        return false;
    bytes.remove(0, Utf8MarkSize);
    return true;
}

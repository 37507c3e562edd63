#include "TextDecoder.h"

#include "AnsiCodePage.h"

#include <algorithm>
#include <cstring>

namespace {

// How many bytes a sequence led by a byte takes (0: the byte leads none) and the range of its
// first continuation byte, which rules out overlong forms, surrogates and code points above
// U+10FFFF; later continuation bytes are 0x80-0xBF.
struct Lead
{
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {.length = 2};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {.length = 3,
                .low = static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                .high = static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {.length = 4,
                .low = static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                .high = static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// Whether byte may stand at place (from 1) of a sequence with this lead.
bool continues(const Lead& lead, int place, unsigned char byte)
{
    return place == 1 ? byte >= lead.low && byte <= lead.high : byte >= 0x80 && byte <= 0xBF;
}

// Writes the character of a whole valid sequence.
void putSequence(const unsigned char* sequence, int length, QChar*& out)
{
    char32_t code = sequence[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = code << 6 | (sequence[i] & 0x3F);
    if (code < 0x10000) {
        *out++ = QChar(char16_t(code));
    } else {
        *out++ = QChar(QChar::highSurrogate(code));
        *out++ = QChar(QChar::lowSurrogate(code));
    }
}

void putAnsi(const unsigned char* bytes, int count, QChar*& out)
{
    for (int i = 0; i < count; ++i)
        *out++ = QChar(ansiChar(bytes[i]));
}

// Most of a file is ASCII: whether the eight bytes at byte are.
bool eightAscii(const unsigned char* byte)
{
    quint64 word;
    std::memcpy(&word, byte, sizeof word);
    return (word & 0x8080808080808080) == 0;
}

// Decodes bytes up to end; returns end, or where a sequence begins that is valid as far as end
// lets it run, for the next bytes to finish.
const unsigned char* decode(const unsigned char* byte, const unsigned char* end, QChar*& out)
{
    while (byte < end) {
        while (end - byte >= 8 && eightAscii(byte)) {
            for (int i = 0; i < 8; ++i)
                *out++ = QChar(char16_t(byte[i]));
            byte += 8;
        }
        if (byte == end)
            break;
        if (*byte < 0x80) {
            *out++ = QChar(char16_t(*byte++));
            continue;
        }
        const Lead lead = leadOf(*byte);
        int taken = 1;
        if (lead.length > 0) {
            const qsizetype room = std::min<qsizetype>(lead.length, end - byte);
            while (taken < room && continues(lead, taken, byte[taken]))
                ++taken;
            if (taken == lead.length) {
                putSequence(byte, taken, out);
                byte += taken;
                continue;
            }
            if (byte + taken == end)
                return byte;
        }
        // The byte that broke the sequence may begin one of its own; the bytes before it are
        // the lead and continuation bytes, which begin none.
        putAnsi(byte, taken, out);
        byte += taken;
    }
    return end;
}

} // namespace

void TTextDecoder::append(QString& text, QByteArrayView bytes)
{
    const qsizetype at = text.size();
    // No byte gives more than one unit: a four-byte sequence gives two.
    text.resize(at + m_pendingSize + bytes.size());
    QChar* out = text.data() + at;
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = byte + bytes.size();
    while (m_pendingSize > 0 && byte < end) {
        const Lead lead = leadOf(m_pending[0]);
        if (!continues(lead, m_pendingSize, *byte)) {
            putAnsi(m_pending, m_pendingSize, out);
            m_pendingSize = 0;
            break;
        }
        m_pending[m_pendingSize++] = *byte++;
        if (m_pendingSize == lead.length) {
            putSequence(m_pending, m_pendingSize, out);
            m_pendingSize = 0;
        }
    }
    if (m_pendingSize == 0) {
        const unsigned char* rest = decode(byte, end, out);
        m_pendingSize = int(end - rest);
        // An empty piece may come without bytes at all.
        if (m_pendingSize > 0)
            std::memcpy(m_pending, rest, size_t(m_pendingSize));
    }
    text.truncate(out - text.constData());
}

void TTextDecoder::finish(QString& text)
{
    for (int i = 0; i < m_pendingSize; ++i)
        text.append(QChar(ansiChar(m_pending[i])));
    m_pendingSize = 0;
}

QString DecodeText(QByteArrayView bytes)
{
    QString text;
    TTextDecoder decoder;
    decoder.append(text, bytes);
    decoder.finish(text);
    return text;
}

namespace {

// The first byte at or after byte that is no ASCII, or end.
const unsigned char* skipAscii(const unsigned char* byte, const unsigned char* end)
{
    while (end - byte >= 8 && eightAscii(byte))
        byte += 8;
    while (byte < end && *byte < 0x80)
        ++byte;
    return byte;
}

// The length of the valid sequence that begins at byte (no ASCII), or 0 when none does.
int sequenceAt(const unsigned char* byte, const unsigned char* end)
{
    const Lead lead = leadOf(*byte);
    if (lead.length == 0 || end - byte < lead.length)
        return 0;
    for (int place = 1; place < lead.length; ++place)
        if (!continues(lead, place, byte[place]))
            return 0;
    return lead.length;
}

} // namespace

bool HoldsUtf8Sequence(QByteArrayView bytes)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = byte + bytes.size();
    // A byte that begins no valid sequence is no part of one either: the next may begin one.
    for (byte = skipAscii(byte, end); byte < end; byte = skipAscii(byte + 1, end))
        if (sequenceAt(byte, end) > 0)
            return true;
    return false;
}

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = byte + bytes.size();
    for (byte = skipAscii(byte, end); byte < end; byte = skipAscii(byte, end)) {
        const int length = sequenceAt(byte, end);
        if (length == 0)
            return false;
        byte += length;
    }
    return true;
}

QString TOwnFileDecoder::decode(QByteArrayView bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : fromAnsi(bytes);
}

QString DecodeOwnFile(QByteArrayView bytes)
{
    return TOwnFileDecoder(bytes).decode(bytes);
}

/*
 * Writes text files either in the Windows code page or in UTF-8, choosing per file so that
 * TTextDecoder reads back every character as written. AppendAnsiText accepts a line for the code
 * page only when every character has a byte there and the bytes form no UTF-8 sequence.
 * TTextFileWriter holds lines beyond ASCII until the file's encoding is settled; the first line
 * that cannot be code page turns the held bytes into UTF-8. finish must be called to write what is
 * still held, and a failed write makes every later call fail too.
 */
#include "TextFileWriter.h"

#include "AnsiCodePage.h"
#include "TextDecoder.h"
#include "TextFields.h"

#include "platform/WholeFile.h"

#include <QIODevice>
#include <QString>

#include <algorithm>

namespace {

constexpr char LineEnd[] = "\r\n";

} // namespace

bool AppendAnsiText(QByteArray& bytes, QStringView text, bool* beyondAscii)
{
    const qsizetype start = bytes.size();
    // One byte per UTF-16 unit; ASCII is copied straight, the rest through ansiCode.
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    bool beyond = false;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            *out++ = char(ch.unicode());
            continue;
        }
        const unsigned char byte = ansiCode(ch);
        // Only characters beyond ASCII reach here, so '?' can only mean that the code page has no
        // byte for the character.
        if (byte == '?') {
            bytes.truncate(start);
            return false;
        }
        *out++ = char(byte);
        beyond = true;
    }
    // A UTF-8 sequence is made of bytes beyond ASCII only, so one never runs across a line end
    // or into the bytes held before.
    if (beyond && HoldsUtf8Sequence(QByteArrayView(bytes).sliced(start))) {
        bytes.truncate(start);
        return false;
    }
    if (beyondAscii && beyond)
        *beyondAscii = true;
    return true;
}

void AppendAnsiLatin(QByteArray& bytes, QStringView text)
{
    bytes.reserve(bytes.size() + text.size());
    for (const QChar ch : text) {
        const unsigned char byte = ansiCode(ch);
        // A real '?' is kept; a character the code page lacks becomes its Latin letters, or
        // nothing.
        if (byte != '?' || ch == QLatin1Char('?')) {
            bytes.append(char(byte));
            continue;
        }
        char letters[AgencyAsciiMaxLetters];
        bytes.append(letters, AgencyAscii(ch, letters));
    }
}

void AppendAnsiAsUtf8(QByteArray& out, QByteArrayView ansi)
{
    const char* byte = ansi.data();
    const char* const end = byte + ansi.size();
    while (byte < end) {
        const char* run = byte;
        while (byte < end && static_cast<unsigned char>(*byte) < 0x80)
            ++byte;
        out.append(run, byte - run);
        if (byte == end)
            break;
        // Every character of the code page lies below U+10000, most below U+0800.
        const char16_t ch = ansiChar(static_cast<unsigned char>(*byte++));
        // U+00E9 becomes two bytes C3 A9, U+20AC three bytes E2 82 AC.
        if (ch < 0x800) {
            const char two[] = {char(0xC0 | ch >> 6), char(0x80 | (ch & 0x3F))};
            out.append(two, 2);
        } else {
            const char three[] = {char(0xE0 | ch >> 12), char(0x80 | (ch >> 6 & 0x3F)),
                                  char(0x80 | (ch & 0x3F))};
            out.append(three, 3);
        }
    }
}

QByteArray TextFileBytes(QStringView text)
{
    QByteArray bytes;
    // The code page when the whole text fits it and would not read back as UTF-8; UTF-8 otherwise.
    if (AppendAnsiText(bytes, text))
        return bytes;
    return text.toUtf8();
}

bool TTextFileWriter::put(QByteArrayView bytes)
{
    // After the first failure nothing more is written, and every call reports false.
    if (!m_failed && !WriteInPieces(m_device, bytes))
        m_failed = true;
    return !m_failed;
}

bool TTextFileWriter::writeLine(QStringView line)
{
    if (m_failed)
        return false;
    if (m_codePageOnly) {
        QByteArray bytes;
        AppendAnsiLatin(bytes, line);
        bytes += LineEnd;
        return put(bytes);
    }
    if (!m_utf8) {
        // Held bytes mean an earlier line went beyond ASCII, so this line must wait behind them,
        // even an ASCII one.
        bool beyondAscii = !m_held.isEmpty();
        const qsizetype start = m_held.size();
        if (AppendAnsiText(m_held, line, &beyondAscii)) {
            m_held += LineEnd;
            if (beyondAscii)
                return true;
            // Still ASCII: it reads alike in either encoding, and need not wait.
            const bool written = put(QByteArrayView(m_held).sliced(start));
            m_held.truncate(0); // keeps its room for the next line
            return written;
        }
        // From this line on the file is UTF-8: the held code-page bytes are rewritten as UTF-8 and
        // written ahead of this line, and m_held is released, since later lines skip it.
        m_utf8 = true;
        QByteArray utf8;
        utf8.reserve(m_held.size() + m_held.size() / 8);
        AppendAnsiAsUtf8(utf8, m_held);
        m_held.clear();
        m_held.squeeze();
        if (!put(utf8))
            return false;
    }
    QByteArray bytes = line.toUtf8();
    bytes += LineEnd;
    return put(bytes);
}

bool TTextFileWriter::finish()
{
    // Held lines are still code page here, because no line has required UTF-8.
    const bool written = put(m_held);
    m_held.clear();
    return written;
}

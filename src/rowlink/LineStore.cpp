/*
 * Keeps the bytes of every line in one QByteArray and each line as a packed Span (start, length)
 * into it, turning a line into a QString only when at() is called. fromFileBytes takes over a
 * file's bytes and records its lines where they lie. append and replace always add the new bytes
 * and a CR LF at the end of the block, so bytes of replaced or removed lines stay there until
 * clear() or a switch to UTF-8 rebuilds the block. writeTo walks the spans in order and ends every
 * line with CR LF.
 */
#include "LineStore.h"

#include "core/AnsiCodePage.h"
#include "core/TextDecoder.h"
#include "core/TextFileWriter.h"
#include "platform/WholeFile.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

TLineStore::TLineStore(std::initializer_list<QString> lines) : m_encoding(Encoding::Ansi)
{
    for (const QString& line : lines)
        append(line);
}

TLineStore TLineStore::fromFileBytes(QByteArray bytes, Encoding encoding)
{
    TLineStore store(encoding);
    store.m_bytes = std::move(bytes);
    store.m_ascii = false; // not looked at
    const char* data = store.m_bytes.constData();
    const qsizetype size = store.m_bytes.size();
    store.m_spans.reserve(size_t(std::count(data, data + size, '\n') + 1));
    qsizetype i = 0;
    // The next LF is searched for once and reused while CRs split the text before it, so the bytes
    // are scanned for LF once, not once per line.
    qsizetype nextLf = -2; // -2 unknown, -1 none left
    while (i < size) {
        if (nextLf != -1 && nextLf < i) {
            const void* lf = std::memchr(data + i, '\n', size_t(size - i));
            nextLf = lf ? static_cast<const char*>(lf) - data : -1;
        }
        const qsizetype limit = nextLf >= 0 ? nextLf : size;
        // A line ends at the first CR before the next LF, or at that LF. For "a\r\nb\nc", the CR
        // at 1 gives "a" and the LF at 2 is skipped, the LF at 4 gives "b", and with no LF left
        // the loop breaks and the tail gives "c".
        const void* cr = std::memchr(data + i, '\r', size_t(limit - i));
        qsizetype at = limit;
        if (cr)
            at = static_cast<const char*>(cr) - data;
        else if (nextLf < 0)
            break;
        store.m_spans.emplace_back(i, at - i);
        i = at + 1;
        // A CR directly followed by LF is one line end, while a lone CR ends the line by itself.
        if (cr && i < size && data[i] == '\n')
            ++i;
    }
    if (i < size)
        store.m_spans.emplace_back(i, size - i);
    return store;
}

QByteArrayView TLineStore::bytesAt(int i) const
{
    if (i < 0 || i >= size())
        return {};
    const Span& span = m_spans[size_t(i)];
    // The view points into m_bytes, so an append or replace that moves the block leaves it
    // dangling.
    return QByteArrayView(m_bytes.constData() + span.start(), span.length());
}

QString TLineStore::at(int i) const
{
    const QByteArrayView bytes = bytesAt(i);
    if (m_encoding == Encoding::Utf8)
        return DecodeText(bytes);
    return fromAnsi(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

int TLineStore::longestLine() const
{
    int longest = 0;
    for (const Span& span : m_spans)
        longest = std::max(longest, span.length());
    return longest;
}

QStringList TLineStore::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (int i = 0; i < size(); ++i)
        lines << at(i);
    return lines;
}

void TLineStore::clear()
{
    m_bytes.clear();
    m_spans.clear();
    m_ascii = true;
}

void TLineStore::reserve(qsizetype bytes, int lines)
{
    m_bytes.reserve(bytes);
    m_spans.reserve(size_t(lines));
}

bool TLineStore::appendAnsiBytes(const QString& line)
{
    bool beyondAscii = false;
    if (!AppendAnsiText(m_bytes, line, &beyondAscii))
        return false;
    if (beyondAscii)
        m_ascii = false;
    return true;
}

void TLineStore::turnToUtf8()
{
    m_encoding = Encoding::Utf8;
    // ASCII bytes are already valid UTF-8, so only the encoding needs to change.
    if (m_ascii)
        return;
    // Room for what the block was made to take, so that it need not move again.
    QByteArray bytes;
    bytes.reserve(m_bytes.capacity() + m_bytes.size());
    std::vector<Span> spans;
    spans.reserve(m_spans.capacity());
    // Only the lines the spans point at are converted, in span order, so the bytes of replaced or
    // removed lines are dropped here.
    for (int i = 0; i < size(); ++i) {
        const QByteArrayView line = bytesAt(i);
        const qsizetype start = bytes.size();
        AppendAnsiAsUtf8(bytes, line);
        spans.emplace_back(start, bytes.size() - start);
        bytes += "\r\n";
    }
    m_bytes = std::move(bytes);
    m_spans = std::move(spans);
}

TLineStore::Span TLineStore::appendBytes(const QString& line)
{
    qsizetype start = m_bytes.size();
    if (m_encoding == Encoding::Utf8 || !appendAnsiBytes(line)) {
        if (m_encoding == Encoding::Ansi)
            turnToUtf8();
        // Taken again because turnToUtf8 built a new block, in which the earlier start no longer
        // marks the end.
        start = m_bytes.size();
        m_bytes += line.toUtf8();
    }
    const Span span(start, m_bytes.size() - start);
    // Held with its line end, so that an output written in one go is the file.
    m_bytes += "\r\n";
    return span;
}

void TLineStore::append(const QString& line)
{
    const Span span = appendBytes(line);
    m_spans.push_back(span);
}

void TLineStore::replace(int i, const QString& line)
{
    if (i < 0 || i >= size())
        return;
    const Span span = appendBytes(line);
    m_spans[size_t(i)] = span;
}

void TLineStore::remove(int i)
{
    // Only the span is erased, and the line's bytes stay in the block without being written.
    if (i >= 0 && i < size())
        m_spans.erase(m_spans.begin() + i);
}

bool TLineStore::saveWhole(const QString& path, bool mark, QString* error) const
{
    QSaveFile file(path);
    QString reason;
    // Any failed step cancels the QSaveFile, so the file at path keeps its earlier contents.
    if (!file.open(QIODevice::WriteOnly) ||
        (mark && file.write(Utf8Mark, Utf8MarkSize) != Utf8MarkSize) || !writeTo(file)) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (CommitWholeFile(file, &reason)) {
        return true;
    }
    if (error)
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
    return false;
}

bool TLineStore::writeTo(QIODevice& device) const
{
    // Lines that follow each other in the block with their CR LF go out together.
    const auto write = [&device](const char* data, qsizetype size) {
        return WriteInPieces(device, QByteArrayView(data, size));
    };
    const char* data = m_bytes.constData();
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    for (const Span& span : m_spans) {
        const qsizetype start = span.start();
        const qsizetype end = start + span.length();
        const bool endsWithCrLf =
            end + 1 < m_bytes.size() && data[end] == '\r' && data[end + 1] == '\n';
        // A span starting exactly where the open run ends extends it, so lines appended in order
        // go out in a single write.
        if (runStart >= 0 && start == runEnd && endsWithCrLf) {
            runEnd = end + 2;
            continue;
        }
        if (runStart >= 0 && !write(data + runStart, runEnd - runStart))
            return false;
        runStart = -1;
        if (endsWithCrLf) {
            runStart = start;
            runEnd = end + 2;
        } else if (!write(data + start, span.length()) || !write("\r\n", 2)) {
            return false;
        }
    }
    return runStart < 0 || write(data + runStart, runEnd - runStart);
}

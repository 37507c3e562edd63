#include "LineStore.h"

#include "core/AnsiCodePage.h"

#include <QIODevice>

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
    const char* data = store.m_bytes.constData();
    const qsizetype size = store.m_bytes.size();
    store.m_spans.reserve(size_t(std::count(data, data + size, '\n') + 1));
    qsizetype i = 0;
    qsizetype nextLf = -2; // -2 unknown, -1 none left
    while (i < size) {
        if (nextLf != -1 && nextLf < i) {
            const void* lf = std::memchr(data + i, '\n', size_t(size - i));
            nextLf = lf ? static_cast<const char*>(lf) - data : -1;
        }
        const qsizetype limit = nextLf >= 0 ? nextLf : size;
        const void* cr = std::memchr(data + i, '\r', size_t(limit - i));
        qsizetype at = limit;
        if (cr)
            at = static_cast<const char*>(cr) - data;
        else if (nextLf < 0)
            break;
        store.m_spans.emplace_back(i, at - i);
        i = at + 1;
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
    return QByteArrayView(m_bytes.constData() + span.start(), span.length());
}

QString TLineStore::at(int i) const
{
    const QByteArrayView bytes = bytesAt(i);
    if (m_encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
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

TLineStore TLineStore::recoded(Encoding encoding) const
{
    TLineStore store(encoding);
    store.reserve(m_bytes.size(), size());
    for (int i = 0; i < size(); ++i)
        store.append(at(i));
    return store;
}

void TLineStore::clear()
{
    m_bytes.clear();
    m_spans.clear();
}

void TLineStore::reserve(qsizetype bytes, int lines)
{
    m_bytes.reserve(bytes);
    m_spans.reserve(size_t(lines));
}

TLineStore::Span TLineStore::appendBytes(const QString& line)
{
    const QByteArray bytes = m_encoding == Encoding::Utf8 ? line.toUtf8() : toAnsi(line);
    const Span span(m_bytes.size(), bytes.size());
    // Held with its line end, so that an output written in one go is the file.
    m_bytes += bytes;
    m_bytes += "\r\n";
    return span;
}

void TLineStore::append(const QString& line)
{
    m_spans.push_back(appendBytes(line));
}

void TLineStore::replace(int i, const QString& line)
{
    if (i >= 0 && i < size())
        m_spans[size_t(i)] = appendBytes(line);
}

void TLineStore::remove(int i)
{
    if (i >= 0 && i < size())
        m_spans.erase(m_spans.begin() + i);
}

bool TLineStore::writeTo(QIODevice& device) const
{
    // Lines that follow each other in the block with their CR LF go out together, in pieces
    // small enough that the device's buffer never holds a second copy of the file.
    static constexpr qsizetype Piece = 1 << 16;
    const auto write = [&device](const char* data, qsizetype size) {
        for (qsizetype done = 0; done < size;) {
            const qsizetype piece = std::min(Piece, size - done);
            if (device.write(data + done, piece) != piece)
                return false;
            done += piece;
        }
        return true;
    };
    const char* data = m_bytes.constData();
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    for (const Span& span : m_spans) {
        const qsizetype start = span.start();
        const qsizetype end = start + span.length();
        const bool endsWithCrLf =
            end + 1 < m_bytes.size() && data[end] == '\r' && data[end + 1] == '\n';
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

bool TLineStore::writesUtf8Text() const
{
    // Each line and its CR LF in turn, as writeTo puts them one after another.
    int line = 0;
    bool lineEnd = false;
    return IsUtf8Text([&](QByteArrayView& piece) {
        if (line >= size())
            return false;
        piece = lineEnd ? QByteArrayView("\r\n") : bytesAt(line);
        line += lineEnd ? 1 : 0;
        lineEnd = !lineEnd;
        return true;
    });
}

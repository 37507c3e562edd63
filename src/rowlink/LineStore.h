#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <vector>

class QIODevice;

// Lines of text held as the bytes of their file (Windows-1252, or UTF-8) in one block, each
// line decoded only when asked for. A source or an output of a million lines then costs little
// more than its file: no string and no allocation per line.
class TLineStore
{
public:
    // Utf8 lines are read as TTextDecoder reads a file: a byte that is no part of a valid
    // sequence is a code page byte, as in a UTF-8 file with a line pasted from an 8-bit one.
    enum class Encoding { Ansi, Utf8 };

    explicit TLineStore(Encoding encoding = Encoding::Ansi) : m_encoding(encoding) {}
    // Lines made in memory, in Windows-1252 where it holds them (append).
    TLineStore(std::initializer_list<QString> lines);
    // The lines of a file's bytes, which the store keeps: lines end with CR LF, LF or CR, and a
    // last line end gives no further line.
    static TLineStore fromFileBytes(QByteArray bytes, Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    int size() const { return int(m_spans.size()); }
    bool isEmpty() const { return m_spans.empty(); }
    // Line i (from 0), decoded; empty outside 0..size()-1.
    QString at(int i) const;
    QString operator[](int i) const { return at(i); }
    // The line's bytes as held; valid until the store changes.
    QByteArrayView bytesAt(int i) const;
    // The most bytes a line holds.
    int longestLine() const;
    QStringList toStringList() const;

    void clear();
    void reserve(qsizetype bytes, int lines);
    // A line goes in in the store's encoding. One that the code page cannot hold, or whose code
    // page bytes would read back as other characters (as UTF-8), first turns an Ansi store into
    // UTF-8, its lines with it, so that every line keeps its characters in the file.
    void append(const QString& line);
    void replace(int i, const QString& line);
    void remove(int i);

    // Writes every line ended by CR LF; false when the device refused a write.
    bool writeTo(QIODevice& device) const;
    // The lines as the whole file at path, after the UTF-8 mark when mark is set: written beside
    // it and put in its place only once all of it has reached the disk. False, with the words
    // for the user in error when given, and the earlier file as it was, when it could not be.
    bool saveWhole(const QString& path, bool mark, QString* error = nullptr) const;

private:
    // Where a line starts in the block (40 bits) and how many bytes it holds (24 bits): eight
    // bytes a line. A longer line is cut at MaxLineBytes, far above any line a source may hold.
    class Span
    {
    public:
        static constexpr qsizetype MaxLineBytes = (qsizetype(1) << 24) - 1;
        Span(qsizetype start, qsizetype length)
            : m_packed(quint64(start) << 24 | quint64(std::min(length, MaxLineBytes)))
        {
        }
        qsizetype start() const { return qsizetype(m_packed >> 24); }
        int length() const { return int(m_packed & MaxLineBytes); }

    private:
        quint64 m_packed;
    };
    Span appendBytes(const QString& line);
    // Appends the line's code page bytes; false, and nothing appended, when they would not
    // read back as the line.
    bool appendAnsiBytes(const QString& line);
    void turnToUtf8();

    Encoding m_encoding;
    QByteArray m_bytes;
    std::vector<Span> m_spans;
    bool m_ascii = true; // every byte held is ASCII, which reads alike in either encoding
};

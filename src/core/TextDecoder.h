#pragma once

#include <QByteArrayView>
#include <QString>

// A text file given to the programs (a mapper's source, a text import) is read piece by piece:
// each valid UTF-8 sequence beyond ASCII as UTF-8, as today's exports write it (mostly without
// the byte-order mark), and each other byte as a byte of the Windows code page, as older files
// and a line pasted from one hold it. A file of valid UTF-8 thus reads as UTF-8, one without any
// multi-byte sequence as 8-bit text, and one that mixes them with every character as written.
// Valid is the shortest form of a code point up to U+10FFFF that is no surrogate.
class TTextDecoder
{
public:
    // Appends the characters of the file's next bytes to text; a sequence cut off at their end
    // is finished by the bytes of the next call.
    void append(QString& text, QByteArrayView bytes);
    // The file (or the line) ends: the bytes of a sequence it cut off are code page bytes.
    void finish(QString& text);

private:
    unsigned char m_pending[4] = {};
    int m_pendingSize = 0; // bytes of a sequence begun by the last call
};

// The characters of a file's or a line's bytes; no sequence runs across a line end.
QString DecodeText(QByteArrayView bytes);

// Whether the bytes hold a valid UTF-8 sequence beyond ASCII, which the decoder reads as UTF-8;
// bytes without one read as 8-bit text alone.
bool HoldsUtf8Sequence(QByteArrayView bytes);

// Whether every byte is part of a valid UTF-8 sequence (ASCII included).
bool IsValidUtf8(QByteArrayView bytes);

// A file the program wrote for itself to read back (a per-form backup, a mapping file) is never
// mixed: it went out whole in UTF-8 or whole in the Windows code page, as every earlier version
// wrote it. So it is read as a whole: UTF-8 when every byte is valid UTF-8, otherwise the code
// page, where a pair such as "É’" must not turn into one UTF-8 letter.
class TOwnFileDecoder
{
public:
    explicit TOwnFileDecoder(QByteArrayView file) : m_utf8(IsValidUtf8(file)) {}
    // The characters of a piece of the file (a line, or the whole).
    QString decode(QByteArrayView bytes) const;
    bool utf8() const { return m_utf8; }

private:
    bool m_utf8;
};

// The characters of a whole file of the program's own.
QString DecodeOwnFile(QByteArrayView bytes);

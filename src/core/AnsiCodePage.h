#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class QIODevice;

// Text files of the system (imports, exports, electronic files) hold Windows-1252 bytes.
// A character the code page cannot hold is written as "?".
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// Appends the characters of code page bytes to text.
void appendAnsi(QString& text, QByteArrayView bytes);
// The code page byte of one character, or '?' when it has none.
unsigned char ansiCode(QChar ch);

// A text file given to the programs (a mapper's source, a text import) is read as UTF-8 when it
// begins with the UTF-8 byte-order mark, or when its bytes are valid UTF-8 holding at least one
// multi-byte sequence, as today's exports write it, mostly without the mark. Any other file is
// 8-bit text, in the reader's code page: one byte that UTF-8 refuses rules UTF-8 out, and an
// ASCII file reads alike either way.
bool IsUtf8Text(QByteArrayView bytes);
// The same of a device's bytes from where it stands to its end; it is left where it stood.
bool IsUtf8Text(QIODevice& device);
// The same of bytes handed over in pieces, in the file's order: next sets the next piece and
// returns false when there is none left. A character may run across two pieces.
bool IsUtf8Text(const std::function<bool(QByteArrayView& piece)>& next);

// The UTF-8 byte-order mark, which a reader drops from the start of a file.
inline constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
inline constexpr qsizetype Utf8MarkSize = 3;
bool StartsWithUtf8Mark(QByteArrayView bytes);

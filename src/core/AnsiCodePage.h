#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files of the system (imports, exports, electronic files) hold Windows-1252 bytes.
// A character the code page cannot hold is written as "?".
QByteArray toAnsi(const QString& text);
QString fromAnsi(QByteArrayView bytes);
// The code page byte of one character, or '?' when it has none.
unsigned char ansiCode(QChar ch);
// The character of one code page byte.
char16_t ansiChar(unsigned char byte);

// The UTF-8 byte-order mark, which a reader drops from the start of a file.
inline constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
inline constexpr qsizetype Utf8MarkSize = 3;
bool StartsWithUtf8Mark(QByteArrayView bytes);
// Drops the mark from the start of a file's bytes; false when they do not begin with it.
bool DropUtf8Mark(QByteArray& bytes);

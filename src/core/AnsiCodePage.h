#pragma once

#include <QByteArray>
#include <QString>

// Text files of the system (imports, exports, electronic files) hold Windows-1252 bytes.
// A character the code page cannot hold is written as "?".
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// The code page byte of one character, or '?' when it has none.
unsigned char ansiCode(QChar ch);

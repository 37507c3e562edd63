#pragma once

#include <QByteArray>
#include <QString>

#include <QStringList>

// The lines as a text file holds them: Latin-1, each ended by CR LF.
QByteArray CrlfLines(const QStringList& lines);

// A file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// Writes the bytes as the whole file, making its folders; a file that cannot be written fails
// the test.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

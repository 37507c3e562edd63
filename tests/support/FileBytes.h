#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// Writes the bytes as the whole file, making its folders; a file that cannot be written fails
// the test.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

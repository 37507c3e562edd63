/*
 * File helpers for tests: build CR LF text, read a whole file, and write one after making its
 * folders.
 */
#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QByteArray CrlfLines(const QStringList& lines)
{
    // Every line, the last included, ends with CR LF; {"a","b"} gives "a\r\nb\r\n".
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // ASSERT in a void function returns on failure, so a short write fails the test as well.
    ASSERT_EQ(bytes.size(), file.write(bytes)) << path.toStdString();
}

#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>

// A raw job's values may hold control characters (a restored backup or an import keeps them),
// which must never control the printer: the job of such values is the job of plain values, a
// blank in each control character's place.

// A value with the control character inside it, where a trim cannot drop it.
inline QString WithControl(QChar control, const char* left, const char* right)
{
    return QString::fromLatin1(left) + control + QString::fromLatin1(right);
}

// The bytes of a job below the blank and the DEL, in order.
inline QByteArray ControlBytes(const QByteArray& job)
{
    QByteArray controls;
    for (const char byte : job)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            controls += byte;
    return controls;
}

// fill puts the character into the values; everyJob prints every raw job of them, by name.
// With each control character in turn, every job is the one of blanks, byte for byte.
inline void
ExpectNoValueControlReachesAJob(const std::function<void(QChar)>& fill,
                                const std::function<std::map<QString, QByteArray>()>& everyJob,
                                std::size_t jobs)
{
    struct Case
    {
        const char* name;
        QChar control;
    };
    const Case cases[] = {
        {"escape", QChar(0x1B)},    {"form feed", QChar(0x0C)}, {"carriage return", QChar(0x0D)},
        {"line feed", QChar(0x0A)}, {"bell", QChar(0x07)},      {"nul", QChar(0)},
    };
    fill(QLatin1Char(' '));
    const std::map<QString, QByteArray> plain = everyJob();
    ASSERT_EQ(plain.size(), jobs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.control);
        const std::map<QString, QByteArray> printed = everyJob();
        ASSERT_EQ(printed.size(), plain.size());
        for (const auto& [name, bytes] : printed) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(ControlBytes(bytes), ControlBytes(plain.at(name)));
            EXPECT_EQ(bytes, plain.at(name));
        }
    }
}

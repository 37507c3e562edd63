#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program folder and registry for one test, and a fresh application context.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    QString programFolder() const;
    QString path(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

class QyTest : public ::testing::Test
{
protected:
    TestEnvironment env;
};

// GoogleTest would print a QString as a list of characters; found by argument-dependent lookup,
// this shows it as one quoted text, also inside lists.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// For the messages that tests stream after an assertion.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << '"' << text.toStdString() << '"';
}

// Compares two texts and names the first position (1-based) where they differ.
::testing::AssertionResult SameText(const QString& expected, const QString& actual);

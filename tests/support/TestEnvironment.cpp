/*
 * Gives each test a program folder and registry file inside its own temporary directory, a fixed
 * user name and an empty printer list with system printers off. It also resets the application
 * context, and the destructor undoes these settings. SameText compares two texts and reports where
 * they first part.
 */
#include "TestEnvironment.h"

#include "core/AppContext.h"
#include "platform/PrinterList.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/UserName.h"

#include <QDir>

TestEnvironment::TestEnvironment()
{
    QDir().mkpath(m_dir.path() + QStringLiteral("/program"));
    ProgramFolder::setPath(m_dir.path() + QStringLiteral("/program"));
    Registry::setFilePath(m_dir.path() + QStringLiteral("/config/registry.ini"));
    UserName::setOverride(QStringLiteral("tester"));
    PrinterList::instance().setSystemPrintersEnabled(false);
    PrinterList::instance().clearEntries();
    AppContext::reset();
}

TestEnvironment::~TestEnvironment()
{
    // Runs in the destructor body, before the temporary directory member is destroyed, so the
    // program folder still exists here.
    AppContext::reset(m_dir.path() + QStringLiteral("/program"));
    PrinterList::instance().clearEntries();
    UserName::clearOverride();
    ProgramFolder::reset();
}

QString TestEnvironment::programFolder() const
{
    return m_dir.path() + QStringLiteral("/program");
}

QString TestEnvironment::path(const QString& relative) const
{
    // The relative part is not checked; "a/b" gives the directory path plus "/a/b".
    return m_dir.path() + QLatin1Char('/') + relative;
}

::testing::AssertionResult SameText(const QString& expected, const QString& actual)
{
    // The shared prefix is compared first. For example, "abc" against "abd" reports position 3 and
    // shows up to 20 characters from there in each text.
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (expected.at(i) != actual.at(i))
            return ::testing::AssertionFailure()
                   << "first difference at position " << (i + 1) << ": expected '"
                   << expected.mid(i, 20).toStdString() << "' but got '"
                   << actual.mid(i, 20).toStdString() << "'";
    }
    // Reached only when one text is a prefix of the other: "ab" against "abc" reports lengths 2
    // and 3.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "lengths differ: expected " << expected.size() << ", got " << actual.size();
    return ::testing::AssertionSuccess();
}

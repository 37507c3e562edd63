/*
 * Finds the logon name from a test override first, then the password entry of the effective user,
 * then the USER environment variable.
 */
#include "UserName.h"

#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
std::optional<QString>& overrideName()
{
    static std::optional<QString> name;
    return name;
}
} // namespace

namespace UserName {

QString logonName()
{
    if (overrideName())
        return *overrideName();
    if (const QString name = nameOf(geteuid()); !name.isEmpty())
        return name;
    return qEnvironmentVariable("USER");
}

QString nameOf(uid_t user)
{
    // The entry's strings must fit in this fixed 16 KiB buffer; a lookup that needs more fails,
    // and the name is empty.
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd* found = nullptr;
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString();
}

QString shownNameOf(uid_t user)
{
    const QString name = nameOf(user);
    return name.isEmpty() ? QStringLiteral("user %1").arg(user) : name;
}

void setOverride(const QString& name)
{
    overrideName() = name;
}

void clearOverride()
{
    overrideName().reset();
}

} // namespace UserName

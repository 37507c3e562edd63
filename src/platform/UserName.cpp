#include "UserName.h"

#include <optional>
#include <pwd.h>
#include <unistd.h>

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
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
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

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& overridePath()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // A symbolic link or relative start is resolved, as the share name of a mapped drive would be.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return withoutTrailingSeparator(canonical.isEmpty() ? folder : canonical);
}

void setPath(const QString& folder)
{
    overridePath() = withoutTrailingSeparator(QDir::cleanPath(folder));
}

void reset()
{
    overridePath().clear();
}

} // namespace ProgramFolder

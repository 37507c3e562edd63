/*
 * Gives small platform and file-system helpers: the platform name, the logon user's name cleaned
 * for display, a check of a bare file name, creating one folder, and reading the first bytes of a
 * file as text. Each function stands alone and keeps no state between calls.
 */
#include "FileHelpers.h"

#include "TextFields.h"
#include "platform/UserName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString GetPlatformName()
{
    return QStringLiteral("WINNT");
}

QString GetWindowsUserName()
{
    QString name = UserName::logonName();
    // The logon name may carry a NUL and padding, so only the text before the NUL is kept and then
    // trimmed.
    TrimAtNul(name);
    name = TrimText(name);
    if (name.isEmpty())
        return QStringLiteral("UNKNOWN");
    // Names longer than 32 characters are cut to 32 and trimmed again, since the cut can leave
    // trailing spaces.
    if (name.size() > 32)
        name = TrimText(name.left(32));
    return name;
}

bool IsValidFileName(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("NUL"),  QStringLiteral("PRN"),
        QStringLiteral("AUX"),  QStringLiteral("COM1"), QStringLiteral("COM2"),
        QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
        QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"),
        QStringLiteral("LPT9")};
    // Reserved device names are compared case for case, so only these upper-case forms are refused
    // here.
    if (reserved.contains(name))
        return false;
    static const QString forbidden = QStringLiteral("\"'*+/:;<=>?[\\]|");
    for (QChar ch : name)
        if (forbidden.contains(ch))
            return false;
    return true;
}

bool EnsureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    // QDir::mkdir creates only the last level of the path, so this fails when a parent folder is
    // missing.
    return QDir().mkdir(folder);
}

QString ReadFileHead(const QString& fileName, int n)
{
    QFile file(fileName);
    if (n <= 0 || !file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.read(n);
    // Reading stops at the first NUL byte, and each remaining byte becomes one Latin-1 character:
    // a head of "AB\0C" gives "AB".
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}

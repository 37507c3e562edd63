/*
 * Writes freedesktop launcher files as this platform's shortcuts and finds standard user folders.
 * CreateShellLink builds the entry lines, with the target and argument text turned into an Exec
 * line by DesktopExecLine. It escapes each value, writes the file in one call and marks it
 * executable. It throws instead of returning false when the write fails. GetSpecialFolderPath maps
 * each folder kind to a QStandardPaths location and creates some folders when they are missing.
 */
#include "ShellLink.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The escapes of a string value of a launcher file.
QString escapeValue(const QString& value)
{
    // Only backslash, newline, carriage return and tab are escaped; every other character is
    // copied.
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One word of an Exec line: quoted when it holds a reserved character, "%" doubled always.
QString execWord(const QString& word)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty word is quoted so it stays a separate, empty argument.
    bool quote = word.isEmpty();
    for (QChar c : word)
        quote = quote || reserved.contains(c);
    QString out;
    for (QChar c : word) {
        // Percent is doubled whether or not the word is quoted. Inside quotes, double quote,
        // backquote, dollar and backslash get a backslash. My a%b becomes "My a%%b", quoted
        // because of the space.
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else if (quote && QStringLiteral("\"`$\\").contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return quote ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

} // namespace

QString DesktopExecLine(const QString& targetPath, const QString& arguments)
{
    QStringList words{execWord(targetPath)};
    // splitCommand keeps the argument text's quoting, so a "b c" yields the words a and b c, which
    // execWord then quotes again.
    for (const QString& argument : QProcess::splitCommand(arguments))
        words << execWord(argument);
    return words.join(QLatin1Char(' '));
}

QString ShellLinkFileName(const QString& folder, const QString& title)
{
    return QDir(folder).filePath(title + QStringLiteral(".desktop"));
}

bool CreateShellLink(const QString& description, const QString& targetPath,
                     const QString& workingFolder, int iconIndex, const QString& linkFileName,
                     const QString& iconFile, const QString& arguments)
{
    // completeBaseName drops only the last suffix, so Tool.v2.desktop gives the name Tool.v2.
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + escapeValue(QFileInfo(linkFileName).completeBaseName()),
    };
    if (!description.isEmpty())
        lines << QStringLiteral("Comment=") + escapeValue(description);
    // The value escape applies on top of the Exec quoting, so a backslash in a quoted word is
    // written as four: execWord adds one and escapeValue doubles both.
    lines << QStringLiteral("Exec=") + escapeValue(DesktopExecLine(targetPath, arguments));
    if (!workingFolder.isEmpty())
        lines << QStringLiteral("Path=") + escapeValue(workingFolder);
    if (!iconFile.isEmpty())
        lines << QStringLiteral("Icon=") + escapeValue(iconFile);
    lines << QStringLiteral("Terminal=false");

    // Lines are joined with newlines plus a final one, and encoded as UTF-8.
    if (!WriteWholeFile(linkFileName, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        throw EShellLinkError(QStringLiteral("Cannot create the shortcut %1").arg(linkFileName));
    // Desktops start only launchers that are marked executable.
    QFile::setPermissions(linkFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    // A failed write throws, so whenever this returns, it returns true.
    return true;
}

bool GetSpecialFolderPath(SpecialFolder folder, QString& path)
{
    QString location;
    bool make = false;
    switch (folder) {
    case SpecialFolder::Desktop:
        location = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case SpecialFolder::Programs:
        location = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        make = true;
        break;
    case SpecialFolder::Startup:
        location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // With no config location the path stays empty, and the folder is reported as not found.
        if (!location.isEmpty())
            location += QStringLiteral("/autostart");
        make = true;
        break;
    case SpecialFolder::Personal:
        location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case SpecialFolder::AppData:
        location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        make = true;
        break;
    }
    // An existing folder counts for every kind; only Programs, Startup and AppData are created
    // when missing. On failure the path is cleared.
    const bool found =
        !location.isEmpty() && (QFileInfo(location).isDir() || (make && QDir().mkpath(location)));
    path = found ? location : QString();
    return found;
}

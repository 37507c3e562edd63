/*
 * Tests the shortcut helpers, which write desktop-entry launchers. They build an Exec line, write
 * a .desktop file, report a failed write and find the user's special folders. EnvOverride points
 * HOME and the XDG variables at a temporary directory so the folder lookup sees a controlled home.
 * linesOf reads a written launcher back as non-empty lines for comparison.
 */
#include "controls/ShellLink.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Sets an environment variable for the test and puts the old value back.
class EnvOverride
{
public:
    // Records whether the variable was set and its old bytes before overwriting, so the destructor
    // can tell an empty old value from an unset one.
    EnvOverride(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvOverride()
    {
        // A variable that was unset is removed again rather than left set to an empty value.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is stored as given, not copied, so the name must outlive this object; the string
    // literals used here do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

QStringList linesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty lines are dropped, so a trailing newline adds no entry to the comparison.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ShellLnk, ExecLineQuoting)
{
    struct Case
    {
        const char* name;
        const char* target;
        const char* arguments;
        const char* exec;
    };
    // A target containing a blank is quoted, and quoted arguments pass through whole. A percent
    // sign is doubled, and a shell character such as $ is put in quotes with a backslash before
    // it.
    const Case cases[] = {
        {"plain program", "/opt/quillary/qy2010", "", "/opt/quillary/qy2010"},
        {"blank in the path", "/opt/Quillary 2010/qy2010", "/UPDATE",
         "\"/opt/Quillary 2010/qy2010\" /UPDATE"},
        {"quoted argument kept whole", "/opt/q/qy2010", "\"/home/ann/My Data\" -x",
         "/opt/q/qy2010 \"/home/ann/My Data\" -x"},
        {"percent doubled", "/opt/q/qy2010", "50%", "/opt/q/qy2010 50%%"},
        {"shell characters escaped", "/opt/q/qy2010", "$HOME", "/opt/q/qy2010 \"\\$HOME\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.exec),
                  DesktopExecLine(QString::fromUtf8(c.target), QString::fromUtf8(c.arguments)))
            << c.name;
}

TEST(ShellLnk, WritesALauncher)
{
    QTemporaryDir dir;
    // The launcher's file name is the given name plus .desktop, inside the given folder.
    const QString link = ShellLinkFileName(dir.path(), QStringLiteral("Quillary 2010"));
    EXPECT_EQ(dir.path() + QStringLiteral("/Quillary 2010.desktop"), link);
    // The launcher's Name matches the name given to ShellLinkFileName, and the comment, working
    // folder and icon each land on their own key.
    EXPECT_TRUE(CreateShellLink(
        QStringLiteral("Tax Form Preparation for 2010"),
        QStringLiteral("/opt/Quillary 2010/qy2010"), QStringLiteral("/opt/Quillary 2010"), 0, link,
        QStringLiteral("/opt/Quillary 2010/qy2010.png"), QStringLiteral("/UPDATE")));
    const QStringList expected{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=Quillary 2010"),
        QStringLiteral("Comment=Tax Form Preparation for 2010"),
        QStringLiteral("Exec=\"/opt/Quillary 2010/qy2010\" /UPDATE"),
        QStringLiteral("Path=/opt/Quillary 2010"),
        QStringLiteral("Icon=/opt/Quillary 2010/qy2010.png"),
        QStringLiteral("Terminal=false"),
    };
    EXPECT_EQ(expected, linesOf(link));
    // The written launcher must also be executable.
    EXPECT_TRUE(QFileInfo(link).isExecutable());

    // Read back as a key file: the backslashes of an escaped Exec line survive.
    CreateShellLink(QString(), QStringLiteral("/opt/q/qy2010"), QString(), 0, link, QString(),
                    QStringLiteral("\"C:\\data\""));
    // The second write replaces the first launcher, and the empty comment and icon leave their
    // keys out. The argument's single backslash is doubled by the Exec quoting and doubled again
    // by key-file escaping, so four appear in the file.
    const QStringList again = linesOf(link);
    EXPECT_TRUE(again.contains(QStringLiteral("Exec=/opt/q/qy2010 \"C:\\\\\\\\data\"")))
        << again.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(again.join(QLatin1Char('\n')).contains(QStringLiteral("Comment=")));
    EXPECT_FALSE(again.join(QLatin1Char('\n')).contains(QStringLiteral("Icon=")));
}

TEST(ShellLnk, UnwritableLinkRaises)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so the write cannot succeed.
    const QString link = dir.path() + QStringLiteral("/missing/folder/Quillary.desktop");
    try {
        CreateShellLink(QString(), QStringLiteral("/opt/q/qy2010"), QString(), 0, link, QString(),
                        QString());
        // Reached only if CreateShellLink returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const EShellLinkError& error) {
        EXPECT_EQ(QStringLiteral("Cannot create the shortcut ") + link, error.message());
    }
}

TEST(ShellLnk, SpecialFolders)
{
    QTemporaryDir home;
    EnvOverride homeVar("HOME", home.path());
    EnvOverride config("XDG_CONFIG_HOME", home.path() + QStringLiteral("/.config"));
    EnvOverride data("XDG_DATA_HOME", home.path() + QStringLiteral("/.local/share"));

    // The path starts non-empty to show that a failed lookup clears it.
    QString path = QStringLiteral("left over");
    // No desktop folder: callers skip their shortcut.
    EXPECT_FALSE(GetSpecialFolderPath(SpecialFolder::Desktop, path));
    EXPECT_TRUE(path.isEmpty());
    QDir(home.path()).mkdir(QStringLiteral("Desktop"));
    EXPECT_TRUE(GetSpecialFolderPath(SpecialFolder::Desktop, path));
    EXPECT_EQ(home.path() + QStringLiteral("/Desktop"), path);

    struct Case
    {
        const char* name;
        SpecialFolder folder;
        const char* relative;
    };
    // The fresh home held none of these folders, yet each must be a directory after the lookup.
    const Case cases[] = {
        {"applications menu", SpecialFolder::Programs, "/.local/share/applications"},
        {"log-in programs", SpecialFolder::Startup, "/.config/autostart"},
        {"application data", SpecialFolder::AppData, "/.local/share"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(GetSpecialFolderPath(c.folder, path)) << c.name;
        EXPECT_EQ(home.path() + QString::fromUtf8(c.relative), path) << c.name;
        EXPECT_TRUE(QFileInfo(path).isDir()) << c.name;
    }
}

} // namespace

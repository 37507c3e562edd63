/*
 * Tests the shortcut items of the main window's Preferences menu by triggering their menu actions
 * and answering the expected message boxes with scripted prompts. A HomeOverride member points
 * HOME and the XDG folders at the test's own folder before the window is built, so every shortcut
 * file is written inside the test environment. One test creates, reads back and deletes the
 * desktop and start-menu entries. The other opens the two shortcut submenus and checks which items
 * are enabled.
 */
#include "shell/Shortcuts.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// The welcome message answered while the main window is built, with its CR LF breaks as the prompt
// carries them.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

// Points the user's folders at the test's own home for the test's lifetime.
class HomeOverride
{
public:
    // Each variable is saved by set() before it is overwritten, so the destructor can restore its
    // old value and whether it was set at all.
    explicit HomeOverride(const QString& home)
    {
        set("HOME", home);
        set("XDG_CONFIG_HOME", home + "/.config");
        set("XDG_DATA_HOME", home + "/.local/share");
    }
    ~HomeOverride()
    {
        // A variable that was unset before is unset again, rather than left set to an empty value.
        for (const auto& [name, value] : m_old)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }

private:
    void set(const char* name, const QString& value)
    {
        // std::nullopt marks a variable that was not set, which an empty QByteArray from qgetenv
        // could not tell apart from one set to empty.
        m_old.emplace_back(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }
    // Names passed to set(), each with its previous value, or nullopt where it was unset.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_old;
};

class ShortcutsTest : public QyTest
{
protected:
    // home is declared before main, so the environment already points at the test home when
    // TqyMain is built, and main is destroyed before the variables are restored.
    ShortcutsTest() : home(env.path("home"))
    {
        QDir().mkpath(env.path("home"));
        // This prompter lives only for the constructor, so it answers just the welcome message.
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        main = std::make_unique<TqyMain>();
        main->trayAvailable = [] { return false; };
    }
    void run(const QString& handler)
    {
        // The action is looked up by its handler name; when none has that name, ASSERT_NE fails
        // the test, names the handler and returns from run().
        QAction* action = main->menuAction(handler);
        ASSERT_NE(nullptr, action) << handler;
        action->trigger();
    }

    HomeOverride home;
    std::unique_ptr<TqyMain> main;
};

TEST_F(ShortcutsTest, CreatedAndDeletedOnTheDesktopAndInTheMenu)
{
    // Caption of every success and failure message about these shortcuts.
    const QString caption = "Shortcut to Quillary 2010";
    {
        ScriptedPrompter prompts;
        // The Desktop folder does not exist yet, so creating the desktop shortcut must fail with
        // this error.
        prompts.expect("Error", "Unable to locate the folder for your desktop.", {IDOK}, IDOK);
        run("muMainPreferencesCreateShortcutDesktopClick");
    }
    // Creating the folder now lets the desktop case below succeed.
    QDir().mkpath(env.path("home/Desktop"));
    struct Case
    {
        const char* name;
        const char* item;
        QString place;
        QString link;
    };
    // Each case gives the menu item's suffix, the place named in the messages and the .desktop
    // file expected there.
    const Case cases[] = {
        {"desktop", "Desktop", "your desktop", env.path("home/Desktop/Quillary 2010.desktop")},
        {"start menu", "StartMenu", "your start menu",
         env.path("home/.local/share/applications/Quillary 2010.desktop")},
    };
    for (const Case& c : cases) {
        const QString item = QLatin1String(c.item);
        {
            ScriptedPrompter prompts;
            prompts.expect(caption, "Shortcut successfully created on " + c.place + ".", {IDOK},
                           IDOK);
            // For example, the item "Desktop" gives "muMainPreferencesCreateShortcutDesktopClick".
            run("muMainPreferencesCreateShortcut" + item + "Click");
        }
        QFile link(c.link);
        ASSERT_TRUE(link.open(QIODevice::ReadOnly)) << c.name;
        const QString text = QString::fromUtf8(link.readAll());
        link.close();
        EXPECT_TRUE(text.contains("Name=Quillary 2010\n")) << c.name;
        // Exec must hold the path of the running test binary, since it is the running program's
        // file path.
        EXPECT_TRUE(text.contains("Exec=" + QCoreApplication::applicationFilePath() + "\n"))
            << c.name;
        {
            ScriptedPrompter prompts;
            // The first delete removes the file; the second finds nothing and reports that it
            // cannot delete it.
            prompts
                .expect(caption, "Shortcut successfully deleted from " + c.place + ".", {IDOK},
                        IDOK)
                .expect(caption, "Unable to delete the shortcut from " + c.place + ".", {IDOK},
                        IDOK);
            run("muMainPreferencesDeleteShortcut" + item + "Click");
            EXPECT_FALSE(QFile::exists(c.link)) << c.name;
            run("muMainPreferencesDeleteShortcut" + item + "Click");
            // shown.at(1) is the second prompt, the failed delete, which must carry the Stop icon.
            EXPECT_EQ(PromptIcon::Stop, prompts.shown.at(1).icon) << c.name;
        }
    }
}

TEST_F(ShortcutsTest, TheCommonMenusAreGrey)
{
    for (const char* submenu :
         {"muMainPreferencesCreateShortcut", "muMainPreferencesDeleteShortcut"}) {
        auto* menu = main->findChild<QMenu*>(QLatin1String(submenu));
        ASSERT_NE(nullptr, menu);
        // Emitting aboutToShow runs what updates the submenu before display, as opening it would.
        emit menu->aboutToShow();
        const QString prefix = QLatin1String(submenu);
        // Items whose names contain "Common" are expected grey, and the other two are expected
        // enabled.
        EXPECT_TRUE(main->menuAction(prefix + "DesktopClick")->isEnabled());
        EXPECT_TRUE(main->menuAction(prefix + "ProgramsMenuClick")->isEnabled());
        EXPECT_FALSE(main->menuAction(prefix + "CommonStartMenuClick")->isEnabled());
        EXPECT_FALSE(main->menuAction(prefix + "CommonProgramsMenuClick")->isEnabled());
    }
}

} // namespace

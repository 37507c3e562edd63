/*
 * Tests the main window's menu handlers that start outside checker programs and the import mapper,
 * and that move the current and prior-year databases. The fixture swaps OutsideProgram's starter
 * for a lambda that records each program it is given, so launches are checked without running
 * anything. ScriptedPrompter scripts the expected message boxes, and ScopedDialogHook answers the
 * named file dialog by selecting a path. Each test builds a TqyMain with makeMain, triggers menu
 * actions by handler name, then checks the recorded starts, preferences, clipboard, DBLOC.INI
 * entries and how often endProgram ran.
 */
#include "shell/OutsidePrograms.h"
#include "common/DialogRunner.h"
#include "core/FormTypeTable.h"
#include "datastore/DatabaseRelocation.h"
#include "db/Database.h"
#include "platform/OutsideProgram.h"
#include "platform/Registry.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSqlQuery>

namespace {

// Expected only on a start where DBLOC.INI is absent from the program folder; see makeMain.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

class OutsideProgramsTest : public QyTest
{
protected:
    OutsideProgramsTest()
    {
        // Every launch is recorded in order and returns true without running a process; the
        // checked handlers must pass no arguments.
        OutsideProgram::setStarter([this](const QString& program, const QStringList& args) {
            started << program;
            EXPECT_TRUE(args.isEmpty());
            return true;
        });
    }
    // The starter lambda captures this, so it is cleared here; otherwise a later launch would
    // write into a destroyed fixture.
    ~OutsideProgramsTest() override { OutsideProgram::setStarter(nullptr); }

    std::unique_ptr<TqyMain> makeMain()
    {
        // The prompter lives only for construction, so the welcome box must appear during the
        // constructor or not at all. Once a relocation has written DBLOC.INI, later makeMain calls
        // expect no welcome.
        ScriptedPrompter prompts;
        if (!QFile::exists(env.programFolder() + "/DBLOC.INI"))
            prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        auto main = std::make_unique<TqyMain>();
        // endProgram only counts calls instead of exiting, which lets the relocation tests see
        // each requested restart in ended.
        main->trayAvailable = [] { return false; };
        main->endProgram = [this] { ++ended; };
        return main;
    }

    void run(TqyMain& main, const char* handler)
    {
        // A missing handler name fails the test and returns from run without triggering anything.
        QAction* action = main.menuAction(QLatin1String(handler));
        ASSERT_NE(nullptr, action) << handler;
        action->trigger();
    }

    // Writes a one-line shell script under the test environment, creating parent folders. Only the
    // owner execute bit differs between the executable and non-executable variants, so each case
    // turns on that bit alone.
    QString makeFile(const QString& relative, bool executable)
    {
        const QString file = env.path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n");
        out.close();
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                           (executable ? QFile::ExeOwner : QFile::Permissions()));
        return file;
    }

    // Reads databases/<key> from DBLOC.INI in the application folder; a missing key yields an
    // empty string.
    static QString dbloc(const QString& key)
    {
        QSettings file(ctx().folders.AppFolder + "/DBLOC.INI", QSettings::IniFormat);
        return file.value("databases/" + key).toString();
    }

    // Program paths in launch order; tests clear it when they need per-case results.
    QStringList started;
    int ended = 0;
};

TEST_F(OutsideProgramsTest, CheckersStartOnlyFromAnExecutablePath)
{
    const QString program = makeFile("bin/accu10", true);
    const QString text = makeFile("bin/accu10.txt", false);
    struct Case
    {
        const char* name;
        const char* handler;
        // Pointer to the Preferences field that the handler reads, so one table covers both the
        // AccuWage and the AccuW2C checker.
        QString Preferences::*path;
        QString stored;
        QString message; // empty: the program starts
        QString keptPath;
        QString clipboard;
    };
    // A successful launch leaves the matching SSA folder on the clipboard, in native form with a
    // trailing separator.
    const QString w2 = QDir::toNativeSeparators(ctx().folders.SsaW2Folder) + QDir::separator();
    const QString w2c = QDir::toNativeSeparators(ctx().folders.SsaW2cFolder) + QDir::separator();
    const QString windowsOnly = QStringLiteral(" utility runs on Windows only.");
    // A missing or empty path gives the Windows-only notice and clears the stored path. A
    // non-executable file is named in the error and stays stored. The re-allocate handler gives
    // the notice and clears the path even when the path is a valid program.
    const Case cases[] = {
        {"AccuWage without a path", "muMainModuleLaunchAccuwageClick", &Preferences::AccuwagePath,
         QString(), "The SSA AccuWage" + windowsOnly, QString(), QString()},
        {"AccuWage uninstalled", "muMainModuleLaunchAccuwageClick", &Preferences::AccuwagePath,
         env.path("gone/accu10.exe"), "The SSA AccuWage" + windowsOnly, QString(), QString()},
        {"AccuW2C not executable", "muMainModuleLaunchAccuW2CClick", &Preferences::AccuW2CPath,
         text, text + "\r\n\r\nis not an executable program.", text, QString()},
        {"AccuWage executable", "muMainModuleLaunchAccuwageClick", &Preferences::AccuwagePath,
         program, QString(), program, w2},
        {"AccuW2C executable", "muMainModuleLaunchAccuW2CClick", &Preferences::AccuW2CPath, program,
         QString(), program, w2c},
        {"re-allocated AccuWage", "muMainModuleReallocateSSAAccuwageUtilityClick",
         &Preferences::AccuwagePath, program, "The SSA AccuWage" + windowsOnly, QString(),
         QString()},
    };
    auto main = makeMain();
    // Starts and clipboard are reset per case so an earlier launch cannot satisfy a later
    // expectation.
    for (const Case& c : cases) {
        started.clear();
        QGuiApplication::clipboard()->clear();
        ctx().prefs.*c.path = c.stored;
        {
            ScriptedPrompter prompts;
            if (!c.message.isEmpty())
                prompts.expect(QString(), c.message, {IDOK}, IDOK);
            run(*main, c.handler);
            EXPECT_TRUE(prompts.allAnswered()) << c.name;
        }
        // Exactly one start, of the scripted program, when no message is expected; otherwise none.
        EXPECT_EQ(c.message.isEmpty() ? QStringList{program} : QStringList(), started) << c.name;
        EXPECT_EQ(c.keptPath, ctx().prefs.*c.path) << c.name;
        EXPECT_EQ(c.clipboard, QGuiApplication::clipboard()->text()) << c.name;
    }
    ScriptedPrompter prompts;
    // The help-desk handler shows its Windows-only notice without looking at any path.
    prompts.expect("Help Desk Support", "The help-desk tool runs on Windows only.", {IDOK}, IDOK);
    run(*main, "muMainHelpDeskSupportClick");
}

TEST_F(OutsideProgramsTest, TheImportMapperIsFoundWhereItRecordedItselfOrLocated)
{
    auto main = makeMain();
    const QString caption = "Import Mapping Utility for 2010";
    const QString question = "Have you installed the Import Mapping Utility on this workstation?";
    {
        ScriptedPrompter prompts;
        // Answering No leads to the installation instructions, matched by substring, and the
        // Import folder is handed over for exploring.
        prompts.expect(caption, question, {IDYES, IDNO, IDCANCEL}, IDNO)
            .expectContaining("Import Mapping Utility", "Installation Instructions:", IDOK);
        run(*main, "muMainModuleLaunchImportMappingClick");
        EXPECT_EQ(ctx().folders.AppFolder + "/Import", main->TakeExploreFolder());
    }
    // The mapper wrote its path meanwhile.
    const QString rowlink = makeFile("mapper/Rowlink", true);
    // The mapper's own registry entry is the path that the Yes answer launches.
    Registry(QStringLiteral("QUILLARY")).writeString("Import", "QY2010", rowlink);
    {
        ScriptedPrompter prompts;
        prompts.expect(caption, question, {IDYES, IDNO, IDCANCEL}, IDYES);
        run(*main, "muMainModuleLaunchImportMappingClick");
    }
    EXPECT_EQ(QStringList{rowlink}, started);
    // Re-allocated: the path is forgotten and the user locates the program.
    Registry(QStringLiteral("QUILLARY")).writeString("Import", "QY2010", QString());
    const QString other = makeFile("other/Rowlink", true);
    // The hook answers the open dialog by selecting the newly made program and accepting, as a
    // user locating it would.
    ScopedDialogHook open("TTopMostOpenDialog", [other](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(other);
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expect(caption, question, {IDYES, IDNO, IDCANCEL}, IDYES);
        run(*main, "muMainModuleReallocateImportMappingUtilityClick");
    }
    // started was not cleared, so this shows the earlier launch and then the located program,
    // which is also written back to the registry.
    EXPECT_EQ(QStringList({rowlink, other}), started);
    EXPECT_EQ(other, Registry(QStringLiteral("QUILLARY")).readString("Import", "QY2010", {}));
}

TEST_F(OutsideProgramsTest, TheImportMapperBesideTheProgramComesBeforeAStoredPath)
{
    auto main = makeMain();
    const QString caption = "Import Mapping Utility for 2010";
    // The expected program next to the application is derived by OutsidePrograms itself; the test
    // only pins its folder.
    const QString beside = OutsidePrograms::MapperBesideProgram();
    EXPECT_EQ(ctx().folders.AppFolder, QFileInfo(beside).absolutePath());
    const QString stored = makeFile("mapper/Rowlink", true);
    const QString storedText = makeFile("mapper/Rowlink.txt", false);
    struct Case
    {
        const char* name;
        int besideKind; // 0 none, 1 executable, 2 a file that cannot run
        QString stored;
        QString message; // empty: a program starts
        QString startedProgram;
    };
    // An executable file beside the application wins over a stored path. A beside file that cannot
    // run falls back to the stored path. A stored path that cannot run gives an error and starts
    // nothing.
    const Case cases[] = {
        {"beside wins over a stored path", 1, stored, QString(), beside},
        {"beside alone", 1, QString(), QString(), beside},
        {"beside cannot run: the stored path", 2, stored, QString(), stored},
        {"nothing beside: the stored path", 0, stored, QString(), stored},
        {"stored path cannot run", 0, storedText,
         storedText + "\r\n\r\nis not an executable program.", QString()},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the beside file from scratch; the assertion below confirms that the
        // program/ folder is that location.
        QFile::remove(beside);
        if (c.besideKind != 0)
            makeFile("program/" + QFileInfo(beside).fileName(), c.besideKind == 1);
        ASSERT_EQ(c.besideKind != 0, QFile::exists(beside)) << c.name;
        started.clear();
        ctx().prefs.RowlinkPath = c.stored;
        {
            ScriptedPrompter prompts;
            if (!c.message.isEmpty())
                prompts.expect(caption, c.message, {IDOK}, IDOK);
            run(*main, "muMainModuleLaunchImportMappingClick");
            EXPECT_TRUE(prompts.allAnswered()) << c.name;
        }
        EXPECT_EQ(c.startedProgram.isEmpty() ? QStringList() : QStringList{c.startedProgram},
                  started)
            << c.name;
    }
}

TEST_F(OutsideProgramsTest, TheDatabaseMovesToAnotherFolderAndBack)
{
    auto main = makeMain();
    const QString home = ctx().CurrentDatabaseFile;
    {
        Database db;
        db.open(home);
        QSqlQuery make(db.connection());
        ASSERT_TRUE(make.exec("CREATE TABLE Kept (Name TEXT)"));
        ASSERT_TRUE(make.exec("INSERT INTO Kept VALUES ('first row')"));
    }
    QDir().mkpath(env.path("server"));
    // Builds dialog hooks that accept the given file, reused for both directions of the move.
    const auto choose = [](const QString& file) {
        return [file](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(file);
            return int(QDialog::Accepted);
        };
    };
    const QString away = env.path("server/QY2010.ABS");
    {
        ScopedDialogHook open("TTopMostOpenDialog", choose(away));
        ScriptedPrompter prompts;
        // Confirm, then the restart notice. endProgram is then expected once, and the new path is
        // recorded under the QY2010 key.
        prompts
            .expectContaining("Confirm", "Quillary will move its database to\r\n\r\n" + away, IDYES)
            .expect("Database Re-allocation",
                    "New Database: \r\n" + away + "\r\n\r\nIt is necessary to restart Quillary!",
                    {IDOK}, IDOK);
        run(*main, "muMainModuleReallocateDatabaseClick");
    }
    EXPECT_EQ(1, ended);
    EXPECT_EQ(away, dbloc("QY2010"));
    EXPECT_TRUE(QFile::exists(home)) << "the old file stays until the new one opens";
    main.reset();

    // The next start works in the new place, then the database goes home again, where the old
    // file is kept aside rather than used.
    main = makeMain();
    ASSERT_EQ(away, ctx().CurrentDatabaseFile);
    {
        Database db;
        db.open(away);
        QSqlQuery add(db.connection());
        ASSERT_TRUE(add.exec("INSERT INTO Kept VALUES ('added away')"));
    }
    {
        // Moving back picks the home folder, where the old file is still present.
        ScopedDialogHook open("TTopMostOpenDialog",
                              choose(QFileInfo(home).absolutePath() + "/QY2010.ABS"));
        ScriptedPrompter prompts;
        // Answering No to the existing-file question must not reuse the stale home file. The moved
        // copy, with the row added away, is expected to replace it.
        prompts
            .expectContaining("Database Re-allocation",
                              "A database is already in this folder:\r\n\r\n" + home, IDNO)
            .expectContaining("Confirm", "Quillary will move its database to", IDYES)
            .expectContaining("Database Re-allocation", "New Database: \r\n" + home, IDOK);
        run(*main, "muMainModuleReallocateDatabaseClick");
    }
    EXPECT_EQ(2, ended);
    EXPECT_EQ(home, dbloc("QY2010"));
    Database db;
    db.open(home);
    QSqlQuery rows(db.connection());
    ASSERT_TRUE(rows.exec("SELECT Name FROM Kept ORDER BY rowid"));
    QStringList names;
    while (rows.next())
        names << rows.value(0).toString();
    // Both rows prove that the away copy came back, not the old home file.
    EXPECT_EQ(QStringList({"first row", "added away"}), names);
    // The stale home file is renamed aside exactly once instead of deleted.
    EXPECT_EQ(1, QDir(QFileInfo(home).absolutePath()).entryList({"QY2010.abs.replaced-*"}).size());
}

TEST_F(OutsideProgramsTest, ReallocationRefusals)
{
    auto main = makeMain();
    const QString home = ctx().CurrentDatabaseFile;
    struct Case
    {
        const char* name;
        QString chosen;
        QString error; // empty: nothing happens
    };
    QDir().mkpath(env.path("other"));
    // Choosing the file in use, with different letter case, is treated as no change and shows
    // nothing. A file with another name is rejected as an invalid database.
    const Case cases[] = {
        {"the file in use, other letter case", QFileInfo(home).absolutePath() + "/qy2010.ABS",
         QString()},
        {"another name", env.path("other/QY2010_OLD.ABS"),
         env.path("other/QY2010_OLD.ABS") + " is an invalid 2010 database."},
    };
    for (const Case& c : cases) {
        ScopedDialogHook open("TTopMostOpenDialog", [&c](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(c.chosen);
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        if (!c.error.isEmpty())
            prompts.expect("Error", c.error, {IDOK}, IDOK);
        run(*main, "muMainModuleReallocateDatabaseClick");
        EXPECT_EQ(home, ctx().CurrentDatabaseFile) << c.name;
    }
    // A child window tagged with a form type counts as an open tax form and blocks re-allocation
    // before any dialog runs.
    auto* form = new QWidget;
    form->setProperty("Tag", ftMISC);
    main->ShowChildCentered(form);
    ScriptedPrompter prompts;
    prompts.expect("Error", "Re-allocation is not possible while there are tax forms open.", {IDOK},
                   IDOK);
    run(*main, "muMainModuleReallocateDatabaseClick");
    // No refusal path may request a restart.
    EXPECT_EQ(0, ended);
}

TEST_F(OutsideProgramsTest, ThePriorYearDatabaseIsCheckedBeforeItIsKept)
{
    auto main = makeMain();
    const QString good = env.path("prior/qy2009.abs");
    QDir().mkpath(env.path("prior"));
    {
        Database db;
        DatabaseOptions options;
        options.createIfMissing = true;
        db.open(good, options);
        QSqlQuery make(db.connection());
        ASSERT_TRUE(make.exec("CREATE TABLE Client (Id TEXT)"));
    }
    // A file of 4096 'x' bytes stands in for a prior-year file that cannot open as a database.
    const QString broken = env.path("broken/QY2009.ABS");
    QDir().mkpath(env.path("broken"));
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    struct Case
    {
        const char* name;
        QString chosen;
        QString balloon;
        QString kept;
    };
    // Order matters: the failing second case expects the first case's good path to stay stored, in
    // both the context and DBLOC.INI.
    const Case cases[] = {
        {"a database", good, "Successful Connection", good},
        {"not a database", broken, "ERROR: Connection Failed", good},
    };
    for (const Case& c : cases) {
        ScopedDialogHook open("TTopMostOpenDialog", [&c](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(c.chosen);
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        prompts
            .expect("Confirm",
                    "Quillary will use 2009 database\r\n\r\n" + c.chosen +
                        "\r\n\r\nOkay to proceed?",
                    {IDYES, IDNO}, IDYES)
            .expect("Confirm", "Do you want to verify connectivity to \r\n\r\n" + c.chosen + "?",
                    {IDYES, IDNO}, IDYES);
        run(*main, "muMainHelpLocatePriorYearClick");
        // The balloon title reports the outcome of the connectivity check that the second Yes
        // asked for.
        EXPECT_EQ(c.balloon, main->lastBalloonTitle()) << c.name;
        EXPECT_EQ(c.kept, ctx().PriorYearDatabaseFile) << c.name;
        EXPECT_EQ(c.kept, dbloc("QY2009")) << c.name;
    }
}

} // namespace

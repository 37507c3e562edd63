#include "shell/BackupRestoreDialog.h"

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "datastore/BackupArchiveFixture.h"
#include "platform/FileInUseLock.h"
#include "shell/BackupWindowSupport.h"
#include "support/FileBytes.h"
#include "support/LockChurn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class BackupRestoreDialogTest : public QyTest
{
};

QStringList ItemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Unchecks the files named on the Backup page, as the Errors page told, and backs up again,
// which then succeeds.
void UncheckAndBackUp(TqyBackup& window, const QStringList& named)
{
    QListWidget* files = window.FileListBox();
    for (int i = 0; i < files->count(); ++i)
        if (named.contains(files->item(i)->text()))
            files->item(i)->setCheckState(Qt::Unchecked);
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = QY2010FULLSAVE.BCK", IDOK)
        .expect("", "Backup successful.", {}, IDOK);
    window.BackupClick();
    EXPECT_TRUE(prompts.allAnswered());
}

// What a refresh of either page would change.
struct Shown
{
    QString archiveTitle;
    QString contents;
    QStringList archives;
    int archiveRow = -1;
    QString backupTitle;
    QStringList files;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "title " << shown.archiveTitle << ", contents " << shown.contents << ", archives "
         << shown.archives.join('|') << " at row " << shown.archiveRow << ", backup title "
         << shown.backupTitle << ", files " << shown.files.join('|');
}

Shown ShownBy(const TqyBackup& window)
{
    return {.archiveTitle = window.ArchiveTitle()->text(),
            .contents = window.Contents()->toPlainText(),
            .archives = ItemTexts(window.ArchiveList()),
            .archiveRow = window.ArchiveList()->currentRow(),
            .backupTitle = window.edBackupTitle()->text(),
            .files = ItemTexts(window.FileListBox())};
}

// Opens the file list's pop-up menu and chooses Refresh when it can be chosen, as a user would.
void ChooseRefreshInFileMenu(TqyBackup& window)
{
    QTimer::singleShot(0, &window, [&window] {
        for (QMenu* menu : window.findChildren<QMenu*>()) {
            for (QAction* action : menu->actions())
                if (action->text() == "Refresh" && action->isEnabled())
                    action->trigger();
            menu->close();
        }
    });
    emit window.FileListBox()->customContextMenuRequested(QPoint(1, 1));
}

// Opens the file list's pop-up menu and chooses the item when it can be chosen.
void ChooseInFileMenu(TqyBackup& window, const QString& item)
{
    QTimer::singleShot(0, &window, [&window, item] {
        for (QMenu* menu : window.findChildren<QMenu*>()) {
            for (QAction* action : menu->actions())
                if (action->text() == item && action->isEnabled())
                    action->trigger();
            menu->close();
        }
    });
    emit window.FileListBox()->customContextMenuRequested(QPoint(1, 1));
}

// Every way the window lists the archives or the source folder again.
struct RefreshTrigger
{
    const char* name;
    std::function<void(TqyBackup&)> fire;
};

std::vector<RefreshTrigger> RefreshTriggers()
{
    return {
        {"the Refresh button", [](TqyBackup& w) { w.sbRefresh()->click(); }},
        {"F5 in the source folder",
         [](TqyBackup& w) { QTest::keyClick(w.SourceFolder(), Qt::Key_F5); }},
        {"F5 in the archive list",
         [](TqyBackup& w) { QTest::keyClick(w.ArchiveList(), Qt::Key_F5); }},
        {"the source folder edited",
         [](TqyBackup& w) { emit w.SourceFolder()->editingFinished(); }},
        {"the Restore page made active",
         [](TqyBackup& w) {
             emit w.pages()->currentChanged(w.pages()->indexOf(w.ArchiveList()->parentWidget()));
         }},
        {"Refresh in the file list's pop-up menu", ChooseRefreshInFileMenu},
        {"the archives listed again", [](TqyBackup& w) { w.RefreshArchives(); }},
        {"the source folder listed again", [](TqyBackup& w) { w.ListSourceFolder(); }},
    };
}

// Chooses the window's one archive and types a title on the Backup page, so that a refresh of
// either page would show.
void ShowArchiveAndTitle(TqyBackup& window)
{
    window.ArchiveList()->setCurrentRow(-1);
    window.ArchiveList()->setCurrentRow(0);
    window.edBackupTitle()->setText("TYPED TITLE");
    ASSERT_FALSE(window.ArchiveTitle()->text().isEmpty());
}

// A file the user may not overwrite is no failure of the restore: the rest comes back, the end
// message counts the files restored, and the Errors page then names the file left as it was.
TEST_F(BackupRestoreDialogTest, ARestoreOverAReadOnlyFileRestoresTheRestAndNamesIt)
{
    const QString data = ctx().folders.DataFolder;
    const QStringList names = {"QY2010.abs", "Clients.dat", "Locked.dat"};
    MakeArchive(names);
    for (const QString& name : names)
        WriteFileBytes(data + "/" + name, "changed");
    const QString locked = data + "/Locked.dat";
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));

    TqyBackup window;
    OpenOnTheArchive(window);
    ASSERT_EQ(1, window.ArchiveList()->count());

    ScriptedPrompter prompts;
    prompts.expect("Restore", "Click OK to restore the selected archive.", {IDOK, IDCANCEL}, IDOK)
        .expect("Quillary Backup/Restore Utility",
                "Restore complete!\r\n\r\n2 files restored to folder\r\n" +
                    QDir::toNativeSeparators(data + "/"),
                {IDOK}, IDOK)
        .expect("Error", "There were errors during this operation!", {IDOK}, IDOK);
    window.RestoreClick();
    EXPECT_TRUE(prompts.allAnswered());

    EXPECT_EQ("archived QY2010.abs", FileBytes(data + "/QY2010.abs"));
    EXPECT_EQ("archived Clients.dat", FileBytes(data + "/Clients.dat"));
    EXPECT_EQ("changed", FileBytes(locked));
    EXPECT_EQ("Errors During Restore\n" + QDir::toNativeSeparators(locked) +
                  " not restored.  Access denied.",
              window.ErrorsMemo()->toPlainText());
    EXPECT_EQ(window.ErrorsMemo()->parentWidget(), window.pages()->currentWidget());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A run works on the archive, title and files the window shows, so nothing lists them again
// until it ends: the Refresh button is disabled and every other way to refresh does nothing.
TEST_F(BackupRestoreDialogTest, NothingIsListedAgainWhileARunGoesOn)
{
    struct Run
    {
        const char* name;
        std::function<void(TqyBackup&, ScriptedPrompter&)> go;
    };
    const Run runs[] = {
        {"restore",
         [](TqyBackup& w, ScriptedPrompter& prompts) {
             prompts.expect("Restore", "Click OK to restore the selected archive.", {}, IDOK)
                 .expectContaining(w.windowTitle(), "Restore complete!\r\n\r\n2 files", IDOK);
             w.RestoreClick();
         }},
        {"verification",
         [](TqyBackup& w, ScriptedPrompter& prompts) {
             prompts.expect("Verify", "Click OK to verify the selected archive.", {}, IDOK)
                 .expect(w.windowTitle(), "Verification complete. 2 files verified.", {}, IDOK);
             w.VerifyClick();
         }},
        {"backup",
         [](TqyBackup& w, ScriptedPrompter& prompts) {
             const auto save = NamingTheArchive("MIDRUN.BCK");
             prompts.expectContaining("Confirm", "Archive Specification = MIDRUN.BCK", IDOK)
                 .expect(w.windowTitle(), "Backup successful.", {}, IDOK);
             w.BackupClick();
         }},
    };
    const QString data = ctx().folders.DataFolder;
    WriteDataFiles({"QY2010.abs", "Clients.dat"});
    QDir().mkpath(ctx().folders.BackupFolder);
    TBackupFile archive;
    archive.BackupTitle = "BEFORE";
    ASSERT_TRUE(archive.Backup(data, {data + "/QY2010.abs", data + "/Clients.dat"},
                               ctx().folders.BackupFolder + "/QY2010FULLSAVE.BCK"));

    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        QFile::remove(ctx().folders.BackupFolder + "/MIDRUN.BCK");
        TqyBackup window;
        OpenOnTheDataFolder(window);
        window.RefreshArchives();
        ShowArchiveAndTitle(window);
        const Shown before = ShownBy(window);

        bool checked = false;
        const auto progress = window.BackupFile().OnProgress;
        window.BackupFile().OnProgress = [&](const QString& name, int percent) {
            if (!checked) {
                checked = true;
                EXPECT_FALSE(window.sbRefresh()->isEnabled());
                for (const RefreshTrigger& trigger : RefreshTriggers()) {
                    trigger.fire(window);
                    EXPECT_EQ(before, ShownBy(window)) << "after " << trigger.name;
                }
            }
            return progress(name, percent);
        };
        ScriptedPrompter prompts;
        run.go(window, prompts);
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(checked) << "the run never reported its progress";
        EXPECT_TRUE(window.sbRefresh()->isEnabled());
        EXPECT_EQ(before, ShownBy(window));
    }
}

// Once no run goes on, each way to refresh lists its page again (and so clears what it shows).
TEST_F(BackupRestoreDialogTest, EachWayToRefreshListsAgainWhenIdle)
{
    const QString data = ctx().folders.DataFolder;
    WriteDataFiles({"QY2010.abs"});
    QDir().mkpath(ctx().folders.BackupFolder);
    TBackupFile archive;
    archive.BackupTitle = "BEFORE";
    ASSERT_TRUE(archive.Backup(data, {data + "/QY2010.abs"},
                               ctx().folders.BackupFolder + "/QY2010FULLSAVE.BCK"));
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.RefreshArchives();
    for (const RefreshTrigger& trigger : RefreshTriggers()) {
        ShowArchiveAndTitle(window);
        const Shown before = ShownBy(window);
        trigger.fire(window);
        EXPECT_NE(before, ShownBy(window)) << trigger.name << " refreshed nothing";
    }
}

// The restore's own lock, journal and scratch files, wherever they lie, are never listed (another
// station's restore may have them in the folder); Select All leaves out the lock files, and a
// backup then takes only the data.
TEST_F(BackupRestoreDialogTest, SelectAllLeavesOutTheRestoresOwnFiles)
{
    struct Case
    {
        const char* name;
        bool selected;
        bool listed = true;
    };
    const Case cases[] = {
        {"QY2010.abs", true},
        {"sub/Clients.dat", true},
        {"notes.qyrestore", true}, // the prefix counts, not the word
        {"qyrestore.txt", true},   // without its leading dot, not the restore's
        {"sub/x.qyrestore-1.tmp", true},
        {".qyrestore.lck", false, false},
        {".qyrestore.journal", false, false},
        {".qyrestore-9f3a07c1.tmp", false, false},
        {".qyrestore-9f3a07c1.old", false, false},
        {".qyrestore-9f3a07c1.jnl", false, false},
        {"sub/.qyrestore-0b1e.tmp", false, false},
        {"sub/deeper/.qyrestore.journal", false, false},
        {"QY2010.lck", false},
        {"QY2010.abs.inuse", false}, // the database engine's own lock files
        {"QY2010.abs.locks", false},
        {"QY2010.abs.locks-journal", false},
        {"sub/QY2009.abs.inuse", false},
        {"QY2010.abs-journal", true}, // the database's own journal holds data
    };
    const QString data = ctx().folders.DataFolder;
    QStringList names;
    for (const Case& c : cases)
        names << c.name;
    WriteDataFiles(names);
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.ResetAll();
    window.SelectAll();

    QStringList stored;
    ASSERT_EQ(int(std::count_if(std::begin(cases), std::end(cases),
                                [](const Case& c) { return c.listed; })),
              window.FileListBox()->count());
    for (const Case& c : cases) {
        const auto found = window.FileListBox()->findItems(c.name, Qt::MatchExactly);
        ASSERT_EQ(c.listed ? 1 : 0, found.size()) << c.name;
        if (!c.listed)
            continue;
        EXPECT_EQ(c.selected ? Qt::Checked : Qt::Unchecked, found.constFirst()->checkState())
            << c.name;
        EXPECT_EQ(c.selected, bool(found.constFirst()->flags() & Qt::ItemIsEnabled)) << c.name;
        if (c.selected)
            stored << QString(c.name).replace('/', '\\');
    }

    // A folder that holds a restore's leftovers refuses a backup; once they are gone, the files
    // left checked are the archive's.
    for (const Case& c : cases)
        if (!c.selected && QString(c.name).contains(".qyrestore"))
            QFile::remove(data + "/" + c.name);
    QDir().mkpath(ctx().folders.BackupFolder);
    ScopedDialogHook save("TTopMostSaveDialog", [](QDialog&) { return int(QDialog::Accepted); });
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = QY2010PARTIALSAVE", IDOK)
        .expect(window.windowTitle(), "Backup successful.", {}, IDOK);
    window.BackupClick();
    ASSERT_TRUE(prompts.allAnswered());
    TBackupFile archive;
    QStringList fileIds;
    QString title;
    ASSERT_TRUE(archive.ReadArchiveInfo(ctx().folders.BackupFolder + "/QY2010PARTIALSAVE.BCK",
                                        &fileIds, title));
    QStringList archived;
    for (const QString& line : fileIds)
        archived << line.section('\t', 0, 0);
    archived.sort();
    stored.sort();
    EXPECT_EQ(stored, archived);
}

// The Help button of each page answers with its topic as every Help of the program does, and
// rests while a run goes on.
TEST_F(BackupRestoreDialogTest, EachPagesHelpAnswersWithItsTopicAndRestsDuringARun)
{
    MakeArchive();
    TqyBackup window;
    OpenOnTheArchive(window);
    const struct
    {
        const char* page;
        QPushButton* help;
        const char* topic;
    } cases[] = {
        {"Backup", window.findChild<QPushButton*>("bBackupHelp"), "(topic 1340)"},
        {"Restore", window.findChild<QPushButton*>("bRestoreHelp"), "(topic 1350)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(c.help) << "no Help button";
        EXPECT_EQ("&Help", c.help->text());
        ScriptedPrompter prompts;
        prompts.expectContaining("", c.topic, IDOK);
        c.help->click();
        EXPECT_TRUE(prompts.allAnswered());
    }

    int seen = 0;
    const auto progress = window.BackupFile().OnProgress;
    window.BackupFile().OnProgress = [&](const QString& name, int percent) {
        for (const auto& c : cases)
            EXPECT_FALSE(c.help->isEnabled()) << c.page;
        ++seen;
        return progress(name, percent);
    };
    ScriptedPrompter prompts;
    prompts.expect("Verify", "Click OK to verify the selected archive.", {}, IDOK)
        .expect(window.windowTitle(), "Verification complete. 2 files verified.", {}, IDOK);
    window.VerifyClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_GT(seen, 0);
    for (const auto& c : cases)
        EXPECT_TRUE(c.help->isEnabled()) << c.page;
}

// Del in the archive list deletes the chosen archive as "Delete..." does, once confirmed.
TEST_F(BackupRestoreDialogTest, DelInTheArchiveListDeletesTheChosenArchive)
{
    const QString path = MakeArchive();
    TqyBackup window;
    OpenOnTheArchive(window);
    const QString asked = "Okay to delete\r\n" + QDir::toNativeSeparators(path) + "?";
    {
        ScriptedPrompter prompts;
        prompts.expect("", asked, {}, IDNO);
        QTest::keyClick(window.ArchiveList(), Qt::Key_Delete);
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, ItemTexts(window.ArchiveList()));
    {
        ScriptedPrompter prompts;
        prompts.expect("", asked, {}, IDYES);
        QTest::keyClick(window.ArchiveList(), Qt::Key_Delete);
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QStringList(), ItemTexts(window.ArchiveList()));
    EXPECT_EQ("", window.ArchiveTitle()->text());
}

// The Restore page lists no archive of a folder reached through another user's link in a folder
// of his that leads out to a folder of the superuser's alone; his link among his own folders
// lists his archives.
TEST_F(BackupRestoreDialogTest, NoArchiveIsListedOutOfAnotherUsersFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make folders and links of other users";
    const QString path = MakeArchive();
    const auto hisOwn = [](const QString& name) {
        return ::lchown(QFile::encodeName(name).constData(), backuptest::kOtherUser,
                        backuptest::kOtherUser) == 0;
    };
    const QString rootOnly = env.path("rootonly");
    const QString share = env.path("share");
    const QString his = share + "/his";
    ASSERT_TRUE(QDir().mkpath(rootOnly) && QDir().mkpath(his + "/real"));
    ASSERT_TRUE(QFile::copy(path, rootOnly + "/ROOTS.BCK"));
    ASSERT_TRUE(QFile::copy(path, his + "/real/HIS.BCK"));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(rootOnly).constData(), 0700));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(share).constData(), 0777));
    ASSERT_TRUE(QFile::link(rootOnly, his + "/way") && QFile::link("real", his + "/mine"));
    for (const QString& name :
         {his, his + "/real", his + "/real/HIS.BCK", his + "/way", his + "/mine"})
        ASSERT_TRUE(hisOwn(name)) << name;
    TqyBackup window;
    OpenOnTheDataFolder(window);
    const struct
    {
        const char* name;
        QString folder;
        QStringList listed;
    } cases[] = {
        {"his link out to a folder of the superuser's alone", his + "/way", {}},
        {"his link among his own folders", his + "/mine", {"HIS.BCK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.SourceFolder()->clear();
        QTest::keyClicks(window.SourceFolder(), c.folder);
        QTest::keyClick(window.SourceFolder(), Qt::Key_Return);
        EXPECT_EQ(c.listed, ItemTexts(window.ArchiveList()));
    }
}

// The Restore page lists the user's own link to an archive, in a folder only he may write or in
// one everyone may write, and reads the archive it leads to: its title shows and it verifies.
// Another user's link in a folder everyone may write is not listed.
TEST_F(BackupRestoreDialogTest, TheUsersOwnLinkToAnArchiveIsListedAndRead)
{
    const QString elsewhere = env.path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::rename(MakeArchive(), elsewhere + "/KEPT.BCK"));
    const QString mine = env.path("mine");
    const QString share = env.path("share");
    const struct
    {
        const char* name;
        QString folder;
        mode_t mode;
        QString target;
        bool his; // the link is the other user's
        QStringList listed;
    } cases[] = {
        {"the user's own link by a relative path, in his folder",
         mine,
         0755,
         "../elsewhere/KEPT.BCK",
         false,
         {"LINKED.BCK"}},
        {"the user's own link in a folder everyone may write",
         share,
         0777,
         elsewhere + "/KEPT.BCK",
         false,
         {"LINKED.BCK"}},
        {"another user's link in a folder everyone may write",
         share,
         0777,
         elsewhere + "/KEPT.BCK",
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.his && ::geteuid() != 0)
            continue; // only the superuser makes a link of another user's
        QDir(c.folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(c.folder));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(c.folder).constData(), c.mode));
        const QString link = c.folder + "/LINKED.BCK";
        ASSERT_TRUE(QFile::link(c.target, link));
        if (c.his) {
            ASSERT_EQ(0, ::lchown(QFile::encodeName(link).constData(), backuptest::kOtherUser,
                                  backuptest::kOtherUser));
        }
        TqyBackup window;
        OpenOnTheDataFolder(window);
        window.SourceFolder()->clear();
        QTest::keyClicks(window.SourceFolder(), c.folder);
        QTest::keyClick(window.SourceFolder(), Qt::Key_Return);
        QListWidget* archives = window.ArchiveList();
        EXPECT_EQ(c.listed, ItemTexts(archives));
        if (archives->count() == 0)
            continue;
        QTest::mouseClick(archives->viewport(), Qt::LeftButton, {},
                          archives->visualItemRect(archives->item(0)).center());
        EXPECT_EQ("BEFORE", window.ArchiveTitle()->text());
        EXPECT_EQ("", window.ErrorsMemo()->toPlainText());
        ScriptedPrompter prompts;
        prompts.expect("Verify", "Click OK to verify the selected archive.", {}, IDOK)
            .expect(window.windowTitle(), "Verification complete. 2 files verified.", {}, IDOK);
        QTest::mouseClick(window.findChild<QPushButton*>("bVerify"), Qt::LeftButton);
        EXPECT_TRUE(prompts.allAnswered());
    }
}

// The window stands in for the main window: showing it hides its caller's window.
TEST_F(BackupRestoreDialogTest, ShowingTheWindowHidesTheMainWindow)
{
    QWidget main;
    main.show();
    TqyBackup window(&main);
    OpenOnTheDataFolder(window);
    window.show();
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

// While a backup runs, the files it takes and where it writes them stay as they were when it
// began: the destination, the file list and its pop-up menu are inert.
TEST_F(BackupRestoreDialogTest, TheFilesAndTheDestinationAreInertDuringABackup)
{
    WriteDataFiles({"QY2010.abs", "Clients.dat", "Notes.txt"});
    QDir().mkpath(ctx().folders.BackupFolder);
    TqyBackup window;
    OpenOnTheDataFolder(window);
    const auto checks = [&] {
        QList<Qt::CheckState> states;
        for (int i = 0; i < window.FileListBox()->count(); ++i)
            states << window.FileListBox()->item(i)->checkState();
        return states;
    };
    const auto before = checks();
    const QString destination = window.DestinationFolder()->text();
    bool tried = false;
    const auto progress = window.BackupFile().OnProgress;
    window.BackupFile().OnProgress = [&](const QString& name, int percent) {
        if (!tried) {
            tried = true;
            EXPECT_FALSE(window.FileListBox()->isEnabled());
            EXPECT_FALSE(window.DestinationFolder()->isEnabled());
            EXPECT_FALSE(window.findChild<QPushButton*>("bDestination")->isEnabled());
            for (const char* item : {"Reset All", "Select All"}) {
                ChooseInFileMenu(window, item);
                EXPECT_EQ(before, checks()) << "after " << item << " in the pop-up menu";
            }
            window.ResetAll();
            EXPECT_EQ(before, checks()) << "after Reset All";
        }
        return progress(name, percent);
    };
    const auto save = NamingTheArchive("INERT.BCK");
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = INERT.BCK", IDOK)
        .expect(window.windowTitle(), "Backup successful.", {}, IDOK);
    window.BackupClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(tried);
    EXPECT_TRUE(window.FileListBox()->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("bDestination")->isEnabled());
    EXPECT_EQ(destination, window.DestinationFolder()->text());
    TBackupFile archive;
    QStringList ids;
    QString title;
    ASSERT_TRUE(archive.ReadArchiveInfo(ctx().folders.BackupFolder + "/INERT.BCK", &ids, title));
    EXPECT_EQ(3, archive.FileCount);
}

// A click on a caption focuses its control, as its accelerator does, and selects the text of an
// edit as "Auto Select Text" says; "&Source:" only while the folder can be changed, not while an
// archive is being verified.
TEST_F(BackupRestoreDialogTest, AClickOnACaptionFocusesItsControl)
{
    ctx().prefs.AutoSelect = true;
    MakeArchive();
    TqyBackup window;
    OpenOnTheArchive(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* pages = window.findChild<QTabWidget*>();
    ASSERT_NE(nullptr, pages);
    const auto caption = [&](const QString& text) -> QLabel* {
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        ADD_FAILURE() << "no caption " << text.toStdString();
        return nullptr;
    };
    const auto click = [&](const QString& text) {
        if (QLabel* label = caption(text))
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, label->height() / 2));
    };
    const struct
    {
        const char* caption;
        int page;
        QWidget* control;
    } cases[] = {
        {"Backup &title:", 0, window.edBackupTitle()},
        {"&Destination:", 0, window.DestinationFolder()},
        {"&Available archives:", 1, window.ArchiveList()},
        {"&Source:", 1, window.SourceFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(c.page).center());
        ASSERT_EQ(c.page, pages->currentIndex());
        ASSERT_NE(c.control, window.focusWidget());
        click(c.caption);
        EXPECT_EQ(c.control, window.focusWidget());
        QApplication::processEvents();
        if (auto* edit = qobject_cast<QLineEdit*>(c.control)) {
            EXPECT_FALSE(edit->text().isEmpty());
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }

    // The page's refresh has left no archive chosen: the user picks it again.
    QListWidget* archives = window.ArchiveList();
    ASSERT_EQ(1, archives->count());
    QTest::mouseClick(archives->viewport(), Qt::LeftButton, {},
                      archives->visualItemRect(archives->item(0)).center());
    bool tried = false;
    const auto progress = window.BackupFile().OnProgress;
    window.BackupFile().OnProgress = [&](const QString& name, int percent) {
        if (!tried) {
            tried = true;
            EXPECT_FALSE(window.SourceFolder()->isEnabled());
            click("&Source:");
            EXPECT_NE(window.SourceFolder(), window.focusWidget()) << "during a run";
        }
        return progress(name, percent);
    };
    ScriptedPrompter prompts;
    prompts.expect("Verify", "Click OK to verify the selected archive.", {}, IDOK)
        .expect(window.windowTitle(), "Verification complete. 2 files verified.", {}, IDOK);
    window.VerifyClick();
    EXPECT_TRUE(tried);
}

// A restore refused because another restore runs in the folder is refused before the archive
// is read: its bar never moves, and the Errors page gives the start's words.
TEST_F(BackupRestoreDialogTest, ARefusedRestoreLeavesTheBarAtZero)
{
    const QString path = MakeArchive();
    const QString data = ctx().folders.DataFolder;
    WriteFileBytes(data + "/QY2010.abs", "changed");
    {
        TBackupFile cut; // a restore stopped once its journal is written, as if still running
        cut.StopAfterChange = [](int changes) { return changes == 2; };
        ASSERT_FALSE(cut.Restore(path, data));
    }
    const FileInUseLock running(data + "/.qyrestore");
    ASSERT_TRUE(running.held());
    const QString words = TBackupFile::RecoverInterruptedRestore(data);
    ASSERT_TRUE(words.contains("is running")) << words.toStdString();

    TqyBackup window;
    OpenOnTheArchive(window);
    int highest = 0;
    auto* bar = window.ArchiveList()->parentWidget()->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&](int value) { highest = std::max(highest, value); });
    ScriptedPrompter prompts;
    prompts.expect("Restore", "Click OK to restore the selected archive.", {}, IDOK)
        .expect("", "Restore failed or aborted!", {}, IDOK)
        .expect("", "There were errors during this operation!", {}, IDOK);
    window.RestoreClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(0, highest);
    EXPECT_EQ("Errors During Restore\n" + words, window.ErrorsMemo()->toPlainText());
    EXPECT_EQ("changed", FileBytes(data + "/QY2010.abs"));
}

// A backup asked while a restore runs in the data folder, or while one left it half restored,
// is refused with the words of the start and of a restore, and writes no archive.
TEST_F(BackupRestoreDialogTest, ABackupOfAFolderARestoreHoldsIsRefused)
{
    // Another process takes and drops many locks all along, as on a busy station.
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
    const OnOneProcessor apart(OnOneProcessor::Which::last);
    const QString path = MakeArchive();
    const QByteArray earlier = FileBytes(path);
    const QString data = ctx().folders.DataFolder;
    WriteFileBytes(data + "/QY2010.abs", "changed since the backup");
    const auto stopAfter = [&](const std::function<bool(int)>& here) {
        TBackupFile cut;
        cut.StopAfterChange = here;
        ASSERT_FALSE(cut.Restore(path, data));
    };
    const QString lock = data + "/.qyrestore.lck";
    std::optional<FileInUseLock> running;
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> tidy;
    } cases[] = {
        {"a restore that runs",
         [&] {
             stopAfter([](int changes) { return changes == 2; }); // its plan written
             running.emplace(data + "/.qyrestore");
             ASSERT_TRUE(running->held());
         },
         [&] { running.reset(); }},
        {"half restored, and not to be put back now",
         [&] {
             stopAfter(
                 [&](int) { return FileBytes(data + "/QY2010.abs") == "archived QY2010.abs"; });
             ASSERT_TRUE(QFile::link(ctx().folders.BackupFolder + "/elsewhere", lock));
         },
         [&] { QFile::remove(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QString words = TBackupFile::RecoverInterruptedRestore(data);
        ASSERT_FALSE(words.isEmpty());
        TqyBackup window;
        OpenOnTheDataFolder(window);
        window.SelectAll();
        // Refused at the click: the archive is never named nor confirmed.
        const auto save = NamingTheArchive("QY2010FULLSAVE.BCK");
        ScriptedPrompter prompts;
        prompts.expect("", "Backup failed or aborted!", {}, IDOK)
            .expect("", "There were errors during this operation!", {}, IDOK);
        window.BackupClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(0, save.calls());
        EXPECT_EQ("Errors During Backup\n" + words, window.ErrorsMemo()->toPlainText());
        EXPECT_EQ(earlier, FileBytes(path));
        EXPECT_FALSE(ctx().BackupDoneThisRun);
        c.tidy();
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data));
        EXPECT_EQ("changed since the backup", FileBytes(data + "/QY2010.abs"));
    }
}

// An archive whose file list names a file it lacks: the check fails and names it, the restore
// puts back what the archive holds and names it on the Errors page.
TEST_F(BackupRestoreDialogTest, AFileTheArchiveListsButLacksIsNamedOnTheErrorsPage)
{
    using namespace backuptest;
    const QString data = ctx().folders.DataFolder;
    QDir().mkpath(data);
    QDir().mkpath(ctx().folders.BackupFolder);
    WriteFileBytes(ctx().folders.BackupFolder + "/QY2010FULLSAVE.BCK",
                   archiveOf({"QY2010.abs"}, 2,
                             compressedBlock({"QY2010.abs\t1=19\r\nClients.dat\t1=20\r\n"})));
    const QString lacking = ": the archive's file list names this file, but the archive does not "
                            "hold it";
    TqyBackup window;
    OpenOnTheArchive(window);
    {
        ScriptedPrompter prompts;
        prompts.expect("Verify", "Click OK to verify the selected archive.", {}, IDOK)
            .expect("", "Verification failed or aborted!", {}, IDOK)
            .expect("", "There were errors during this operation!", {}, IDOK);
        window.VerifyClick();
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_EQ("Errors During Verify\nClients.dat" + lacking, window.ErrorsMemo()->toPlainText());
    {
        ScriptedPrompter prompts;
        prompts.expect("Restore", "Click OK to restore the selected archive.", {}, IDOK)
            .expectContaining(window.windowTitle(), "Restore complete!\r\n\r\n1 file restored",
                              IDOK)
            .expect("", "There were errors during this operation!", {}, IDOK);
        window.RestoreClick();
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_EQ("Errors During Restore\n" + QDir::toNativeSeparators(data + "/Clients.dat") + lacking,
              window.ErrorsMemo()->toPlainText());
    EXPECT_EQ("restored QY2010.abs", FileBytes(data + "/QY2010.abs"));
}

// A named pipe that another user put in the data folder is listed and checked like any file:
// the backup names it with what it is, never waits on it, and leaves the earlier archive; the
// user unchecks it and backs up the rest.
TEST_F(BackupRestoreDialogTest, ANamedPipeInTheDataFolderIsNamedAndNeverWaitedOn)
{
    const QString path = MakeArchive();
    const QByteArray earlier = FileBytes(path);
    const QString data = ctx().folders.DataFolder;
    const QString pipe = data + "/Shared.pipe";
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(pipe).constData(), 0666));
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.SelectAll();
    ASSERT_TRUE(ItemTexts(window.FileListBox()).contains("Shared.pipe"));
    const auto save = NamingTheArchive("QY2010FULLSAVE.BCK");
    {
        // Would the backup wait on the pipe, it is let go, and the wait is seen.
        backuptest::PipeReaders readers(pipe);
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "Archive Specification = QY2010FULLSAVE.BCK", IDOK)
            .expect("", "Backup failed or aborted!", {}, IDOK)
            .expect("", "There were errors during this operation!", {}, IDOK);
        window.BackupClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_FALSE(readers.opened()) << "the backup opened the pipe";
    }
    EXPECT_EQ("Errors During Backup\nCannot back up file: " + QDir::toNativeSeparators(pipe) +
                  ": it is a named pipe, not a regular file",
              window.ErrorsMemo()->toPlainText());
    EXPECT_EQ(earlier, FileBytes(path));
    EXPECT_FALSE(ctx().BackupDoneThisRun);

    UncheckAndBackUp(window, {"Shared.pipe"});
    EXPECT_TRUE(ctx().BackupDoneThisRun);
    EXPECT_TRUE(TBackupFile().Verify(path));
}

// The files an archive holds, each as "name=bytes".
QStringList HeldIn(const QString& archive)
{
    TBackupFile reader;
    QStringList ids;
    QString title;
    EXPECT_TRUE(reader.ReadArchiveInfo(archive, &ids, title)) << reader.ErrorText.toStdString();
    QStringList held;
    for (const QString& line : ids)
        held << line.section('\t', 0, 0) + "=" + line.section('=', -1);
    held.sort();
    return held;
}

// What the backup cannot take under its own name is listed on the Backup page as itself: names
// beginning with a byte-order mark, which the text decoding drops (a file, the twin of a file's
// name, another user's folder in the shared folder), and links (to a file in the folder, to a
// folder outside it, leading nowhere). The backup names each on the Errors page and fails, the
// earlier archive kept; once they are unchecked it backs up the rest, each file under its own
// name.
TEST_F(BackupRestoreDialogTest, WhatTheBackupCannotTakeUnderItsOwnNameFailsItUntilUnchecked)
{
    const QString data = ctx().folders.DataFolder;
    const QString path = MakeArchive();
    backuptest::openToOtherUsers(env.path("."), path);
    ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), 0777));
    const QString outside = env.path("outside");
    WriteFileBytes(outside + "/Sub/Secret.txt", "not of the data folder");
    const QString bom(QChar::ByteOrderMark);
    const struct
    {
        const char* name;
        // Makes what the backup cannot take: empty when done, "skip: why" when it cannot be.
        std::function<QString()> arrange;
        QStringList named; // as listed
        QString cause;
        QStringList held; // once they are unchecked
    } cases[] = {
        {"names beginning with a byte-order mark",
         [&] {
             WriteFileBytes(data + "/" + bom + "bom.txt", "a file of its own");
             WriteFileBytes(data + "/Notes.txt", "the notes");
             WriteFileBytes(data + "/" + bom + "Notes.txt", "the twin's notes");
             return backuptest::makeFolderOfTheClerk(data + "/" + bom + "Payroll");
         },
         {bom + "Notes.txt", bom + "Payroll", bom + "bom.txt"},
         "its name begins with a byte-order mark (the bytes EF BB BF), which is lost when the "
         "name is read as text, so an archive cannot keep the name",
         {"Clients.dat=20", "Notes.txt=9", "QY2010.abs=19"}},
        {"links",
         [&] {
             return QFile::link("QY2010.abs", data + "/Alias.abs") &&
                            QFile::link(outside + "/Sub", data + "/Elsewhere") &&
                            QFile::link(outside + "/nothing", data + "/Dangling")
                        ? QString()
                        : QStringLiteral("cannot make the links");
         },
         {"Alias.abs", "Dangling", "Elsewhere"},
         "it is a link",
         {"Clients.dat=20", "QY2010.abs=19"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tidy = qScopeGuard([&] {
            for (const QString& name : c.named + QStringList{"Notes.txt"})
                backuptest::removeByBytes(data + "/" + name);
        });
        const QString arranged = c.arrange();
        if (arranged.startsWith("skip:"))
            GTEST_SKIP() << arranged.toStdString();
        ASSERT_EQ("", arranged);
        const QByteArray earlier = FileBytes(path);
        TqyBackup window;
        OpenOnTheDataFolder(window);
        window.SelectAll();
        const QStringList listed = ItemTexts(window.FileListBox());
        for (const QString& name : c.named)
            EXPECT_TRUE(listed.contains(name)) << listed.join('|').toStdString();
        const auto save = NamingTheArchive("QY2010FULLSAVE.BCK");
        {
            ScriptedPrompter prompts;
            prompts.expectContaining("Confirm", "Archive Specification = QY2010FULLSAVE.BCK", IDOK)
                .expect("", "Backup failed or aborted!", {}, IDOK)
                .expect("", "There were errors during this operation!", {}, IDOK);
            window.BackupClick();
            EXPECT_TRUE(prompts.allAnswered());
        }
        QStringList said = window.ErrorsMemo()->toPlainText().split('\n');
        said.sort();
        QStringList expected{"Errors During Backup"};
        for (const QString& name : c.named)
            expected << "Cannot back up file: " + QDir::toNativeSeparators(data + "/" + name) +
                            ": " + c.cause;
        expected.sort();
        EXPECT_EQ(expected, said);
        EXPECT_EQ(earlier, FileBytes(path));
        EXPECT_FALSE(ctx().BackupDoneThisRun);

        UncheckAndBackUp(window, c.named);
        EXPECT_TRUE(ctx().BackupDoneThisRun);
        EXPECT_EQ(c.held, HeldIn(path));
        EXPECT_TRUE(TBackupFile().Verify(path));
    }
}

// On the Restore page an archive, and the user's own link to one, whose names begin with a
// byte-order mark are listed as themselves beside the archive their text names, and each is
// read as the file it is, or the file its link leads to by the target's own bytes; one whose
// name is not UTF-8 is not listed, so that nothing acts on the file its text names.
TEST_F(BackupRestoreDialogTest, AnArchiveNameTheTextDecodingWouldChangeIsReadAsItself)
{
    const QString folder = ctx().folders.BackupFolder;
    const QString bom(QChar::ByteOrderMark);
    const QString path = MakeArchive();
    ASSERT_TRUE(QFile::rename(path, folder + "/" + bom + "A.BCK"));
    TBackupFile decoy;
    decoy.BackupTitle = "DECOY";
    ASSERT_TRUE(decoy.Backup(ctx().folders.DataFolder, {ctx().folders.DataFolder + "/QY2010.abs"},
                             folder + "/A.BCK"));
    ASSERT_TRUE(QFile::link(bom + "A.BCK", folder + "/L.BCK"));
    ASSERT_TRUE(QFile::link("A.BCK", folder + "/" + bom + "M.BCK"));
    // An archive whose name is not UTF-8 is not listed: its listed text would name the file
    // planted at the bytes of that text, which is listed as itself.
    const QByteArray notText = backuptest::encoded(folder + "/").append("\xff.BCK");
    const QString planted = bom + QChar(QChar::ReplacementCharacter) + ".BCK";
    ASSERT_TRUE(QFile::copy(folder + "/A.BCK", folder + "/Z.BCK"));
    const QByteArray copy = backuptest::encoded(folder + "/Z.BCK");
    ASSERT_EQ(0, ::rename(copy.constData(), notText.constData()));
    TBackupFile decoyAtItsText;
    decoyAtItsText.BackupTitle = "PLANTED";
    ASSERT_TRUE(decoyAtItsText.Backup(ctx().folders.DataFolder,
                                      {ctx().folders.DataFolder + "/QY2010.abs"},
                                      folder + "/" + planted));
    const auto tidy = qScopeGuard([&] {
        for (const QString& name : {bom + "A.BCK", bom + "M.BCK", planted})
            backuptest::removeByBytes(folder + "/" + name);
        ::unlink(notText.constData());
    });
    const struct
    {
        QString listed;
        QString title;
    } cases[] = {
        {"A.BCK", "DECOY"},       {"L.BCK", "BEFORE"},  {bom + "A.BCK", "BEFORE"},
        {bom + "M.BCK", "DECOY"}, {planted, "PLANTED"},
    };
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.RefreshArchives();
    QStringList listed;
    for (const auto& c : cases)
        listed << c.listed;
    ASSERT_EQ(listed, ItemTexts(window.ArchiveList()));
    for (int row = 0; row < window.ArchiveList()->count(); ++row) {
        SCOPED_TRACE(cases[row].listed.toStdString());
        window.ArchiveList()->setCurrentRow(row);
        EXPECT_EQ(cases[row].title, window.ArchiveTitle()->text());
    }
}

// The bytes selected are those the listing saw, every file by its own bytes and no link
// followed: a name that is not UTF-8 counts its own file, not the larger one planted at the
// bytes of its text.
TEST_F(BackupRestoreDialogTest, TheBytesSelectedAreThoseOfTheFilesListed)
{
    const QString data = ctx().folders.DataFolder;
    const QString planted =
        data + "/" + QChar(QChar::ByteOrderMark) + QChar(QChar::ReplacementCharacter) + ".txt";
    const QByteArray notText = backuptest::encoded(data + "/").append("\xff.txt");
    WriteFileBytes(planted, QByteArray(1 << 20, 'p'));
    const int fd = ::open(notText.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << "the file system takes no name that is not UTF-8 text";
    ASSERT_EQ(4096, ::write(fd, QByteArray(4096, 'n').constData(), 4096));
    ::close(fd);
    ASSERT_TRUE(QFile::link(planted, data + "/Big.lnk"));
    const auto tidy = qScopeGuard([&] {
        backuptest::removeByBytes(planted);
        ::unlink(notText.constData());
    });
    qint64 bytes = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(backuptest::encoded(data).toStdString()))
        if (entry.is_regular_file() && !entry.is_symlink())
            bytes += qint64(entry.file_size());
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.SelectAll();
    EXPECT_EQ(QString::number(bytes / 1024) + " kb", window.SelectedBytes()->text());
}

} // namespace

// A backup holds the restore out of its folder for its whole run: a restore asked while the
// backup writes its archive is refused with words that name a check, not a restore, and
// changes nothing under the backup.
TEST_F(BackupRestoreDialogTest, ABackupRunHoldsARestoreOut)
{
    const QString path = MakeArchive();
    const QString data = ctx().folders.DataFolder;
    WriteFileBytes(data + "/QY2010.abs", "changed since the backup");
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.SelectAll();
    QString refusal;
    bool restored = true;
    const auto progress = window.BackupFile().OnProgress;
    window.BackupFile().OnProgress = [&](const QString& name, int percent) {
        if (refusal.isEmpty()) {
            TBackupFile restore;
            restored = restore.Restore(path, data);
            refusal = restore.ErrorText;
        }
        return progress(name, percent);
    };
    const auto save = NamingTheArchive("DURING.BCK");
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = DURING.BCK", IDOK)
        .expect(window.windowTitle(), "Backup successful.", {}, IDOK);
    window.BackupClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(restored);
    EXPECT_EQ("The archive cannot be restored into " + QDir::toNativeSeparators(data) +
                  " while another station is starting Quillary on the folder or backing it "
                  "up.\r\nTry again when it is done",
              refusal);
    EXPECT_EQ("changed since the backup", FileBytes(data + "/QY2010.abs"));
    EXPECT_EQ(QStringList(), QDir(data).entryList({".qyrestore*"}, QDir::Hidden | QDir::Files))
        << "the backup's check is let go with its lock file";
}

namespace {

// F1 on each control of the window opens that control's own topic, through the help every
// window of the program answers with.
TEST_F(BackupRestoreDialogTest, F1OnEachControlOpensItsTopic)
{
    MakeArchive();
    TqyBackup window;
    OpenOnTheArchive(window);
    window.show();
    QWidget* backupPage = window.FileListBox()->parentWidget();
    QWidget* restorePage = window.ArchiveList()->parentWidget();
    const struct
    {
        const char* control;
        QWidget* page;
        int topic;
    } cases[] = {
        {"edBackupTitle", backupPage, 514},     {"edSourcePath", backupPage, 515},
        {"DestinationFolder", backupPage, 517}, {"bDestination", backupPage, 517},
        {"bBackup", backupPage, 518},           {"SourceFolder", restorePage, 519},
        {"ArchiveList", restorePage, 520},      {"bVerify", restorePage, 522},
        {"bRestore", restorePage, 523},         {"bBackupHelp", backupPage, 1340},
        {"bRestoreHelp", restorePage, 1350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = window.findChild<QWidget*>(c.control);
        ASSERT_NE(nullptr, control);
        window.pages()->setCurrentWidget(c.page);
        control->setEnabled(true);
        control->setFocus();
        ScriptedPrompter prompts;
        prompts.expectContaining("What's this?", QStringLiteral("(topic %1)").arg(c.topic), IDOK);
        QTest::keyClick(control, Qt::Key_F1);
        EXPECT_TRUE(prompts.allAnswered());
    }
    window.hide();
}

// A restore that begins while the archive is being named is found again before anything is
// written: the backup is refused with the start's words and writes no archive.
TEST_F(BackupRestoreDialogTest, ARestoreBegunWhileTheArchiveIsNamedRefusesTheBackup)
{
    const QString path = MakeArchive();
    const QByteArray earlier = FileBytes(path);
    const QString data = ctx().folders.DataFolder;
    WriteFileBytes(data + "/QY2010.abs", "changed since the backup");
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.SelectAll();
    std::optional<FileInUseLock> running;
    ScopedDialogHook save("TTopMostSaveDialog", [&](QDialog& dialog) {
        TBackupFile cut; // stopped once its plan is written, as if still running
        cut.StopAfterChange = [](int changes) { return changes == 2; };
        EXPECT_FALSE(cut.Restore(path, data));
        running.emplace(data + "/.qyrestore");
        EXPECT_TRUE(running->held());
        static_cast<QFileDialog&>(dialog).selectFile("QY2010FULLSAVE.BCK");
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = QY2010FULLSAVE.BCK", IDOK)
        .expect("", "Backup failed or aborted!", {}, IDOK)
        .expect("", "There were errors during this operation!", {}, IDOK);
    window.BackupClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(window.ErrorsMemo()->toPlainText().contains("is running"))
        << window.ErrorsMemo()->toPlainText().toStdString();
    EXPECT_EQ(earlier, FileBytes(path));
    running.reset();
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data));
}

// A file listed in the window and removed before the click is left out: the backup succeeds,
// and the Errors page says which file was gone.
TEST_F(BackupRestoreDialogTest, AFileGoneBeforeTheClickIsNotedAndTheBackupSucceeds)
{
    WriteDataFiles({"QY2010.abs", "Clients.dat", "Notes.txt"});
    QDir().mkpath(ctx().folders.BackupFolder);
    TqyBackup window;
    OpenOnTheDataFolder(window);
    const QString gone = ctx().folders.DataFolder + "/Notes.txt";
    ASSERT_TRUE(QFile::remove(gone));
    const auto save = NamingTheArchive("GONE.BCK");
    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "Archive Specification = GONE.BCK", IDOK)
        .expect(window.windowTitle(), "Backup successful.", {}, IDOK)
        .expect("", "There were errors during this operation!", {}, IDOK);
    window.BackupClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(ctx().BackupDoneThisRun);
    EXPECT_EQ("Errors During Backup\n" + QDir::toNativeSeparators(gone) +
                  " not backed up.  The file no longer exists.",
              window.ErrorsMemo()->toPlainText());
    TBackupFile archive;
    QStringList ids;
    QString title;
    ASSERT_TRUE(archive.ReadArchiveInfo(ctx().folders.BackupFolder + "/GONE.BCK", &ids, title));
    EXPECT_EQ(2, archive.FileCount);
    EXPECT_EQ(2, ids.size());
}

} // namespace

namespace {

// Notes where the bar stood as each box came up.
class BarAtEachBox : public ScriptedPrompter
{
public:
    explicit BarAtEachBox(const QProgressBar* bar) : m_bar(bar) {}
    int show(const Prompt& prompt) override
    {
        bars << m_bar->value();
        return ScriptedPrompter::show(prompt);
    }
    QList<int> bars;

private:
    const QProgressBar* m_bar;
};

// A restore refused at any of its checks writes nothing, and its bar stands at 0 beside the
// failure box; other stations logged in are found before the archive is read, and named.
TEST_F(BackupRestoreDialogTest, ARestoreRefusedAtAnyCheckLeavesTheBarAtZero)
{
    const QString path = MakeArchive();
    const QString data = ctx().folders.DataFolder;
    const QString outside = ctx().folders.BackupFolder + "/outside.txt";
    std::unique_ptr<FileInUseLock> checking;
    const struct
    {
        const char* name;
        // The stations logged in at each asking: the window's at the click first.
        std::vector<StationsLoggedIn> stations;
        std::function<void()> arrange;
        const char* said;
        bool archiveRead;
    } cases[] = {
        {"a station logged in since the click",
         {StationsLoggedIn(0),
          [] {
              StationsLoggedIn two(2);
              two.users = {"ALICE", "BOB"};
              return two;
          }()},
         {},
         "while other users are using Quillary (logged in: ALICE, BOB)",
         false},
        {"a start checking the folder",
         {},
         [&] {
             EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data, nullptr, {}, &checking));
             ASSERT_TRUE(checking && checking->held());
         },
         "while another station is starting Quillary",
         true},
        {"a target that is a link",
         {},
         [&] {
             WriteFileBytes(outside, "outside");
             QFile::remove(data + "/Clients.dat");
             ASSERT_TRUE(QFile::link(outside, data + "/Clients.dat"));
         },
         "the file there is a link",
         true},
        {"a station logged in before the first rename",
         {StationsLoggedIn(0), StationsLoggedIn(0), StationsLoggedIn(0),
          [] {
              StationsLoggedIn one(1);
              one.users = {"CAROL"};
              return one;
          }()},
         {},
         "(logged in: CAROL)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(data + "/QY2010.abs", "changed");
        if (c.arrange)
            c.arrange();
        TqyBackup window;
        OpenOnTheArchive(window);
        std::size_t asked = 0;
        window.loggedStations = [&] {
            return asked < c.stations.size() ? c.stations[asked++] : StationsLoggedIn(0);
        };
        auto* bar = window.ArchiveList()->parentWidget()->findChild<QProgressBar*>();
        ASSERT_TRUE(bar);
        int highest = 0;
        QObject::connect(bar, &QProgressBar::valueChanged,
                         [&](int value) { highest = std::max(highest, value); });
        BarAtEachBox prompts(bar);
        prompts.expect("Restore", "Click OK to restore the selected archive.", {}, IDOK)
            .expect("", "Restore failed or aborted!", {}, IDOK)
            .expect("", "There were errors during this operation!", {}, IDOK);
        window.RestoreClick();
        EXPECT_TRUE(prompts.allAnswered());
        ASSERT_EQ(3, prompts.bars.size());
        EXPECT_LE(prompts.bars[1], 0) << "the bar beside the failure box";
        EXPECT_EQ(c.archiveRead, highest > 0);
        EXPECT_TRUE(window.ErrorsMemo()->toPlainText().contains(c.said))
            << window.ErrorsMemo()->toPlainText().toStdString();
        EXPECT_EQ("changed", FileBytes(data + "/QY2010.abs"));
        checking.reset();
        if (QFileInfo(data + "/Clients.dat").isSymLink()) {
            QFile::remove(data + "/Clients.dat");
            EXPECT_EQ("outside", FileBytes(outside));
        }
    }
}

} // namespace

namespace {

// An archive is deleted from its folder only when that folder is reached through no link
// another user may have planted: the archive behind such a link, planted once the archives were
// listed, stays.
TEST_F(BackupRestoreDialogTest, AnArchiveBehindALinkAnotherUserPlantedIsNotDeleted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of another user are planted by the superuser only";
    const QString path = MakeArchive();
    const QString shared = ctx().folders.DataFolder + "/../shared";
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(shared).constData(), 01777));
    const QString link = QDir::cleanPath(shared + "/archives");
    ASSERT_TRUE(QFile::link(ctx().folders.BackupFolder, link));
    TqyBackup window;
    OpenOnTheDataFolder(window);
    window.SourceFolder()->setText(link);
    window.RefreshArchives();
    ASSERT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, ItemTexts(window.ArchiveList()));
    ASSERT_EQ(0, ::lchown(QFile::encodeName(link).constData(), backuptest::kOtherUser, gid_t(-1)));
    window.ArchiveList()->setCurrentRow(0);
    const QString shown = QDir::toNativeSeparators(link + "/QY2010FULLSAVE.BCK");
    ScriptedPrompter prompts;
    prompts.expect("", "Okay to delete\r\n" + shown + "?", {}, IDYES)
        .expectContaining("", "Unable to delete " + shown, IDOK);
    QTest::keyClick(window.ArchiveList(), Qt::Key_Delete);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace

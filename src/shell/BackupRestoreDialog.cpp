/*
 * A two-page backup and restore window, with an Errors tab that appears only after a run reported
 * errors. The Backup page lists every file below the source folder with a check box and its size,
 * counts the selection and writes the chosen files into one archive in the destination folder. The
 * Restore page lists the archives of a source folder, shows the title and contents of the current
 * one, and verifies it or restores it into the source folder. m_mode is the shared state: startRun
 * sets it and locks the controls, the archive's callbacks feed progress and errors into the window
 * while it runs, and endRun unlocks everything and shows any errors. SetSourceFile must come
 * first, since m_sourcePath is the base of every listed name.
 */
#include "BackupRestoreDialog.h"

#include "Hints.h"
#include "common/CaptionClick.h"
#include "common/DialogRunner.h"
#include "common/HelpTopic.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/FindFile.h"
#include "datastore/HeldFolders.h"
#include "datastore/RestoreTransaction.h"
#include "platform/FileInUseLock.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Whole kilobytes, rounded down: 1023 bytes shows "0 kb" and 2560 shows "2 kb".
QString kb(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" kb");
}

// The button belongs to its parent, and an "&" in the text marks its keyboard mnemonic.
QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TqyBackup::TqyBackup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qyBackup"));
    setWindowTitle(QStringLiteral("Quillary Backup/Restore Utility"));
    resize(560, 440);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);

    // --- Backup page ---
    m_backupPage = new QWidget(m_pages);
    auto* backup = new QGridLayout(m_backupPage);
    m_files = new QListWidget(m_backupPage);
    m_files->setObjectName(QStringLiteral("FileListBox"));
    // The list shows the files sorted by name. Nothing depends on row order, because every pass
    // reads each item's own text and size.
    m_files->setSortingEnabled(true);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    // A check box toggled by the user recounts the selection. Code that changes many items at once
    // blocks this signal and calls CountFiles once at the end.
    connect(m_files, &QListWidget::itemChanged, this, guarded([this] { CountFiles(); }));
    connect(m_files, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        // The run takes the files checked when it began: none is checked or listed anew.
        for (QAction* action :
             {menu.addAction(QStringLiteral("Select All"), this, guarded([this] { SelectAll(); })),
              menu.addAction(QStringLiteral("Reset All"), this, guarded([this] { ResetAll(); })),
              menu.addAction(QStringLiteral("Refresh"), this,
                             guarded([this] { ListSourceFolder(); }))})
            action->setEnabled(m_mode == Mode::Idle);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Cancel"));
        menu.exec(m_files->viewport()->mapToGlobal(at));
    });
    m_title = new QLineEdit(m_backupPage);
    m_title->setObjectName(QStringLiteral("edBackupTitle"));
    SetHint(m_title, QStringLiteral("Identifies this backup|"));
    // textEdited fires only for the user's own typing, so the upper-cased setText does not call
    // this again. The cursor is saved and put back because setText moves it to the end.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        runCommand([&] {
            const int at = m_title->cursorPosition();
            m_title->setText(text.toUpper());
            m_title->setCursorPosition(at);
            CountFiles();
        });
    });
    m_sourceEdit = new QLineEdit(m_backupPage);
    m_sourceEdit->setObjectName(QStringLiteral("edSourcePath"));
    // Shows m_sourcePath, which only SetSourceFile sets.
    m_sourceEdit->setReadOnly(true);
    m_excluded = new QLabel(m_backupPage);
    SetHint(m_excluded, QStringLiteral("Total files excluded from this backup|"));
    m_selected = new QLabel(m_backupPage);
    SetHint(m_selected, QStringLiteral("Total files selected for backup|"));
    m_bytes = new QLabel(m_backupPage);
    SetHint(m_bytes, QStringLiteral("Total uncompressed bytes selected for backup|"));
    m_destination = new QLineEdit(m_backupPage);
    m_destination->setObjectName(QStringLiteral("DestinationFolder"));
    // The picker opens at the current destination. Only the first folder chosen is taken, and a
    // cancelled pick leaves the text as it was.
    m_browse = button(m_backupPage, "bDestination", "...");
    connect(m_browse, &QPushButton::clicked, this, guarded([this] {
                TTopMost<QFileDialog> pick(this);
                pick.setFileMode(QFileDialog::Directory);
                pick.setOption(QFileDialog::ShowDirsOnly);
                pick.setDirectory(m_destination->text());
                if (runDialog(pick) == QDialog::Accepted && !pick.selectedFiles().isEmpty())
                    m_destination->setText(pick.selectedFiles().constFirst());
            }));
    m_backupBar = new QProgressBar(m_backupPage);
    m_backup = button(m_backupPage, "bBackup", "&Backup");
    SetHint(m_backup, QStringLiteral("Backup selected files to destination drive|"));
    m_backupClose = button(m_backupPage, "bBackupClose", "Close");
    m_backupHelp = button(m_backupPage, "bBackupHelp", "&Help");
    ConnectHelpButton(m_backupHelp, 1340);
    connect(m_backup, &QPushButton::clicked, this,
            [this] { runCommand([this] { BackupClick(); }); });
    connect(m_backupClose, &QPushButton::clicked, this, guarded([this] { reject(); }));
    auto* counts = new QHBoxLayout;
    for (QLabel* pane : {m_excluded, m_selected, m_bytes}) {
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        counts->addWidget(pane);
    }
    auto* titleLabel = new QLabel(QStringLiteral("Backup &title:"), m_backupPage);
    FocusOnCaptionClick(titleLabel, m_title);
    auto* destinationLabel = new QLabel(QStringLiteral("&Destination:"), m_backupPage);
    FocusOnCaptionClick(destinationLabel, m_destination);
    backup->addWidget(m_files, 0, 0, 6, 1);
    backup->addWidget(titleLabel, 0, 1);
    backup->addWidget(m_title, 1, 1, 1, 2);
    backup->addWidget(new QLabel(QStringLiteral("Source path:"), m_backupPage), 2, 1);
    backup->addWidget(m_sourceEdit, 3, 1, 1, 2);
    backup->addLayout(counts, 4, 1, 1, 2);
    backup->addWidget(destinationLabel, 5, 1);
    backup->addWidget(m_destination, 6, 1);
    backup->addWidget(m_browse, 6, 2);
    backup->addWidget(m_backupBar, 7, 0, 1, 3);
    auto* backupButtons = new QHBoxLayout;
    backupButtons->addStretch();
    backupButtons->addWidget(m_backupClose);
    backupButtons->addWidget(m_backup);
    backupButtons->addWidget(m_backupHelp);
    backup->addLayout(backupButtons, 8, 0, 1, 3);
    m_pages->addTab(m_backupPage, QStringLiteral("Backup"));

    // --- Restore page ---
    m_restorePage = new QWidget(m_pages);
    auto* restore = new QGridLayout(m_restorePage);
    m_source = new QLineEdit(m_restorePage);
    m_source->setObjectName(QStringLiteral("SourceFolder"));
    SetHint(m_source, QStringLiteral("Folder containing the archive to be restored|"));
    m_refresh = button(m_restorePage, "sbRefresh", "&Refresh");
    SetHint(m_refresh, QStringLiteral("Refresh available archives|"));
    connect(m_refresh, &QPushButton::clicked, this, guarded([this] { RefreshArchives(); }));
    connect(m_source, &QLineEdit::editingFinished, this, guarded([this] { RefreshArchives(); }));
    // The folder field and the archive list pass their key presses to eventFilter, which handles
    // F5 and Delete.
    m_source->installEventFilter(this);
    m_archives = new QListWidget(m_restorePage);
    m_archives->setObjectName(QStringLiteral("ArchiveList"));
    m_archives->installEventFilter(this);
    m_archives->setContextMenuPolicy(Qt::CustomContextMenu);
    // Picking another archive reads its header again. RefreshArchives blocks this signal while it
    // rebuilds the list and calls ArchiveChosen itself.
    connect(m_archives, &QListWidget::currentRowChanged, this,
            [this] { runCommand([this] { ArchiveChosen(); }); });
    connect(m_archives, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* remove = menu.addAction(QStringLiteral("Delete..."), this,
                                         [this] { runCommand([this] { DeleteArchive(); }); });
        // Delete is offered only while an archive is current. Default Folder takes the stored
        // backup folder when it is set and otherwise the program's backup folder, then points both
        // fields there and relists.
        remove->setEnabled(!selectedArchive().isEmpty());
        menu.addAction(QStringLiteral("Default Folder"), this, guarded([this] {
                           const QString folder = ctx().prefs.BackupDirectory.isEmpty()
                                                      ? ctx().folders.BackupFolder
                                                      : ctx().prefs.BackupDirectory;
                           m_destination->setText(folder);
                           m_source->setText(folder);
                           RefreshArchives();
                       }));
        menu.exec(m_archives->viewport()->mapToGlobal(at));
    });
    m_archiveTitle = new QLabel(m_restorePage);
    m_archiveTitle->setObjectName(QStringLiteral("ArchiveTitle"));
    SetHint(m_archiveTitle, QStringLiteral("Archive title|"));
    // The same starting values that ArchiveChosen restores whenever no archive can be read.
    m_fileCount = new QLabel(QStringLiteral("0"), m_restorePage);
    m_size = new QLabel(QStringLiteral("0 kb"), m_restorePage);
    m_contents = new QPlainTextEdit(m_restorePage);
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setReadOnly(true);
    SetHint(m_contents, QStringLiteral("Contents of selected archive|"));
    m_restoreBar = new QProgressBar(m_restorePage);
    m_verify = button(m_restorePage, "bVerify", "&Verify");
    m_restore = button(m_restorePage, "bRestore", "&Restore");
    m_restoreClose = button(m_restorePage, "bRestoreClose", "Close");
    m_restoreHelp = button(m_restorePage, "bRestoreHelp", "&Help");
    ConnectHelpButton(m_restoreHelp, 1350);
    connect(m_verify, &QPushButton::clicked, this,
            [this] { runCommand([this] { VerifyClick(); }); });
    connect(m_restore, &QPushButton::clicked, this,
            [this] { runCommand([this] { RestoreClick(); }); });
    connect(m_restoreClose, &QPushButton::clicked, this, guarded([this] { reject(); }));
    auto* sourceLabel = new QLabel(QStringLiteral("&Source:"), m_restorePage);
    FocusOnCaptionClick(sourceLabel, m_source);
    auto* archivesLabel = new QLabel(QStringLiteral("&Available archives:"), m_restorePage);
    FocusOnCaptionClick(archivesLabel, m_archives);
    restore->addWidget(sourceLabel, 0, 0);
    restore->addWidget(m_source, 0, 1);
    restore->addWidget(m_refresh, 0, 2);
    restore->addWidget(archivesLabel, 1, 0);
    restore->addWidget(m_archives, 2, 0, 4, 1);
    restore->addWidget(m_archiveTitle, 2, 1, 1, 2);
    auto* panes = new QHBoxLayout;
    for (QLabel* pane : {m_fileCount, m_size}) {
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        panes->addWidget(pane);
    }
    restore->addLayout(panes, 3, 1, 1, 2);
    restore->addWidget(m_contents, 4, 1, 2, 2);
    restore->addWidget(m_restoreBar, 6, 0, 1, 3);
    auto* restoreButtons = new QHBoxLayout;
    restoreButtons->addStretch();
    restoreButtons->addWidget(m_restoreClose);
    restoreButtons->addWidget(m_verify);
    restoreButtons->addWidget(m_restore);
    restoreButtons->addWidget(m_restoreHelp);
    restore->addLayout(restoreButtons, 7, 0, 1, 3);
    m_pages->addTab(m_restorePage, QStringLiteral("Restore"));

    // --- Errors page, shown only when an operation reported errors ---
    m_errorsPage = new QWidget(m_pages);
    m_errorsPage->hide(); // a tab only once there is an error to show
    auto* errors = new QVBoxLayout(m_errorsPage);
    // Filled by addError during a run and by ArchiveChosen when an archive cannot be read.
    m_errors = new QPlainTextEdit(m_errorsPage);
    m_errors->setObjectName(QStringLiteral("ErrorsMemo"));
    m_errors->setReadOnly(true);
    m_errors->setFont(QFont(QStringLiteral("Liberation Mono")));
    errors->addWidget(m_errors);
    // Each visit to the Restore tab relists the archives, so archives written by a backup just
    // made appear there.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        runCommand([this, index] {
            if (m_pages->widget(index) == m_restorePage)
                RefreshArchives();
        });
    });

    // F1 on a control opens its own topic.
    for (const auto& [control, topic] :
         std::initializer_list<std::pair<QWidget*, int>>{{m_title, 514},
                                                         {m_sourceEdit, 515},
                                                         {m_destination, 517},
                                                         {m_browse, 517},
                                                         {m_backup, 518},
                                                         {m_source, 519},
                                                         {m_archives, 520},
                                                         {m_verify, 522},
                                                         {m_restore, 523}})
        SetHelpContext(control, topic);
    InstallHelpKey(this);

    // Progress drives the progress bar of the running page. Errors, lines not restored and lines
    // left out all go to the Errors memo, and addError ignores them while no run is active.
    m_archive.OnProgress = [this](const QString&, int percent) { return onProgress(percent); };
    m_archive.OnError = [this](int, const QString& text) { addError(text); };
    m_archive.OnNotRestored = [this](const QString& line) { addError(line); };
    m_archive.OnLeftOut = [this](const QString& line) { addError(line); };

    // A stored folder that is empty or no longer exists falls back to the program's backup folder.
    const QString folder =
        ctx().prefs.BackupDirectory.isEmpty() || !QFileInfo(ctx().prefs.BackupDirectory).isDir()
            ? ctx().folders.BackupFolder
            : ctx().prefs.BackupDirectory;
    m_destination->setText(folder);
    m_source->setText(folder);
    // ArchiveChosen enables these once an archive with a title or contents has been read.
    m_verify->setEnabled(false);
    m_restore->setEnabled(false);
}

void TqyBackup::SetSourceFile(const QString& path)
{
    // Only the folder of the given file is kept, and the trailing "/" lets names be appended
    // directly. For example, "/data/co/main.db" gives "/data/co/", and "sub/a.db" then becomes
    // "/data/co/sub/a.db".
    m_sourcePath = QFileInfo(path).absolutePath() + QLatin1Char('/');
    m_sourceEdit->setText(QDir::toNativeSeparators(m_sourcePath));
    ListSourceFolder();
}

void TqyBackup::HideRestorePage()
{
    m_pages->removeTab(m_pages->indexOf(m_restorePage));
}

void TqyBackup::ListSourceFolder()
{
    // The list stays as it is during a run, because BackupClick has already taken the checked
    // names.
    if (m_mode != Mode::Idle)
        return;
    ScopedCursor hourglass;
    // Without the blocker, each item added would recount the whole list.
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    TFindFile find;
    find.SetDirectory(m_sourcePath);
    find.Recurse = true;
    find.Execute();
    // Names below the folder are shown with their subfolder, so each can be found again. A
    // restore's own files, which another station's restore may have in the folder now, are
    // never data.
    // Each keeps the size the listing saw: counting never looks at a name again, which may
    // then hold another file, or (not UTF-8) name another one.
    for (qsizetype i = 0; i < find.Files.size(); ++i) {
        // For example, with source "/data/co/" the file "/data/co/sub/a.db" shows as "sub/a.db".
        // It is skipped if "sub" or "a.db" is one of the restore's own names.
        const QString shown = QDir(m_sourcePath).relativeFilePath(find.Files[i]);
        const QStringList parts = shown.split(QLatin1Char('/'));
        if (std::any_of(parts.cbegin(), parts.cend(), RestoreTransaction::IsOwnName))
            continue;
        auto* item = new QListWidgetItem(shown, m_files);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
        // Sizes runs parallel to Files, so index i gives this file's size. CountFiles adds these
        // up.
        item->setData(Qt::UserRole, find.Sizes[i]);
    }
    // Cleared so that CountFiles can fill in the default title when every file is checked.
    m_title->clear();
    CountFiles();
}

// Anything not checked counts as excluded, disabled lock files included. For example, files of
// 2048, 512 and 1000 bytes with the last one unchecked give 1 excluded, 2 selected and "2 kb". The
// default title fills only a blank title, and only when nothing is excluded. Backup needs a
// destination, a non-blank title, at least one file and no run in progress.
void TqyBackup::CountFiles()
{
    int excluded = 0, selected = 0;
    qint64 bytes = 0;
    for (int i = 0; i < m_files->count(); ++i) {
        QListWidgetItem* item = m_files->item(i);
        if (item->checkState() != Qt::Checked) {
            ++excluded;
            continue;
        }
        ++selected;
        bytes += item->data(Qt::UserRole).toLongLong();
    }
    m_excluded->setText(QString::number(excluded));
    m_selected->setText(QString::number(selected));
    m_bytes->setText(kb(bytes));
    if (excluded == 0 && m_title->text().trimmed().isEmpty())
        m_title->setText(DefaultTitle(QDate::currentDate()));
    m_backup->setEnabled(!m_destination->text().isEmpty() && !m_title->text().trimmed().isEmpty() &&
                         selected > 0 && m_mode == Mode::Idle);
}

// Gives "(MM/dd/yy)  - " followed by m_yearTag and " FULLSAVE". The date pattern ends in a space
// and the separator begins with one, so two spaces appear before the dash.
QString TqyBackup::DefaultTitle(const QDate& today) const
{
    return today.toString(QStringLiteral("(MM/dd/yy) ")) + QStringLiteral(" - ") + m_yearTag +
           QStringLiteral(" FULLSAVE");
}

// A single unchecked file makes it "QY" + tag + "PARTIALSAVE", with no date. Otherwise it is "QY"
// + tag + "FULLSAVE_" + MMddyy, which an empty list also gives.
QString TqyBackup::ProposedArchiveName(const QDate& today) const
{
    for (int i = 0; i < m_files->count(); ++i)
        if (m_files->item(i)->checkState() != Qt::Checked)
            return QStringLiteral("QY") + m_yearTag + QStringLiteral("PARTIALSAVE");
    return QStringLiteral("QY") + m_yearTag + QStringLiteral("FULLSAVE") +
           today.toString(QStringLiteral("_MMddyy"));
}

// Checks every file except lock-like ones, which it unchecks and disables. The four markers are
// searched anywhere in the shown text, subfolder parts included. The own-name test looks only at
// the last part.
void TqyBackup::SelectAll()
{
    if (m_mode != Mode::Idle)
        return;
    const QSignalBlocker quiet(m_files);
    for (int i = 0; i < m_files->count(); ++i) {
        QListWidgetItem* item = m_files->item(i);
        // The database engine's lock files (".inuse" and ".locks", with its journals) and a
        // restore's lock, journal and scratch files, in whatever folder, are never data.
        const bool lock = item->text().contains(QLatin1String(".lck")) ||
                          item->text().contains(QLatin1String(".net")) ||
                          item->text().contains(QLatin1String(".inuse")) ||
                          item->text().contains(QLatin1String(".locks")) ||
                          RestoreTransaction::IsOwnName(QFileInfo(item->text()).fileName());
        item->setCheckState(lock ? Qt::Unchecked : Qt::Checked);
        // A disabled item cannot be toggled by the user, and BackupClick leaves it out even if it
        // is checked. ResetAll does not enable these items again.
        item->setFlags(lock ? item->flags() & ~Qt::ItemIsEnabled
                            : item->flags() | Qt::ItemIsEnabled);
    }
    CountFiles();
}

// Clears every check box, which leaves nothing selected. Backup is then disabled, and no default
// title is set because files are excluded.
void TqyBackup::ResetAll()
{
    if (m_mode != Mode::Idle)
        return;
    const QSignalBlocker quiet(m_files);
    for (int i = 0; i < m_files->count(); ++i)
        m_files->item(i)->setCheckState(Qt::Unchecked);
    CountFiles();
}

// A backup moves the backup bar, while restore and verify move the restore bar. processEvents
// repaints the bar and lets a click on Cancel reach reject in the middle of the run. The value
// returned is always true.
bool TqyBackup::onProgress(int percent)
{
    QProgressBar* bar = m_mode == Mode::BackingUp ? m_backupBar : m_restoreBar;
    bar->setValue(percent);
    QCoreApplication::processEvents();
    return true;
}

// startRun empties the memo, so the first error of each run writes the heading for that run's mode
// before its own line.
void TqyBackup::addError(const QString& text)
{
    if (m_mode == Mode::Idle)
        return;
    if (m_errors->toPlainText().isEmpty())
        m_errors->appendPlainText(m_mode == Mode::BackingUp ? QStringLiteral("Errors During Backup")
                                  : m_mode == Mode::Restoring
                                      ? QStringLiteral("Errors During Restore")
                                      : QStringLiteral("Errors During Verify"));
    m_errors->appendPlainText(text);
}

// Does nothing when no error was recorded. Otherwise it adds the tab once, sounds the error, tells
// the user and switches to the errors.
void TqyBackup::showErrorsPage()
{
    if (m_errors->toPlainText().isEmpty())
        return;
    if (m_pages->indexOf(m_errorsPage) < 0)
        m_pages->addTab(m_errorsPage, QStringLiteral("Errors"));
    Sound::play(Sound::Kind::Error);
    ShowErrorDialog(QStringLiteral("There were errors during this operation!"));
    m_pages->setCurrentWidget(m_errorsPage);
}

// The mode is set first so that relisting, select all, reset all and addError see a run in
// progress. The tab bar is disabled so the page cannot change. The Close buttons stay enabled and
// become Cancel, which reject turns into a confirmed cancel.
void TqyBackup::startRun(Mode mode)
{
    m_mode = mode;
    m_errors->clear();
    const int errorsAt = m_pages->indexOf(m_errorsPage);
    if (errorsAt >= 0)
        m_pages->removeTab(errorsAt);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_title, m_backup, m_destination, m_browse, m_files, m_backupHelp, m_verify, m_restore,
             m_restoreHelp, m_source, m_refresh, m_archives})
        control->setEnabled(false);
    m_pages->tabBar()->setEnabled(false);
    m_backupClose->setText(QStringLiteral("Cancel"));
    m_restoreClose->setText(QStringLiteral("Cancel"));
}

// Backup, Verify and Restore are left out of the list. CountFiles sets Backup, and Verify and
// Restore follow whether an archive title is shown. The errors are shown last, after the controls
// are usable again.
void TqyBackup::endRun()
{
    m_mode = Mode::Idle;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_title, m_destination, m_browse, m_files, m_backupHelp,
                                         m_restoreHelp, m_source, m_refresh, m_archives})
        control->setEnabled(true);
    m_pages->tabBar()->setEnabled(true);
    m_backupClose->setText(QStringLiteral("Close"));
    m_restoreClose->setText(QStringLiteral("Close"));
    m_backupBar->setValue(0);
    m_restoreBar->setValue(0);
    const bool archive = !m_archiveTitle->text().isEmpty();
    m_verify->setEnabled(archive);
    m_restore->setEnabled(archive);
    CountFiles();
    showErrorsPage();
}

// Full paths of the checked, enabled files are collected before any dialog opens. CountFiles runs
// before the empty check so the Backup button reflects the list either way.
void TqyBackup::BackupClick()
{
    QStringList list;
    for (int i = 0; i < m_files->count(); ++i) {
        QListWidgetItem* item = m_files->item(i);
        if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled))
            list << m_sourcePath + item->text();
    }
    CountFiles();
    if (list.isEmpty())
        return;
    // A folder that a restore runs in, or left half restored, holds old files and new ones: it
    // is refused at once, before the archive is named, as the start and a restore refuse it.
    if (const QString refusal = TBackupFile::RecoverInterruptedRestore(m_sourcePath);
        !refusal.isEmpty()) {
        // The refusal is reported as a failed backup, through the same run and end path as a real
        // one, so it lands on the Errors tab.
        startRun(Mode::BackingUp);
        addError(refusal);
        endBackup(false);
        return;
    }
    TTopMostSaveDialog save(this);
    save.setWindowTitle(QStringLiteral("Enter a name for this archive below..."));
    save.setNameFilters({QStringLiteral("Backup Archives (*.BCK)")});
    save.setDefaultSuffix(QStringLiteral("BCK"));
    save.setDirectory(m_destination->text());
    save.selectFile(ProposedArchiveName(QDate::currentDate()));
    if (!save.execute() || save.selectedFiles().isEmpty())
        return;
    // Only the name is taken: the archive goes into the destination folder.
    QString name = QFileInfo(save.selectedFiles().constFirst()).fileName();
    // For example, "MYSAVE" becomes "MYSAVE.BCK", while "MYSAVE.old" is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".BCK");
    const QString folder = m_destination->text();
    // The backup goes ahead only if the user answers OK.
    if (MessageBoxTopmost(
            QStringLiteral("This backup will be saved in\r\n\r\nArchive Specification = ") + name +
                QStringLiteral("\r\n\r\nin folder\r\n\r\n") + QDir::toNativeSeparators(folder),
            QStringLiteral("Confirm"), 2, 0, 4) != IDOK)
        return;
    // The destination is stored as the preferred backup folder before the run starts, whether or
    // not the backup then succeeds.
    ctx().prefs.BackupDirectory = folder;
    startRun(Mode::BackingUp);
    bool ok = false;
    {
        ScopedCursor busy(Qt::BusyCursor);
        // Upper-cased again, because the default title is set in code and may not have passed
        // through the typing handler.
        m_archive.BackupTitle = m_title->text().toUpper();
        m_archive.SaveFileID = true;
        // Checked again, since a restore may have begun while the dialogs were open; the check
        // is held until the archive is whole, so that no restore starts under the backup.
        std::unique_ptr<FileInUseLock> checking;
        const QString refusal =
            TBackupFile::RecoverInterruptedRestore(m_sourcePath, nullptr, {}, &checking);
        if (!refusal.isEmpty())
            addError(refusal);
        else
            ok = m_archive.Backup(m_sourcePath, list, QDir(folder).filePath(name));
    }
    endBackup(ok);
}

// The program-wide flag takes the outcome, so a failed backup sets it back to false.
void TqyBackup::endBackup(bool ok)
{
    Sound::play(Sound::Kind::Default);
    ctx().BackupDoneThisRun = ok;
    if (ok)
        MessageBoxTopmost(QStringLiteral("Backup successful."), windowTitle(), 1, 0, 2);
    else
        ShowErrorDialog(QStringLiteral("Backup failed or aborted!"));
    endRun();
}

// Requires that no run is active, that an archive is current and that the user confirms. unlinkat
// with flags 0 removes only a file, and does so relative to the folder handle. The handle is
// closed whatever the outcome. The list is refreshed before any error is shown, so it already
// reflects what remains.
void TqyBackup::DeleteArchive()
{
    const QString path = selectedArchive();
    if (m_mode != Mode::Idle || path.isEmpty() ||
        !ConfirmDelete(QDir::toNativeSeparators(path), true))
        return;
    // Removed from its folder as reached when the archives are read: never through a link
    // another user may have put on the way since.
    const QFileInfo archive(path);
    const HeldFolders::Reached folder = HeldFolders::ReachTrusted(archive.absolutePath());
    const bool removed =
        folder.fd >= 0 &&
        ::unlinkat(folder.fd, QFile::encodeName(archive.fileName()).constData(), 0) == 0;
    if (folder.fd >= 0)
        ::close(folder.fd);
    RefreshArchives();
    if (!removed)
        ShowError(QStringLiteral("Unable to delete ") + QDir::toNativeSeparators(path));
}

// The source folder text joined with the current item's name, or an empty string when no item is
// current.
QString TqyBackup::selectedArchive() const
{
    QListWidgetItem* item = m_archives->currentItem();
    return item ? QDir(m_source->text()).filePath(item->text()) : QString();
}

// The listed path is returned unchanged when the folder cannot be reached or the name is not the
// user's own link. A link gives the path it leads to instead.
QString TqyBackup::archiveToRead() const
{
    const QString listed = selectedArchive();
    if (listed.isEmpty())
        return listed;
    // Looked at again each time: the name may hold another file than when it was listed.
    const HeldFolders::Reached folder = HeldFolders::ReachTrusted(m_source->text());
    if (folder.fd < 0)
        return listed;
    const QString target =
        HeldFolders::OwnLinkTarget(folder.fd, m_source->text(), m_archives->currentItem()->text());
    ::close(folder.fd);
    return target.isEmpty() ? listed : target;
}

// Does nothing during a run. The blocker stops each cleared or added row from reading an archive.
// ArchiveChosen at the end updates the panes for whatever row is current afterwards.
void TqyBackup::RefreshArchives()
{
    if (m_mode != Mode::Idle)
        return;
    const QSignalBlocker quiet(m_archives);
    m_archives->clear();
    // The folder is read as a run reaches it: never through a link another user may have
    // planted, nor out of his folder into a third user's.
    TFindFile find;
    find.SetDirectory(m_source->text());
    find.Filter = QStringLiteral("*.bck");
    find.Attributes = TFindFile::ffReadOnly | TFindFile::ffArchive;
    // An archive is read, restored and deleted by the name listed: one whose listed text names
    // another file (bytes that are not UTF-8) is not listed.
    find.ExactNamesOnly = true;
    find.Execute();
    QStringList found;
    for (const QString& file : find.Files)
        found << QFileInfo(file).fileName();
    // A link of the user's own to an archive is listed too, and read as the file it leads to.
    const HeldFolders::Reached folder = HeldFolders::ReachTrusted(m_source->text());
    if (folder.fd >= 0) {
        // A folder that cannot be read gives no extra names. Hidden names, names not matching
        // *.bck and names with no exact text are skipped. A link is listed only when its target
        // opens as a file.
        for (const QByteArray& name :
             HeldFolders::NamesIn(folder.fd).value_or(QList<QByteArray>())) {
            // As the listing shows it, so that a name the text decoding would change still
            // names this link; one that no text names again is not followed.
            const HeldFolders::NameText read = HeldFolders::TextOfName(name);
            const QString shown = read.listed();
            if (name.startsWith('.') || !QDir::match(find.Filter, shown) || !read.namesIt)
                continue;
            const QString target = HeldFolders::OwnLinkTarget(folder.fd, m_source->text(), shown);
            if (target.isEmpty())
                continue;
            const HeldFolders::File archive = HeldFolders::ReadFileAt(target);
            if (archive.fd >= 0) {
                ::close(archive.fd);
                found << shown;
            }
        }
        ::close(folder.fd);
        // Sorted only here, once links are merged in. Otherwise the names keep the finder's order.
        std::sort(found.begin(), found.end());
    }
    m_archives->addItems(found);
    SetHint(m_archives, found.isEmpty() ? QString()
                                        : QStringLiteral("Archives found in folder~") +
                                              m_source->text() + QLatin1Char('|'));
    ArchiveChosen();
}

// The panes are cleared first, so an archive that cannot be read leaves them at their starting
// values.
void TqyBackup::ArchiveChosen()
{
    m_archiveTitle->clear();
    m_contents->clear();
    m_fileCount->setText(QStringLiteral("0"));
    m_size->setText(QStringLiteral("0 kb"));
    const QString path = archiveToRead();
    QString title;
    QStringList list;
    if (!path.isEmpty()) {
        ScopedCursor hourglass;
        TBackupFile reader;
        // Why an archive cannot be shown goes to the Errors memo, without its heading.
        reader.OnError = [this](int, const QString& text) { m_errors->appendPlainText(text); };
        reader.ReadArchiveInfo(path, &list, title);
        if (!title.isEmpty() || !list.isEmpty()) {
            // When only the file list could be read, a single space still makes the title
            // non-empty, which enables Verify and Restore below.
            m_archiveTitle->setText(title.isEmpty() ? QStringLiteral(" ") : title);
            m_fileCount->setText(QString::number(reader.FileCount));
            m_size->setText(kb(reader.TotalSize));
            QStringList lines;
            // Each line becomes the text before the first tab, then the text after the last "=".
            // For example, "A.DB\tSize=2048" becomes "A.DB, 2048 bytes".
            for (const QString& line : list)
                lines << line.section(QLatin1Char('\t'), 0, 0) + QStringLiteral(", ") +
                             line.section(QLatin1Char('='), -1) + QStringLiteral(" bytes");
            m_contents->setPlainText(lines.isEmpty() ? QStringLiteral("Contents unavailable")
                                                     : lines.join(QLatin1Char('\n')));
        }
    }
    const bool archive = !m_archiveTitle->text().isEmpty();
    m_verify->setEnabled(archive);
    m_restore->setEnabled(archive);
}

void TqyBackup::RestoreClick()
{
    const QString path = archiveToRead();
    if (path.isEmpty())
        return;
    Sound::play(Sound::Kind::Default);
    if (MessageBoxTopmost(QStringLiteral("Click OK to restore the selected archive."),
                          QStringLiteral("Restore"), 2, 0, 4) != IDOK)
        return;
    // The files of the data are replaced only while nobody uses them.
    const StationsLoggedIn stations = loggedStations ? loggedStations() : StationsLoggedIn();
    if (stations.count != 0)
        ShowError(TBackupFile::StationsRefusal(stations));
    // And again while the restore runs, once it holds the folder and before its first rename.
    m_archive.LoggedStations = loggedStations;
    startRun(Mode::Restoring);
    bool ok = false;
    {
        ScopedCursor busy(Qt::BusyCursor);
        // Restores into the folder the Backup page lists, not into the folder the archive was read
        // from.
        ok = m_archive.Restore(path, m_sourcePath);
    }
    Sound::play(Sound::Kind::Default);
    if (ok) {
        const int n = m_archive.FilesDone;
        // For example, 1 gives "1 file" and 3 gives "3 files".
        MessageBoxTopmost(QStringLiteral("Restore complete!\r\n\r\n") + QString::number(n) +
                              (n == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
                              QStringLiteral(" restored to folder\r\n") +
                              QDir::toNativeSeparators(m_sourcePath),
                          windowTitle(), 1, 0, 2);
    } else {
        ShowErrorDialog(QStringLiteral("Restore failed or aborted!"));
    }
    endRun();
}

void TqyBackup::VerifyClick()
{
    const QString path = archiveToRead();
    if (path.isEmpty())
        return;
    Sound::play(Sound::Kind::Default);
    if (MessageBoxTopmost(QStringLiteral("Click OK to verify the selected archive."),
                          QStringLiteral("Verify"), 2, 0, 4) != IDOK)
        return;
    startRun(Mode::Verifying);
    bool ok = false;
    {
        ScopedCursor busy(Qt::BusyCursor);
        // The path may be a link's target, as archiveToRead resolves it.
        ok = m_archive.Verify(path);
    }
    Sound::play(Sound::Kind::Default);
    if (ok)
        MessageBoxTopmost(QStringLiteral("Verification complete. ") +
                              QString::number(m_archive.FileCount) +
                              QStringLiteral(" files verified."),
                          windowTitle(), 1, 0, 2);
    else
        ShowErrorDialog(QStringLiteral("Verification failed or aborted!"));
    endRun();
}

// F5 refreshes the archives from the source folder or the archive list, and keeps the focus
// there (on the folder when no archive is left to choose).
bool TqyBackup::eventFilter(QObject* watched, QEvent* event)
{
    // The keypad bit is masked out, so the keypad Delete counts as well. Any other modifier lets
    // the key pass on. The event is consumed so the list does not handle it too.
    if (watched == m_archives && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        runCommand([this] { DeleteArchive(); });
        return true;
    }
    if ((watched == m_source || watched == m_archives) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        runCommand([this, watched] {
            RefreshArchives();
            // Decided after the refresh: focus returns to the list only if the key came from the
            // list and the list still has archives.
            if (watched == m_archives && m_archives->count() > 0)
                m_archives->setFocus();
            else
                m_source->setFocus();
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TqyBackup::showEvent(QShowEvent* event)
{
    // The window stands in for the main window while it is open; its caller shows that again.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        main->hide();
    QDialog::showEvent(event);
}

// Escape and both Cancel buttons end up here. During a run the user is asked first; answering yes
// cancels the archive operation and closes the window, while answering no lets the run go on. When
// idle, the window closes at once.
void TqyBackup::reject()
{
    if (m_mode != Mode::Idle) {
        const QString what = m_mode == Mode::BackingUp   ? QStringLiteral("backup")
                             : m_mode == Mode::Restoring ? QStringLiteral("restore")
                                                         : QStringLiteral("verification");
        if (ConfirmQuestion(QStringLiteral("Cancel this ") + what + QStringLiteral(" and exit"))) {
            m_archive.Cancel();
            QDialog::reject();
        }
        return;
    }
    QDialog::reject();
}

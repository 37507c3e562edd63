#pragma once

#include "datastore/BackupArchive.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The backup and restore window of the data folder: the Backup page archives the checked files
// of the folder, the Restore page lists the archives of a folder with their titles and contents,
// verifies one or restores it into the data folder. The year databases are closed while it is
// open; a restore runs only while no station is logged in to them.
class TqyBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TqyBackup(QWidget* parent = nullptr);

    void SetYearTag(const QString& tag) { m_yearTag = tag; }
    // The data folder is the file's folder; its files are listed, every one checked.
    void SetSourceFile(const QString& path);
    // The backup reminder at exit shows the Backup page alone.
    void HideRestorePage();
    // The stations logged in to the data now; a restore refuses to run unless it is 0.
    std::function<StationsLoggedIn()> loggedStations;

    QTabWidget* pages() const { return m_pages; }
    QListWidget* FileListBox() const { return m_files; }
    QLineEdit* edBackupTitle() const { return m_title; }
    QLineEdit* DestinationFolder() const { return m_destination; }
    QLineEdit* SourceFolder() const { return m_source; }
    QListWidget* ArchiveList() const { return m_archives; }
    QPlainTextEdit* ErrorsMemo() const { return m_errors; }
    QLabel* ArchiveTitle() const { return m_archiveTitle; }
    QLabel* SelectedBytes() const { return m_bytes; }
    QPlainTextEdit* Contents() const { return m_contents; }
    QPushButton* sbRefresh() const { return m_refresh; }
    // For tests: the archive component, whose events the window handles during a run.
    TBackupFile& BackupFile() { return m_archive; }

    // Lists the source folder again, every file checked; inert while a backup, restore or
    // verification runs, so the run's title and files stay as shown.
    void ListSourceFolder();
    void CountFiles();
    // Checks every file but the lock files and the restore's own files, which it disables.
    void SelectAll();
    void ResetAll();
    void BackupClick();
    // Reads the archives of the source folder again and clears the display; inert during a run.
    void RefreshArchives();
    void ArchiveChosen();
    // Deletes the chosen archive once the user confirms (Del in the archive list, "Delete...").
    void DeleteArchive();
    void RestoreClick();
    void VerifyClick();
    // The proposed archive name and the default title on the day given.
    QString ProposedArchiveName(const QDate& today) const;
    QString DefaultTitle(const QDate& today) const;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Idle, BackingUp, Restoring, Verifying };
    void startRun(Mode mode);
    void endRun();
    // The end of a backup, successful or not: its box, then the window as it was.
    void endBackup(bool ok);
    void addError(const QString& text);
    void showErrorsPage();
    // The chosen archive as listed, and the file read for it (for the user's own link, the file
    // the link leads to).
    QString selectedArchive() const;
    QString archiveToRead() const;
    bool onProgress(int percent);

    TBackupFile m_archive;
    Mode m_mode = Mode::Idle;
    QString m_yearTag;
    QString m_sourcePath;
    QTabWidget* m_pages = nullptr;
    QWidget* m_backupPage = nullptr;
    QWidget* m_restorePage = nullptr;
    QWidget* m_errorsPage = nullptr;
    QListWidget* m_files = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_sourceEdit = nullptr;
    QLabel* m_excluded = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_bytes = nullptr;
    QLineEdit* m_destination = nullptr;
    QProgressBar* m_backupBar = nullptr;
    QPushButton* m_backup = nullptr;
    QPushButton* m_backupClose = nullptr;
    QPushButton* m_backupHelp = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_source = nullptr;
    QPushButton* m_refresh = nullptr;
    QListWidget* m_archives = nullptr;
    QLabel* m_archiveTitle = nullptr;
    QLabel* m_fileCount = nullptr;
    QLabel* m_size = nullptr;
    QPlainTextEdit* m_contents = nullptr;
    QProgressBar* m_restoreBar = nullptr;
    QPushButton* m_verify = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_restoreClose = nullptr;
    QPushButton* m_restoreHelp = nullptr;
    QPlainTextEdit* m_errors = nullptr;
};

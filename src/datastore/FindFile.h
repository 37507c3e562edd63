#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

// Lists the entries of a folder, and with Recurse those of its subfolders breadth first, as full
// paths: the folder's own entries, then each subfolder's in turn. The folders are walked as a
// run walks them (no link below the folder, none another user may have planted on its way, nor
// one of his that leads out of his folders or to a third owner's): a subfolder that cannot be
// reached or read, or that was replaced between its parent's listing and its turn, is listed
// itself, so whoever takes the list can say why its files are not there; so is an entry that
// cannot be looked at (only one gone since its folder was read is left out). A link is listed
// as an entry of its own, never followed. A name whose bytes do not come back from its text is
// listed behind a byte-order mark, so that it is never taken for another name (see
// HeldFolders::ListedName).
class TFindFile
{
public:
    enum TAttrOption : unsigned {
        ffReadOnly = 1,
        ffHidden = 2,
        ffSystem = 4,
        ffVolumeID = 8,
        ffDirectory = 16,
        ffArchive = 32,
    };

    // Setting it appends the separator when it is missing.
    void SetDirectory(const QString& folder);
    QString Directory() const { return m_directory; }
    QString Filter = QStringLiteral("*");
    // Folders themselves are listed only with ffDirectory; hidden files only with ffHidden;
    // what is neither a folder nor a regular file (a link, a pipe, a socket, a device) only
    // with ffSystem.
    unsigned Attributes = ffReadOnly | ffHidden | ffSystem | ffArchive;
    bool Recurse = false;
    // Lists only names whose listed text gives back their bytes: one that is not UTF-8 is left
    // out, since its text names another file.
    bool ExactNamesOnly = false;
    QStringList Files;
    // The bytes of each entry of Files as the listing saw it: a regular file's size, else 0 (no
    // link's target is looked at).
    QList<qint64> Sizes;

    std::function<void()> BeforeExecute;
    std::function<void()> AfterExecute;
    // Each folder before it is searched; setting abort ends the whole search silently.
    std::function<void(const QString& path, bool& abort)> OnNewPath;
    // For tests: called once a folder's names are read, before each look at one of them, with
    // the folder's path.
    std::function<void(const QString& folder)> BeforeLook;

    // Runs the search; false when OnNewPath aborted it (the entries found so far stay).
    bool Execute();

    qint64 TotalSize() const { return m_totalSize; }
    int FolderCount() const { return m_folders; }
    int FileCount() const { return m_files; }

private:
    struct Pending; // a subfolder found, searched in its turn
    bool searchFolder(const Pending& folder, QList<Pending>& work);
    void list(const QString& path, bool isFolder, qint64 size, bool regular = false);

    QString m_directory;
    qint64 m_totalSize = 0;
    int m_folders = 0;
    int m_files = 0;
};

#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

// Lists the entries of a folder, and with Recurse those of its subfolders breadth first, as full
// paths: the folder's own entries, then each subfolder's in turn.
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
    // Folders themselves are listed only with ffDirectory; hidden files only with ffHidden.
    unsigned Attributes = ffReadOnly | ffHidden | ffSystem | ffArchive;
    bool Recurse = false;
    QStringList Files;

    std::function<void()> BeforeExecute;
    std::function<void()> AfterExecute;
    // Each folder before it is searched; setting abort ends the whole search silently.
    std::function<void(const QString& path, bool& abort)> OnNewPath;

    // Runs the search; false when OnNewPath aborted it (the entries found so far stay).
    bool Execute();

    qint64 TotalSize() const { return m_totalSize; }
    int FolderCount() const { return m_folders; }
    int FileCount() const { return m_files; }

private:
    bool searchFolder(const QString& folder);
    void listNamesNotText(const QString& folder, const QString& mask, QDir::Filters filters);

    QString m_directory;
    qint64 m_totalSize = 0;
    int m_folders = 0;
    int m_files = 0;
};

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The writing of a backup archive (.BCK) of files below a folder. Every file is checked before
// anything is written, and read through the folder held open, never through a link nor from a
// pipe; the archive is written beside its name into a file without a name, and takes that name
// only when it is whole and still the file written, in place of whatever stood there, a link
// included, which is never written through. The entries are written where they stay, and the
// header and the file list before them are made last, so that they name exactly the files the
// archive holds. A name, title or file list its readers would refuse, and a file that changed
// while it was read, fail the run instead. A killed run leaves nothing that the next backup of
// that archive does not remove, or put back in the case of the earlier archive.
// How hard each chunk is compressed: zlib's levels 1, 0, its default and 9.
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };

class BackupWriter
{
public:
    QString title;
    TCompressionLevel level = TCompressionLevel::clFastest;
    bool saveFileId = true;

    // The percentage of the run; false cancels it.
    std::function<bool(const QString& name, int percent)> progress;
    // Whether the run goes on: the user may cancel it while it lets the window's events run.
    std::function<bool()> going;
    // An error of the archive, by its code (1 a file, 4 the archive, 6 compression), with what
    // it concerns.
    std::function<void(int code, const QString& detail)> failed;
    // A file that the archive cannot take, with the cause: nothing is written.
    std::function<void(const QString& path, const QString& cause)> refused;
    // A checked file that no longer exists when its turn comes, left out with the line that
    // says so; the backup of the rest goes on.
    std::function<void(const QString& line)> leftOut;
    // For tests: called just before the archive, whole under its scratch name beside its own,
    // is renamed to its name, with the scratch file's path.
    std::function<void(const QString& scratch)> beforeRename;
    // For tests: called once the scratch file is checked to be the archive written, just before
    // its rename, with its path.
    std::function<void(const QString& scratch)> scratchChecked;
    // For tests: false renames the archive as on a file system that cannot exchange two names.
    bool exchangeNames = true;
    // For tests: false writes the archive as on a system without /proc mounted, where a file
    // without a name cannot be named through the process's own files.
    bool procMounted = true;
    // For tests: false writes the archive as on a file system that makes no file without a name.
    bool unnamedFiles = true;
    // For tests: the error with which the system refuses to name the file without a name through
    // the process's own files, and directly; 0 lets it try.
    int linkRefusedThroughProc = 0;
    int linkRefusedDirectly = 0;

    // What the last run wrote: the files, and their bytes with the file list's.
    int fileCount = 0;
    qint64 totalSize = 0;

    // True when the archive was written whole and took its name.
    bool write(const QString& sourceFolder, const QStringList& files, const QString& archivePath);
};

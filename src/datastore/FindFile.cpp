#include "FindFile.h"

#include "HeldFolders.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A subfolder is reached again by its path when its turn comes, and searched only when it is
// still the folder found: no descriptor is held for each folder waiting.
struct TFindFile::Pending
{
    QString path;
    bool found = false; // seen in its parent's listing as device and inode (the root is not)
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    bool listed = false; // in the list already, as an entry of its parent
};

void TFindFile::SetDirectory(const QString& folder)
{
    m_directory = folder;
    if (!m_directory.isEmpty() && !m_directory.endsWith(QLatin1Char('/')))
        m_directory += QLatin1Char('/');
}

bool TFindFile::Execute()
{
    Files.clear();
    Sizes.clear();
    m_totalSize = 0;
    m_folders = 0;
    m_files = 0;
    if (BeforeExecute)
        BeforeExecute();
    bool whole = true;
    if (!m_directory.isEmpty()) {
        QList<Pending> work{Pending{.path = m_directory}};
        while (!work.isEmpty()) {
            if (!searchFolder(work.takeFirst(), work)) {
                whole = false;
                break;
            }
        }
    }
    if (AfterExecute)
        AfterExecute();
    return whole;
}

void TFindFile::list(const QString& path, bool isFolder, qint64 size, bool regular)
{
    Files.append(path);
    Sizes.append(regular ? size : 0);
    if (isFolder)
        ++m_folders;
    else
        ++m_files;
    m_totalSize += size;
}

bool TFindFile::searchFolder(const Pending& pending, QList<Pending>& work)
{
    bool abort = false;
    if (OnNewPath)
        OnNewPath(pending.path, abort);
    if (abort)
        return false;
    // A subfolder that cannot be reached or read, or that is no longer the one found, is listed
    // itself, so that whoever takes the list names it rather than miss its files.
    const auto listItself = [&] {
        if (pending.found && !pending.listed)
            list(pending.path.chopped(1), true, pending.size);
        return true;
    };
    const HeldFolders::Reached reached = HeldFolders::ReachTrusted(pending.path);
    if (reached.fd < 0)
        return listItself();
    struct stat here = {};
    const bool same =
        ::fstat(reached.fd, &here) == 0 &&
        (!pending.found || (here.st_dev == pending.device && here.st_ino == pending.inode));
    const std::optional<QList<QByteArray>> names =
        same ? HeldFolders::NamesIn(reached.fd) : std::nullopt;
    if (!names) {
        ::close(reached.fd);
        return listItself();
    }
    // Each entry as it is, a link too, never followed: it is listed as what it is.
    struct Entry
    {
        QString name; // as listed
        bool hidden;  // its bytes begin with "."
        bool looked;  // false when it could not be looked at: what it is, is not known
        struct stat info;
    };
    std::vector<Entry> text;
    std::vector<Entry> notText;
    for (const QByteArray& name : *names) {
        if (BeforeLook)
            BeforeLook(pending.path);
        struct stat info = {};
        const bool looked =
            ::fstatat(reached.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        // Only a name gone since the folder was read is no entry. One that cannot be looked at
        // (its folder made unsearchable meanwhile) is listed, so that whoever takes the list
        // names it with its cause rather than miss it.
        if (!looked && errno == ENOENT)
            continue;
        const HeldFolders::NameText read = HeldFolders::TextOfName(name);
        if (ExactNamesOnly && !read.namesIt)
            continue;
        (read.exact ? text : notText)
            .push_back({read.listed(), name.startsWith('.'), looked, info});
    }
    ::close(reached.fd);
    std::sort(text.begin(), text.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });

    const QDir folder(pending.path);
    const QString mask = Filter == QLatin1String("*.*") ? QStringLiteral("*") : Filter;
    const bool hidden = Attributes & ffHidden;
    const bool folders = Attributes & ffDirectory;
    // Whether an entry is listed; a folder that cannot be searched is listed itself when asked,
    // and so is an entry that could not be looked at, whatever it may be. The mask is matched
    // against a name's text, without the mark before a name that is not.
    const auto listed = [&](const Entry& entry, bool folderListedItself, bool isText) {
        const bool isFolder = S_ISDIR(entry.info.st_mode);
        if ((entry.hidden && !hidden) ||
            (entry.looked &&
             ((isFolder && !folders && !folderListedItself) ||
              (!isFolder && !S_ISREG(entry.info.st_mode) && !(Attributes & ffSystem)))))
            return false;
        return QDir::match(mask, isText ? entry.name : entry.name.mid(1));
    };
    for (const Entry& entry : text) {
        const QString path = folder.absoluteFilePath(entry.name);
        const bool shown = listed(entry, false, true);
        if (shown)
            list(path, S_ISDIR(entry.info.st_mode), entry.info.st_size,
                 S_ISREG(entry.info.st_mode));
        if (Recurse && S_ISDIR(entry.info.st_mode))
            work.append(Pending{.path = path + QLatin1Char('/'),
                                .found = true,
                                .device = entry.info.st_dev,
                                .inode = entry.info.st_ino,
                                .size = entry.info.st_size,
                                .listed = shown});
    }
    // A name whose bytes its text does not give back (not UTF-8, or a byte-order mark at its
    // start) is listed all the same, marked so that it is never taken for another name, and
    // whoever takes the list can say it cannot be used rather than miss it or read another
    // file. Such a folder is not searched by its name: it is listed itself.
    for (const Entry& entry : notText)
        if (listed(entry, Recurse, false))
            list(folder.absoluteFilePath(entry.name), S_ISDIR(entry.info.st_mode),
                 entry.info.st_size, S_ISREG(entry.info.st_mode));
    return true;
}

#include "FindFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isText(const QByteArray& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(name);
    return !utf8.hasError();
}

} // namespace

void TFindFile::SetDirectory(const QString& folder)
{
    m_directory = folder;
    if (!m_directory.isEmpty() && !m_directory.endsWith(QLatin1Char('/')))
        m_directory += QLatin1Char('/');
}

bool TFindFile::Execute()
{
    Files.clear();
    m_totalSize = 0;
    m_folders = 0;
    m_files = 0;
    if (BeforeExecute)
        BeforeExecute();
    bool whole = true;
    if (!m_directory.isEmpty()) {
        QStringList work{m_directory};
        while (!work.isEmpty()) {
            const QString folder = work.takeFirst();
            if (Recurse) {
                const QFileInfoList subfolders =
                    QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                                   QDir::System | QDir::NoSymLinks,
                                               QDir::Name);
                for (const QFileInfo& sub : subfolders)
                    work.append(sub.absoluteFilePath() + QLatin1Char('/'));
            }
            if (!searchFolder(folder)) {
                whole = false;
                break;
            }
        }
    }
    if (AfterExecute)
        AfterExecute();
    return whole;
}

bool TFindFile::searchFolder(const QString& folder)
{
    bool abort = false;
    if (OnNewPath)
        OnNewPath(folder, abort);
    if (abort)
        return false;
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    if (Attributes & ffDirectory)
        filters |= QDir::Dirs;
    if (Attributes & ffHidden)
        filters |= QDir::Hidden;
    if (Attributes & ffSystem)
        filters |= QDir::System;
    const QString mask = Filter == QLatin1String("*.*") ? QStringLiteral("*") : Filter;
    const QFileInfoList entries = QDir(folder).entryInfoList({mask}, filters, QDir::Name);
    for (const QFileInfo& entry : entries) {
        Files.append(entry.absoluteFilePath());
        if (entry.isDir())
            ++m_folders;
        else
            ++m_files;
        m_totalSize += entry.size();
    }
    listNamesNotText(folder, mask, filters);
    return true;
}

void TFindFile::listNamesNotText(const QString& folder, const QString& mask, QDir::Filters filters)
{
    // The system's listing leaves out a name whose bytes are not UTF-8 text; such a file or
    // folder is listed all the same, its name shown with replacement characters, so that whoever
    // takes the list can say it cannot be used rather than miss it.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isText(name) || (name.startsWith('.') && !(filters & QDir::Hidden)))
            continue;
        struct stat info = {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        // A folder whose name is not text cannot be searched: it is listed itself.
        if (S_ISLNK(info.st_mode) || (isFolder && !Recurse && !(filters & QDir::Dirs)) ||
            (!isFolder && !S_ISREG(info.st_mode) && !(filters & QDir::System)))
            continue;
        const QString shown = QFile::decodeName(name);
        if (!QDir::match(mask, shown))
            continue;
        Files.append(QDir(folder).absoluteFilePath(shown));
        if (isFolder)
            ++m_folders;
        else
            ++m_files;
        m_totalSize += info.st_size;
    }
    ::closedir(dir);
}

#include "FindFile.h"

#include <QDir>
#include <QFileInfo>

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
    return true;
}

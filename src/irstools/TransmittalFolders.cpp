/*
 * Maps each agency file kind to its registry value name and default file name, and reads and
 * writes the folder last used for that kind under the QUILLARY root, in a section for each tax
 * year. ReadTransmittalFolder falls back to the program's folder set when the value is missing.
 * ExistingTransmittalFolder also falls back when the stored value is empty or is not a directory.
 * RenameTransmittal renames a file inside its own folder and throws EQyError when it refuses or
 * the rename fails.
 */
#include "TransmittalFolders.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString RegistryRoot = QStringLiteral("QUILLARY");

QString folderSection()
{
    // The section includes the year name, so each tax year keeps its own folder choices.
    return QStringLiteral("Efile\\") + AppContext::yearName();
}

} // namespace

// W2Report and W2cReport share a file name but use different registry values.
TransmittalInfo TransmittalInfoOf(TransmittalKind kind)
{
    switch (kind) {
    case TransmittalKind::IrsTax:
        return {"IRSTAXDIR", "IRSTAX"};
    case TransmittalKind::W2Report:
        return {"W2REPORTDIR", "W2REPORT"};
    case TransmittalKind::W2cReport:
        return {"W2CREPORTDIR", "W2REPORT"};
    case TransmittalKind::BulkTin:
        break;
    }
    // BulkTin, and any value outside the listed cases, gives the bulk TIN entry.
    return {"BULKTINDIR", "BULKTIN.TXT"};
}

QString DefaultTransmittalFolder(TransmittalKind kind)
{
    const AppFolders& folders = ctx().folders;
    switch (kind) {
    case TransmittalKind::IrsTax:
        return folders.IrsFolder;
    case TransmittalKind::W2Report:
        return folders.SsaW2Folder;
    case TransmittalKind::W2cReport:
        return folders.SsaW2cFolder;
    case TransmittalKind::BulkTin:
        break;
    }
    return folders.BulkTinFolder;
}

QString ReadTransmittalFolder(TransmittalKind kind)
{
    return Registry(RegistryRoot)
        .readString(folderSection(), QLatin1String(TransmittalInfoOf(kind).folderValue),
                    DefaultTransmittalFolder(kind));
}

void WriteTransmittalFolder(TransmittalKind kind, const QString& folder)
{
    Registry(RegistryRoot)
        .writeString(folderSection(), QLatin1String(TransmittalInfoOf(kind).folderValue), folder);
}

QString ExistingTransmittalFolder(TransmittalKind kind)
{
    const QString folder = ReadTransmittalFolder(kind);
    // An empty value counts as none, and a path naming a file rather than a folder also gives the
    // default.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : DefaultTransmittalFolder(kind);
}

QString RenameTransmittal(const QString& chosenFile, const QString& newName)
{
    const QFileInfo chosen(chosenFile);
    // The new name stays in the chosen file's folder.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) ||
        newName.contains(QLatin1Char('\\')) || newName == QLatin1String(".") ||
        newName == QLatin1String(".."))
        throw EQyError(QStringLiteral("Unable to rename ") +
                       QDir::toNativeSeparators(chosen.absoluteFilePath()));
    // Separators, "." and ".." are rejected above, so target is always a name inside the chosen
    // file's own folder.
    const QString target = chosen.dir().filePath(newName);
    // The comparison is exact, so only an identical full name returns empty without renaming.
    if (target == chosen.absoluteFilePath())
        return QString();
    // An existing target is refused before the rename is tried, so nothing is overwritten and the
    // message names that file.
    if (QFileInfo::exists(target))
        throw EQyError(QDir::toNativeSeparators(target) + QStringLiteral(" already exists"));
    if (!QFile::rename(chosen.absoluteFilePath(), target))
        throw EQyError(QStringLiteral("Unable to rename ") +
                       QDir::toNativeSeparators(chosen.absoluteFilePath()));
    return target;
}

/*
 * Reads and writes the mapper's registry values under one key: its own executable path, and the
 * last mapping and source folder of a session.
 */
#include "MapperSettings.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>

namespace MapperSettings {

namespace {

const QString Key = QStringLiteral("QUILLARY");
const QString SessionSection = QStringLiteral("ImportMapping\\2010");

} // namespace

void RecordMapperPath(const QString& executable)
{
    Registry(Key).writeString(QStringLiteral("Import"), QStringLiteral("QY2010"),
                              QDir::toNativeSeparators(executable));
}

LastSession ReadLastSession()
{
    const Registry registry(Key);
    // A value that is missing reads as the empty default passed here.
    return {
        .lastMapping = registry.readString(SessionSection, QStringLiteral("LastMapping"), {}),
        .sourcePath = registry.readString(SessionSection, QStringLiteral("SourcePath"), {}),
    };
}

void WriteLastSession(const QString& mappingPath, const QString& sourceFile)
{
    Registry::Batch batch;
    Registry registry(Key);
    registry.writeString(SessionSection, QStringLiteral("LastMapping"), mappingPath);
    // Only the folder of the trimmed source path is stored, so "C:/data/in.txt" gives "C:/data"; a
    // blank source leaves the stored folder as it was.
    if (!sourceFile.trimmed().isEmpty())
        registry.writeString(SessionSection, QStringLiteral("SourcePath"),
                             QFileInfo(sourceFile.trimmed()).absolutePath());
}

} // namespace MapperSettings

#pragma once

#include <QString>

// The registry values the mapper shares with the main program (key "QUILLARY"): its own path,
// which the main program starts, and what it remembers of the last session.
namespace MapperSettings {

// Section "Import", value "QY2010".
void RecordMapperPath(const QString& executable);

struct LastSession
{
    QString lastMapping; // full path of the mapping file, empty when none
    QString sourcePath;  // folder of the last source file
};

// Section "ImportMapping\2010", values "LastMapping" and "SourcePath".
LastSession ReadLastSession();
// SourcePath is written only when the session had a source file; LastMapping always.
void WriteLastSession(const QString& mappingPath, const QString& sourceFile);

} // namespace MapperSettings

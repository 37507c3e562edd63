#pragma once

#include <QString>

// The mapper's own folders under the program folder: the mappings (also where the output and
// the source dialog start), the header files and the sample source file.
struct MapperFolders
{
    QString maps;    // "2010MAPS"
    QString headers; // "2010MAPS/HEADERS"
    QString example; // "2010MAPS/EXAMPLE"
    bool mapsMade = false;
    bool headersMade = false;

    // Makes the folders that are missing and writes the sample source file when it is not
    // there. A folder that cannot be made leaves its flag clear; nothing throws.
    static MapperFolders make(const QString& programFolder);

    // Where the dialogs of mappings and output start: 2010MAPS, or the program folder when it
    // could not be made.
    QString startFolder(const QString& programFolder) const;
};

// The sample source file's name and its text, seven CR LF lines.
QString ExampleSourceFileName();
QByteArray ExampleSourceText();
// Writes the sample into the folder unless a file of that name is there; false when it had to
// be written and could not be.
bool WriteExampleSource(const QString& folder);

#pragma once

#include "SourceText.h"
#include "importfile/ValueNormalization.h"

#include <QMap>
#include <QString>

// The contents of a mapping file (".MAP"), which the mapper saves and opens. The file holds
// bracketed sections of key=value lines, as the mapper has always written them:
//   [Source]       FileSpec, Decimal (0 Normal, 1 Implied), Delimiter (-1 none, 0 Tab, 1 Comma,
//                  2 Pipe), Header (0 Read, 1 Skip)
//   [Destination]  Form (the layout name), Map (each field's source number in three digits)
//   [Default]      the field's position from 0 in three digits = the constant of an unmapped field
//   [Merge]        the source field in three digits = the field merged into it
struct TMappingFileData
{
    QString fileSpec;
    DecimalMode decimal = DecimalMode::Normal;
    SourceDelimiter delimiter = SourceDelimiter::Comma;
    HeaderMode header = HeaderMode::Read;
    QString form;                // empty when no layout is chosen
    QString map;                 // three characters per destination field
    QMap<int, QString> defaults; // by field position from 0
    QMap<int, int> merges;       // by source field number, 1..MaxSourceField
};

// Reads a mapping file. A file that does not exist reads as one without keys (the defaults
// above); false with error only when an existing file cannot be read.
bool ReadMappingFile(const QString& path, TMappingFileData& data, QString* error = nullptr);
// The file's text: the sections in the order above, "Default" keys in field order, "Merge" keys
// ascending, lines ended by CR LF; a text file of the program (TextFileBytes).
QByteArray MappingFileBytes(const TMappingFileData& data);
// Writes the file through a temporary file in its folder renamed into place, so a failed save
// leaves the previous file as it was; false with error then, and the caller keeps the mapping
// marked modified.
bool WriteMappingFile(const QString& path, const TMappingFileData& data, QString* error = nullptr);

#pragma once

#include <QString>

// The agency files the Module menu's tools handle, each with the registry value that names the
// folder it was last written to and the folder of the program's set used when none is named.
enum class TransmittalKind { IrsTax, W2Report, W2cReport, BulkTin };

struct TransmittalInfo
{
    const char* folderValue; // under QUILLARY, section Efile\QY2010
    const char* fileName;
};
TransmittalInfo TransmittalInfoOf(TransmittalKind kind);
QString DefaultTransmittalFolder(TransmittalKind kind);
// The folder value as stored; the default folder when the value is missing.
QString ReadTransmittalFolder(TransmittalKind kind);
void WriteTransmittalFolder(TransmittalKind kind, const QString& folder);
// The stored folder when it exists, else the default folder.
QString ExistingTransmittalFolder(TransmittalKind kind);

// Renames an agency file within its folder to the name the agency gave. Nothing happens when
// the new name is the same (case counts). Throws EQyError with the user's message when a file
// of the new name exists or the rename fails. Returns the new full name, empty when nothing
// was renamed.
QString RenameTransmittal(const QString& chosenFile, const QString& newName);

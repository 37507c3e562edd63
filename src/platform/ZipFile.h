#pragma once

#include <QString>

// Packs one file into a zip archive under its own name (no folder), deflated at the fastest
// level and encrypted with AES-256 under the password. The archive is written to a temporary
// file beside it and renamed into place, replacing an archive of that name only when complete.
// Throws std::runtime_error with the reason when the archive cannot be written.
void WriteEncryptedZip(const QString& archivePath, const QString& filePath,
                       const QString& password);

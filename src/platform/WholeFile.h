#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;
class QIODevice;
class QSaveFile;

// A file the program writes whole is written beside its place (QSaveFile, or a temporary file
// of the folder) and put there only once every byte of it has reached the disk: a failed write
// leaves the earlier file as it was and nothing beside it.

// Writes the bytes in pieces small enough that the device's buffer never holds a second copy of
// a large file; false when the device refused one.
bool WriteInPieces(QIODevice& device, QByteArrayView bytes);

// Writes out what the file's buffer holds and waits until the disk has taken all of it; false,
// with the system's words in reason when given, when any of it was refused. A file system that
// cannot sync a file only makes it wait less.
bool FlushWholeFile(QFileDevice& file, QString* reason = nullptr);
// Puts the file written beside its place in the place of the earlier one; false, the earlier
// file as it was and the file beside it removed, when any of it could not be written. The last
// bytes still in the buffer are written out and synced first, since a commit alone passes over
// a full disk that they meet.
bool CommitWholeFile(QSaveFile& file, QString* reason = nullptr);
// The bytes as the whole file at path, by the same rule. created, when given, tells whether the
// file could be made beside its place at all: false names a folder that refuses new files
// rather than a full disk.
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* reason = nullptr,
                    bool* created = nullptr);
// Puts the file written at from in the place of to in one step, so that the earlier file stays
// until the new one takes its place. Without leave to replace, a file found at to is never
// replaced and the call fails.
bool PutInPlace(const QString& from, const QString& to, bool replace);

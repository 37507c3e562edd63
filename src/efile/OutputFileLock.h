#pragma once

#include <QString>

#include <memory>

class FileInUseLock;

// Takes the lock of a run that writes a shared agency file. When another station holds it the
// user is told that the file is in use and the run stops (nothing written); a lock file that
// cannot be made stops it too.
std::unique_ptr<FileInUseLock> LockOutputFile(const QString& fileName);

/*
 * Takes a file's in-use lock before output is written. If the lock is held, it is returned.
 * Otherwise the reason is reported: another station is writing the file, or the file could not be
 * created.
 */
#include "OutputFileLock.h"

#include "core/UserError.h"
#include "platform/FileInUseLock.h"

std::unique_ptr<FileInUseLock> LockOutputFile(const QString& fileName)
{
    auto lock = std::make_unique<FileInUseLock>(fileName);
    if (lock->held())
        return lock;
    if (lock->inUse())
        ShowError(fileName + QStringLiteral(" is in use: another station is writing it. Nothing "
                                            "was written; try again when that run has ended"));
    ShowError(QStringLiteral("Cannot create ") + lock->fileName() + QStringLiteral(": ") +
              lock->errorString());
    return {};
}

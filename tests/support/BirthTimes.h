#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>

// Whether the file system of a folder keeps birth times. A start carries out only a journal it
// knows as its run's own by its birth time, so tests of an undo at the next start skip where
// the file system keeps none.
inline bool KeepsBirthTimes(const QString& folder)
{
    struct statx info = {};
    return ::statx(AT_FDCWD, QFile::encodeName(folder).constData(), 0, STATX_BTIME, &info) == 0 &&
           (info.stx_mask & STATX_BTIME) != 0;
}

inline constexpr const char* kNoBirthTimes =
    "the file system of the test's folder keeps no birth time, which an undo at a start needs";

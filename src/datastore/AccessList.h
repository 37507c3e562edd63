#pragma once

#include <QByteArray>
#include <optional>

// The POSIX access-control lists of files and folders, as the system keeps them in extended
// attributes: a file's or folder's own list, and the default list a folder gives what is made in
// it.
class AccessList
{
public:
    static const char* const AccessName;
    static const char* const DefaultName;

    // The list of the kind named (AccessName or DefaultName) of a file or folder opened to be
    // read, or held only as a place, which shows no attribute itself: such a folder is opened
    // to be read, and anything else is read through the process's own files, where /proc is
    // mounted. Empty where it has none, nothing where it cannot be read.
    static std::optional<QByteArray> Read(int fd, const char* name, bool procMounted = true);
    // Removes the own list of a file opened to be written (one it took from its folder's default
    // list, say); true when it has none left, else false with errno.
    static bool Drop(int fd);
};

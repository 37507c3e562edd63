/*
 * Reads and removes POSIX ACL extended attributes through an open descriptor. Read first tries
 * fgetxattr on the descriptor itself. On EBADF it opens "." relative to that descriptor as a
 * readable folder. If that fails too, and /proc may be used, it reads the attribute by path
 * through /proc/self/fd.
 */
#include "AccessList.h"

#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

const char* const AccessList::AccessName = "system.posix_acl_access";
const char* const AccessList::DefaultName = "system.posix_acl_default";

std::optional<QByteArray> AccessList::Read(int fd, const char* name, bool procMounted)
{
    const auto value = [](const auto& get) -> std::optional<QByteArray> {
        // The buffer starts at 256 bytes and grows fourfold on each ERANGE (1024, 4096, ...),
        // giving up once it is above 1 MiB. ENODATA or EOPNOTSUPP means no list, which yields an
        // empty array.
        for (QByteArray bytes(256, '\0');; bytes.resize(bytes.size() * 4)) {
            const ssize_t n = get(bytes.data(), size_t(bytes.size()));
            if (n >= 0)
                return bytes.left(n);
            if (errno == ENODATA || errno == EOPNOTSUPP)
                return QByteArray();
            if (errno != ERANGE || bytes.size() > (1 << 20))
                return std::nullopt;
        }
    };
    if (auto got =
            value([fd, name](char* to, size_t size) { return ::fgetxattr(fd, name, to, size); });
        got || errno != EBADF)
        return got;
    if (const int opened = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); opened >= 0) {
        const auto closeOpened = qScopeGuard([opened] { ::close(opened); });
        return value(
            [opened, name](char* to, size_t size) { return ::fgetxattr(opened, name, to, size); });
    }
    if (!procMounted)
        return std::nullopt;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return value([&self, name](char* to, size_t size) {
        return ::getxattr(self.constData(), name, to, size);
    });
}

bool AccessList::Drop(int fd)
{
    // A list that is already absent, or a file system without ACL support, counts as success.
    return ::fremovexattr(fd, AccessName) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

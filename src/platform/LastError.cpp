/*
 * Keeps the last error of each thread as a Windows-style code and text. set() supplies the stock
 * Windows wording for the few codes it knows when no text is given. setFromErrno() maps common
 * errno values onto those codes but keeps the system's own wording.
 */
#include "LastError.h"

#include <cerrno>
#include <cstring>

namespace {
struct State
{
    int code = 0;
    QString message;
};

State& state()
{
    // thread_local: each thread sees only the errors of its own calls.
    static thread_local State s;
    return s;
}

QString windowsText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("The operation completed successfully.");
    case LastError::FileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case LastError::AccessDenied:
        return QStringLiteral("Access is denied.");
    case LastError::InvalidParameter:
        return QStringLiteral("The parameter is incorrect.");
    case LastError::InvalidPrinterName:
        return QStringLiteral("The printer name is invalid.");
    // Any other code set without text leaves the message empty.
    default:
        return QString();
    }
}
} // namespace

namespace LastError {

void set(int code, const QString& message)
{
    state().code = code;
    state().message = message.isEmpty() ? windowsText(code) : message;
}

void clear()
{
    set(0, QString());
}

int code()
{
    return state().code;
}

QString message()
{
    return state().message;
}

void setFromErrno()
{
    // errno is copied first, since the calls below may change it.
    const int err = errno;
    // An errno value with no mapping below stays the code as it is.
    int code = err;
    if (err == ENOENT)
        code = FileNotFound;
    else if (err == EACCES || err == EPERM)
        code = AccessDenied;
    else if (err == EINVAL)
        code = InvalidParameter;
    set(code, textOf(err));
}

QString textOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace LastError

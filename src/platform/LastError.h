#pragma once

#include <QString>

// The last error of a platform call, as the Windows error code and text that the messages of
// the program quote. Our own platform layers set it; a plain C library failure leaves errno.
namespace LastError {

constexpr int InvalidParameter = 87;
constexpr int InvalidPrinterName = 1801;
constexpr int FileNotFound = 2;
constexpr int AccessDenied = 5;

void set(int code, const QString& message);
void clear();
int code();
QString message();
// Sets the code and text from errno, for failures of plain file calls.
void setFromErrno();
// The system's words for an errno value.
QString textOf(int error);

} // namespace LastError

#pragma once

#include <QUrl>
#include <functional>

// Documents, folders, web pages and mail links open with the desktop's default program through
// one opener; tests replace it. It answers whether the desktop took the address.
using DesktopOpener = std::function<bool(const QUrl&)>;
void setDesktopOpener(DesktopOpener opener);
bool OpenWithDesktop(const QUrl& url);

// Opens a web page or a mail link, the one way every web and mail command goes. When the
// desktop takes it, nothing is said; when not, the user is told which address did not open and
// the command ends there (the user-error path).
void OpenAddress(const QUrl& url);
// The message of an address that did not open.
QString AddressNotOpenedText(const QUrl& url);

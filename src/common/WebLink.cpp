/*
 * Every address goes to one replaceable opener held in a function-local static, and Qt's desktop
 * services open it when none is set. OpenAddress shows the user-error message when the URL is
 * invalid or the opener answers false.
 */
#include "WebLink.h"

#include "core/UserError.h"

#include <QDesktopServices>

namespace {

DesktopOpener& opener()
{
    static DesktopOpener instance;
    return instance;
}

} // namespace

void setDesktopOpener(DesktopOpener replacement)
{
    opener() = std::move(replacement);
}

bool OpenWithDesktop(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

QString AddressNotOpenedText(const QUrl& url)
{
    if (url.scheme() == QLatin1String("mailto"))
        return QStringLiteral("No mail program is set up to open the mail to ") + url.path();
    // Any password in the URL is left out of the address the user is shown.
    return QStringLiteral("No web browser opened the page\r\n\r\n") +
           url.toDisplayString(QUrl::RemovePassword) +
           QStringLiteral("\r\n\r\nType the address into your web browser");
}

void OpenAddress(const QUrl& url)
{
    if (!url.isValid() || !OpenWithDesktop(url))
        ShowError(AddressNotOpenedText(url));
}

/*
 * Opens the per-client tax-form entry windows and keeps the table of window factories they are
 * made from. Once InstallFormOpeners runs, OpenTaxForm is the main window's opener. It picks a
 * factory through EntryWindowFactoryOf and puts the Client table on the active client with
 * LocateActiveClient. After making the form tables, it either raises the window already open or
 * asks the form passwords through CheckClientPassword and builds a new window. Accepted passwords
 * are kept in the application context per client and form type, so a password entered correctly is
 * not asked again for that pair in the run.
 */
#include "FormOpeners.h"

#include "ReturnEntryWindow.h"
#include "TaxFormWindow.h"
#include "core/AppContext.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "datastore/ui/PasswordPromptDialog.h"
#include "forms/FormDescriptor.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <array>
#include <memory>
#include <optional>

QString ClientFilePrefix;
QString PrintMailCustomerKey;
QString PrintMailCustomerId;

namespace {

constexpr int AccessDenied = 505;

// Kept as a function-local static so the table exists on first use, whatever order static
// initializers run in. An empty slot means the type has no factory of its own.
std::array<EntryWindowFactory, ReturnTypeCount>& factories()
{
    static std::array<EntryWindowFactory, ReturnTypeCount> list;
    return list;
}

EntryWindowFactory& defaultFactory()
{
    // The fallback factory builds a TReturnEntryWindow from the descriptor.
    // SetDefaultEntryWindowFactory replaces it for every type without its own factory.
    static EntryWindowFactory factory = [](const TFormDescriptor& d) {
        return new TReturnEntryWindow(d);
    };
    return factory;
}

void bringToFront(TqyMain& main, TTaxChild& window)
{
    // An entry window shown in the MDI area has a QMdiSubWindow as parent; a window with any other
    // parent is left as it is.
    auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    if (!sub)
        return;
    // A minimized sub-window is restored to normal size before it is activated and raised.
    if (sub->isMinimized())
        sub->showNormal();
    main.mdiArea()->setActiveSubWindow(sub);
    sub->raise();
}

QString storedPassword(TQYDM& dm, const TFormDescriptor& descriptor)
{
    return dm.Client.fieldByName(descriptor.passwordField).asString();
}

} // namespace

void SetEntryWindowFactory(int formType, EntryWindowFactory factory)
{
    // Indexes outside 0 to ReturnTypeCount - 1 are ignored without any message.
    if (formType >= 0 && formType < ReturnTypeCount)
        factories()[std::size_t(formType)] = std::move(factory);
}

void SetDefaultEntryWindowFactory(EntryWindowFactory factory)
{
    defaultFactory() = std::move(factory);
}

EntryWindowFactory EntryWindowFactoryOf(int formType)
{
    if (formType < 0 || formType >= ReturnTypeCount)
        return nullptr;
    // A type's own factory wins. Otherwise the default is offered only when the descriptor has
    // boxes to lay out. An out-of-range, unknown or boxless type yields nullptr, which OpenTaxForm
    // reports as not available.
    if (const EntryWindowFactory& own = factories()[std::size_t(formType)])
        return own;
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    return descriptor && descriptor->hasBoxes() ? defaultFactory() : nullptr;
}

void InstallFormOpeners(TqyMain& main)
{
    main.formOpener = [](int formType) { OpenTaxForm(formType); };
}

void CloseTaxFormWindows(TqyMain& main)
{
    for (QMdiSubWindow* window : main.taxFormWindows()) {
        // DestroyOnce runs the form's own teardown while its sub-window still exists. Deleting the
        // sub-window then deletes the form, which is its child widget.
        if (auto* form = qobject_cast<TTaxChild*>(window->widget()))
            form->DestroyOnce();
        delete window;
    }
}

void LocateActiveClient()
{
    TQYDM* dm = TQYDM::instance();
    const QString id = ctx().CurrentClientId;
    // Both failures give the same message, which names the client that could not be found but not
    // the cause.
    if (!dm || !dm->Client.isActive())
        ShowError(QStringLiteral("Unexpected error locating client ") + id +
                  QStringLiteral("\r\nPlease try again"));
    dm->Client.setIndexName(QStringLiteral("CLIENT"));
    if (!dm->Client.findKey({id}))
        ShowError(QStringLiteral("Unexpected error locating client ") + id +
                  QStringLiteral("\r\nPlease try again"));
    // For example, year name Y1 and client C42 give the prefix Y1_C42_. With customer identifier
    // P7, the key becomes P7_C42.
    ClientFilePrefix = AppContext::yearName() + QLatin1Char('_') + id + QLatin1Char('_');
    // Cleared first, so when the customer identifier is empty no key made for an earlier client
    // remains.
    PrintMailCustomerKey.clear();
    if (!PrintMailCustomerId.isEmpty())
        PrintMailCustomerKey = PrintMailCustomerId + QLatin1Char('_') + id;
}

void CheckClientPassword(int formType, const QString& storedPassword, const QString& clientId)
{
    // A blank or whitespace-only stored password means the form has no password and nothing is
    // asked.
    if (storedPassword.trimmed().isEmpty())
        return;
    TqyMain* main = TqyMain::instance();
    if (ctx().acceptedPasswords.accepted(clientId, formType))
        return;
    // A password equal to the database password is never asked for.
    if (PasswordHash::verify(ctx().prefs.DatabasePassword, storedPassword)) {
        ctx().acceptedPasswords.accept(clientId, formType);
        return;
    }
    // The balloon warns only when the main window's Caps Lock pane is enabled; without a main
    // window no warning is shown.
    QLabel* capsLock = main ? main->pane(QStringLiteral("pnCapsLock")) : nullptr;
    if (capsLock && capsLock->isEnabled())
        main->ShowBalloon(QStringLiteral("Caps Lock is ON"),
                          QStringLiteral("Passwords are case sensitive"));
    std::optional<QString> entry;
    {
        // The guard hides the balloon and processes events when the prompt closes, including when
        // AskPassword leaves by an exception.
        const auto hide = qScopeGuard([main] {
            if (main)
                main->ShowBalloon(QString(), QString());
            QCoreApplication::processEvents();
        });
        entry = AskPassword(QStringLiteral("Client ") + clientId + QStringLiteral(": ") +
                            FormTypeName(formType));
    }
    // An empty optional means the prompt was cancelled; EAbort ends the command before any window
    // is made.
    if (!entry)
        throw EAbort();
    if (!PasswordHash::verify(*entry, storedPassword))
        ShowErrorRes(AccessDenied);
    // Reached only after a correct entry, so later opens of this form for this client skip the
    // prompt.
    ctx().acceptedPasswords.accept(clientId, formType);
}

void OpenTaxForm(int formType)
{
    TqyMain* main = TqyMain::instance();
    TQYDM* dm = TQYDM::instance();
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    const QString id = ctx().CurrentClientId;
    if (!main || !dm || !descriptor || id.isEmpty())
        return;
    const EntryWindowFactory factory = EntryWindowFactoryOf(formType);
    if (!factory) {
        ShowInfoAt(QStringLiteral("The ") + descriptor->typeName() +
                   QStringLiteral(" window is not available yet."));
        return;
    }

    LocateActiveClient();
    // The form table is ensured once with an empty client id and once with the client's. Either
    // failure ends the open with no message from this function.
    if (!dm->EnsureFormTable(descriptor->tableCode, QString()) ||
        !dm->EnsureFormTable(descriptor->tableCode, id))
        return;
    // A window already open is only brought forward, so its passwords are not asked again.
    if (TTaxChild* open = TTaxChild::Instance(formType)) {
        bringToFront(*main, *open);
        return;
    }

    std::optional<ScopedCursor> hourglass; // the password prompts show the arrow
    CheckClientPassword(formType, storedPassword(*dm, *descriptor), id);
    // A form can also be guarded by another form's password, which is asked second. If
    // alsoPasswordOf names no descriptor, no second prompt is made.
    if (const TFormDescriptor* also = FormDescriptorOf(descriptor->alsoPasswordOf))
        CheckClientPassword(also->formType, storedPassword(*dm, *also), id);
    hourglass.emplace();
    // The unique_ptr deletes the new window if SetTag or ShowChildCentered throws before the
    // window is handed over.
    std::unique_ptr<TTaxChild> window(factory(*descriptor));
    window->SetTag(formType);
    main->ShowChildCentered(window.get());
    window.release(); // the MDI area owns it now
}

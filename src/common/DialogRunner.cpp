#include "DialogRunner.h"

#include "FileDialogFit.h"
#include "TopMostOwnership.h"
#include "core/UserError.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

namespace {
QHash<QString, DialogHook>& hooks()
{
    static QHash<QString, DialogHook> installed;
    return installed;
}

std::chrono::milliseconds& showDeadline()
{
    static std::chrono::milliseconds deadline{5000};
    return deadline;
}
} // namespace

DialogHook& fallbackHook()
{
    static DialogHook fallback;
    return fallback;
}

namespace {

// The hook that runs the dialog: its class's own, else the fallback; empty when the dialog runs
// as in the program. Copied, since the hook may replace itself while it runs.
DialogHook hookFor(const QDialog& dialog)
{
    const auto found = hooks().constFind(QString::fromLatin1(dialog.metaObject()->className()));
    if (found != hooks().constEnd() && *found)
        return *found;
    return fallbackHook();
}

// Ends a shown dialog with the hook's result, unless the hook has already closed it (by
// clicking a button), in which case that result stands.
int endWithHook(QDialog& dialog, const DialogHook& hook)
{
    const int result = hook(dialog);
    if (dialog.isVisible())
        dialog.done(result);
    return dialog.result();
}

// Waits while a modeless window is up: until it finishes, is hidden or destroyed, or has not
// come up on the screen when the deadline, counted from its show, has passed. A window that
// the window system never maps can be neither seen nor closed by the user, so the command
// waiting for it would hold the program for good.
class ModelessWait : public QObject
{
public:
    explicit ModelessWait(QDialog& dialog) : m_dialog(&dialog), m_window(dialog.windowHandle())
    {
        m_sinceShow.start();
        m_exposed = m_window && m_window->isExposed();
        if (m_window)
            m_window->installEventFilter(this);
        dialog.installEventFilter(this);
    }

    // False when the window had not come up on the screen in time and was closed.
    bool run(std::chrono::milliseconds deadline)
    {
        QEventLoop loop;
        m_loop = &loop;
        QObject::connect(m_dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        QObject::connect(m_dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer late;
        late.setSingleShot(true);
        // A coarse timer may fire a twentieth early: the window system gets its whole time.
        late.setTimerType(Qt::PreciseTimer);
        QObject::connect(&late, &QTimer::timeout, &loop, [this, &loop] {
            if (m_exposed)
                return;
            m_unseen = true;
            loop.quit();
        });
        if (!m_exposed)
            late.start(std::max<qint64>(0, deadline.count() - m_sinceShow.elapsed()));
        // A hide that leaves the window up (minimised) lets the wait go on.
        while (m_dialog && m_dialog->isVisible() && !m_unseen)
            loop.exec();
        m_loop = nullptr;
        if (m_unseen && m_dialog && m_dialog->isVisible())
            m_dialog->done(QDialog::Rejected);
        return !m_unseen;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_exposed = true;
        else if (watched == m_dialog && event->type() == QEvent::Hide && m_loop)
            m_loop->quit();
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
    QPointer<QWindow> m_window;
    QElapsedTimer m_sinceShow;
    QEventLoop* m_loop = nullptr;
    bool m_exposed = false;
    bool m_unseen = false;
};

} // namespace

int runDialog(QDialog& dialog)
{
    const TopMostOwnership ownership(dialog);
    FitFileDialog(dialog);
    const DialogHook hook = hookFor(dialog);
    if (!hook)
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    dialog.show(); // the dialog's show-time work runs as under exec()
    return endWithHook(dialog, hook);
}

int runModeless(QDialog& dialog, const std::function<void()>& whileShown)
{
    // Owner and look are settled before the first show; a window already up keeps them, since
    // changing them would hide it and make it anew.
    std::optional<TopMostOwnership> ownership;
    if (!dialog.isVisible())
        ownership.emplace(dialog);
    dialog.setModal(false);
    const QPointer<QDialog> alive(&dialog);
    const DialogHook hook = hookFor(dialog);
    if (hook) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (whileShown)
            whileShown();
        if (!alive)
            return QDialog::Rejected;
        return dialog.isVisible() ? endWithHook(dialog, hook) : dialog.result();
    }
    dialog.show();
    ModelessWait wait(dialog);
    if (whileShown)
        whileShown();
    if (!alive)
        return QDialog::Rejected;
    const QString title = dialog.windowTitle();
    if (!wait.run(showDeadline()))
        ShowErrorDialog(QStringLiteral("The window \"") + title +
                        QStringLiteral("\" did not come up on the screen and has been closed.\r\n"
                                       "\r\nPlease try again."));
    return alive ? dialog.result() : int(QDialog::Rejected);
}

std::chrono::milliseconds setModelessShowDeadline(std::chrono::milliseconds deadline)
{
    return std::exchange(showDeadline(), deadline);
}

DialogHook setFallbackDialogHook(DialogHook hook)
{
    return std::exchange(fallbackHook(), std::move(hook));
}

DialogHook setDialogHook(const QString& className, DialogHook hook)
{
    DialogHook previous = hooks().take(className);
    if (hook)
        hooks().insert(className, std::move(hook));
    return previous;
}

ScopedDialogHook::ScopedDialogHook(const QString& className, DialogHook hook)
    : m_className(className), m_calls(std::make_shared<int>(0))
{
    m_previous = setDialogHook(className, [calls = m_calls, hook = std::move(hook)](QDialog& d) {
        ++*calls;
        return hook(d);
    });
}

ScopedDialogHook::~ScopedDialogHook()
{
    setDialogHook(m_className, std::move(m_previous));
}

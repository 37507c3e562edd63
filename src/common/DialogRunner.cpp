#include "DialogRunner.h"

#include "FileDialogFit.h"
#include "TopMostOwnership.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QMetaObject>
#include <utility>

namespace {
QHash<QString, DialogHook>& hooks()
{
    static QHash<QString, DialogHook> installed;
    return installed;
}
} // namespace

DialogHook& fallbackHook()
{
    static DialogHook fallback;
    return fallback;
}

int runDialog(QDialog& dialog)
{
    const TopMostOwnership ownership(dialog);
    FitFileDialog(dialog);
    const auto found = hooks().constFind(QString::fromLatin1(dialog.metaObject()->className()));
    const bool hooked = found != hooks().constEnd() && *found;
    if (!hooked && !fallbackHook())
        return dialog.exec();

    // Copied, since the hook may replace itself while it runs.
    const DialogHook hook = hooked ? *found : fallbackHook();
    dialog.setResult(QDialog::Rejected);
    dialog.show(); // the dialog's show-time work runs as under exec()
    const int result = hook(dialog);
    if (dialog.isVisible())
        dialog.done(result);
    return dialog.result();
}

int runModeless(QDialog& dialog)
{
    const auto found = hooks().constFind(QString::fromLatin1(dialog.metaObject()->className()));
    if ((found != hooks().constEnd() && *found) || fallbackHook())
        return runDialog(dialog);
    const TopMostOwnership ownership(dialog);
    dialog.setModal(false);
    dialog.show();
    if (dialog.isVisible()) {
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return dialog.result();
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

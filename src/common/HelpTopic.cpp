/*
 * Gives controls a help topic stored as a dynamic property and resolves a control's topic by
 * walking up its parents as far as its window. It also wires a Help button's click and a window's
 * F1 key to ShowHelpTopic. The F1 path is an event filter owned by the window: it finds the
 * focused control in that window, resolves its topic and runs the help call through runCommand.
 * The button path wraps the same call in guarded. Topic 0 means none.
 */
#include "HelpTopic.h"

#include "core/CommandGuard.h"
#include "core/HelpFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QVariant>

namespace {

const char* const HelpContextProperty = "HelpContext";

// F1 reaches the window from the focused control when the control leaves it, as every control
// but an editor of its own does.
class HelpKeyFilter : public QObject
{
public:
    explicit HelpKeyFilter(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses that reached the window itself count; other objects and event types
        // pass on untouched.
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // F1 with any modifier, such as Shift+F1, is not help and passes on.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget* focused = QApplication::focusWidget();
        // When the application's focus lies outside this window, the widget that last had focus
        // inside the window is used instead.
        if (!focused || !m_window->isAncestorOf(focused))
            focused = m_window->focusWidget();
        const int topic = HelpContextOf(focused ? focused : m_window);
        // With no topic the filter returns false, so the key goes on to normal handling.
        if (!topic)
            return false;
        runCommand([topic] { ShowHelpTopic(topic); });
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

void SetHelpContext(QWidget* control, int topic)
{
    control->setProperty(HelpContextProperty, topic);
}

int OwnHelpContext(const QWidget* control)
{
    // An unset property converts to 0, so a control never given a topic reports none.
    return control->property(HelpContextProperty).toInt();
}

int HelpContextOf(const QWidget* control)
{
    // The walk stops at the first nonzero topic or at the window boundary. Example: an edit (0) in
    // a group box (0) in a dialog (12) gives 12. If the dialog also has 0, the loop breaks and 0
    // is returned, and the owning main window is never asked.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (const int topic = OwnHelpContext(widget))
            return topic;
        if (widget->isWindow())
            break;
    }
    return 0;
}

void ConnectHelpButton(QAbstractButton* help, int topic)
{
    SetHelpContext(help, topic);
    QObject::connect(help, &QAbstractButton::clicked, help,
                     guarded([topic] { ShowHelpTopic(topic); }));
}

void InstallHelpKey(QWidget* window)
{
    // The filter is parented to the window, so it is deleted with it.
    window->installEventFilter(new HelpKeyFilter(window));
}

void InstallHelp(QWidget* window, QAbstractButton* help, int topic)
{
    ConnectHelpButton(help, topic);
    InstallHelpKey(window);
}

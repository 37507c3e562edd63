/*
 * Makes a mouse press on a caption move focus to its control, through an event filter that the
 * caption owns, and sets a label's buddy so that its accelerator reaches the same control.
 */
#include "CaptionClick.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

class CaptionClick : public QObject
{
public:
    // Parented to the caption, the filter is deleted along with it; the QPointer turns null if the
    // control is destroyed first.
    CaptionClick(QWidget* caption, QWidget* control) : QObject(caption), m_control(control)
    {
        caption->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_control && m_control->isEnabled() &&
            m_control->isVisible())
            m_control->setFocus(Qt::ShortcutFocusReason); // as the caption's accelerator does
        // The press is never consumed, so the caption still handles it as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_control;
};

} // namespace

void FocusOnCaptionClick(QWidget* caption, QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(caption))
        label->setBuddy(control);
    // With a null control, a label's buddy is cleared and no filter is made.
    if (control)
        new CaptionClick(caption, control);
}

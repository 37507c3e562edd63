#include "ReturnEntryHelp.h"

#include "ReturnEntryWindow.h"
#include "TaxPanel.h"
#include "common/HelpTopic.h"
#include "core/CommandGuard.h"
#include "core/HelpFile.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

TReturnEntryHelp::TReturnEntryHelp(TReturnEntryWindow& window) : QObject(&window), m_window(window)
{
    m_popup = new QMenu(&window);
    m_popup->setObjectName(QStringLiteral("popupHelp"));
    QAction* whatsThis = m_popup->addAction(QStringLiteral("What's this?"));
    whatsThis->setObjectName(QStringLiteral("popupHelpWhatsThis"));
    connect(whatsThis, &QAction::triggered, this, [this] {
        const int topic = m_attached ? OwnHelpContext(m_attached) : 0;
        if (topic)
            runCommand([topic] { ShowHelpTopic(topic); });
    });
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // A box's topic is F1's answer on its controls, not a control of its own.
        if (qobject_cast<TTaxPanel*>(child) || child->isWindow())
            continue;
        const int topic = TopicOf(child);
        if (!topic)
            continue;
        m_entries.push_back(
            {.control = child, .topic = topic, .whatsThis = OwnHelpContext(child) != 0});
        child->installEventFilter(this);
    }
    for (const QString& name : window.Descriptor().traits.helpOnDoubleClick)
        if (QWidget* control = window.ControlWidget(name)) {
            m_doubleClicked.emplace_back(control);
            control->installEventFilter(this);
        }
}

TReturnEntryHelp::~TReturnEntryHelp() = default;

int TReturnEntryHelp::TopicOf(const QWidget* control)
{
    if (!control)
        return 0;
    if (const int own = OwnHelpContext(control))
        return own;
    const auto* box = qobject_cast<const TTaxPanel*>(control->parentWidget());
    return box ? OwnHelpContext(box) : 0;
}

const TReturnEntryHelp::Entry* TReturnEntryHelp::entryOf(const QObject* control) const
{
    for (const Entry& entry : m_entries)
        if (entry.control == control)
            return &entry;
    return nullptr;
}

QWidget* TReturnEntryHelp::doubleClickTarget(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!qobject_cast<TTaxPanel*>(widget))
        return widget;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (OwnHelpContext(child))
            return child;
    return widget;
}

bool TReturnEntryHelp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const Entry* entry = entryOf(watched);
        if (!entry || !entry->whatsThis)
            break;
        // The popup belongs to the control while it has the focus; the popup's own opening
        // takes the focus without taking it from the control.
        if (event->type() == QEvent::FocusIn)
            m_attached = entry->control;
        else if (m_attached == watched &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_attached = nullptr;
        break;
    }
    case QEvent::ContextMenu:
        if (watched == m_attached.data()) {
            m_popup->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The right button of a control that carries the popup is the popup's, which the
        // context menu event that follows opens; the box's tab stop is designated elsewhere.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
            watched == m_attached.data())
            return true;
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            break;
        // The key comes to the focused control, or up from a part of it (a list's edit).
        const Entry* entry = entryOf(watched);
        if (!entry)
            break;
        runCommand([topic = entry->topic] { ShowHelpTopic(topic); });
        return true;
    }
    case QEvent::MouseButtonDblClick:
        for (const QPointer<QWidget>& listed : m_doubleClicked) {
            if (listed != watched)
                continue;
            QWidget* target = doubleClickTarget(watched);
            // The code's edit takes the focus first, as a click on it would; one that cannot
            // take it shows nothing.
            if (!target || !target->isEnabled() || !target->isVisible())
                return true;
            target->setFocus(Qt::MouseFocusReason);
            if (const int topic = OwnHelpContext(target))
                runCommand([topic] { ShowHelpTopic(topic); });
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

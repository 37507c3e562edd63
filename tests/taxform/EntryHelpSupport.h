#pragma once

#include "core/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

// Drives an entry window's help as a user would, offscreen: the help topic answers with the box
// that tells of it (the help file is not part of the system), which a scripted prompter takes.
namespace entryhelp {

inline QString topicText(int topic)
{
    return QStringLiteral("(topic %1)").arg(topic);
}

// A right click on the control: its press gives it the focus, the context menu follows. The
// window's help popup when that opened, else nullptr.
inline QMenu* rightClick(QWidget& window, QWidget& control)
{
    const QPoint at(2, 2);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&control, &in);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(control.mapToGlobal(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
    QCoreApplication::sendEvent(&control, &menu);
    auto* popup = window.findChild<QMenu*>(QStringLiteral("popupHelp"));
    return popup && popup->isVisible() ? popup : nullptr;
}

// A right click on the control offers "What's this?", which answers with the topic.
inline void expectWhatsThis(QWidget& window, QWidget& control, int topic)
{
    QMenu* popup = rightClick(window, control);
    ASSERT_NE(popup, nullptr) << "no \"What's this?\" on " << control.objectName().toStdString();
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions().front()->text(), QStringLiteral("What's this?"));
    {
        ScriptedPrompter prompts;
        prompts.expectContaining(QStringLiteral("What's this?"), topicText(topic), IDOK);
        popup->actions().front()->trigger();
    }
    popup->hide();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&control, &out);
}

// F1 on the focused control answers with the topic.
inline void expectF1(QWidget& control, int topic)
{
    ScriptedPrompter prompts;
    prompts.expectContaining(QStringLiteral("What's this?"), topicText(topic), IDOK);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &f1);
}

// A double-click on the control answers with the topic.
inline void expectDoubleClick(QWidget& control, int topic)
{
    ScriptedPrompter prompts;
    prompts.expectContaining(QStringLiteral("What's this?"), topicText(topic), IDOK);
    const QPoint at(2, 2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), QPointF(control.mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &twice);
}

} // namespace entryhelp

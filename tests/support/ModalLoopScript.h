#pragma once

#include "common/DialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Lets the dialogs that no hook answers run as in the program, each in its own modal loop, and
// hands the dialog in front to a script each time another one comes to the front (a dialog
// closing brings the one under it back). The script runs from the event loop, so what it does
// may open the next dialog, which the script then gets in turn; it returns false while the
// dialog is not ready for it (still busy with the work the script started), and gets the dialog
// again a moment later. A dialog still in front when the time allowed has run out fails the
// test and is rejected.
class ModalLoopScript
{
public:
    explicit ModalLoopScript(std::function<bool(QDialog& inFront)> step, int allowedMs = 20000)
        : m_step(std::move(step)), m_previous(setFallbackDialogHook({}))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, [this] {
            ADD_FAILURE() << "a dialog is still in front";
            m_expired = true;
        });
        m_deadline.start(allowedMs);
    }
    ~ModalLoopScript() { setFallbackDialogHook(std::move(m_previous)); }
    ModalLoopScript(const ModalLoopScript&) = delete;
    ModalLoopScript& operator=(const ModalLoopScript&) = delete;

    // The dialog in front as the user must find it: the active window and the modal one, owned
    // by the dialog whose run opened it (so that it stays above it), and top-most with it.
    static void expectInFrontOf(QDialog& dialog, const QWidget& opener)
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(&dialog, QApplication::activeWindow());
        EXPECT_EQ(&dialog, QApplication::activeModalWidget());
        const QWidget* owner = dialog.parentWidget();
        while (owner && owner != &opener)
            owner = owner->parentWidget();
        EXPECT_EQ(&opener, owner) << dialog.metaObject()->className()
                                  << " is owned by the dialog that opened it";
        if (opener.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
    }

    // Types the file's name into the file dialog and presses its button, as the user does.
    static void typeFileName(QFileDialog& dialog, const QString& file)
    {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        static_cast<QDialog&>(dialog).accept();
    }

private:
    void poll()
    {
        auto* front = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (front && m_expired) {
            front->reject();
            return;
        }
        if (!front || m_posted)
            return;
        if (front != m_front) {
            m_front = front;
            ++m_turn;
            m_done = false;
        }
        // A dialog whose step runs (it pressed a button whose work goes on) waits for its end.
        if (m_done || m_running.contains(front))
            return;
        m_posted = true;
        // Posted, so that the poll goes on while the script's work runs its own modal loops.
        QTimer::singleShot(0, &m_poll, [this, front = QPointer<QDialog>(front), turn = m_turn] {
            m_posted = false;
            if (!front)
                return;
            QDialog* const stepped = front;
            m_running.append(stepped);
            const bool done = m_step(*stepped);
            m_running.removeOne(stepped);
            // Another dialog came to the front meanwhile: this one is offered again when it is
            // back in front.
            if (turn == m_turn)
                m_done = done;
        });
    }

    std::function<bool(QDialog&)> m_step;
    DialogHook m_previous;
    QTimer m_poll;
    QTimer m_deadline;
    QPointer<QDialog> m_front;
    int m_turn = 0;
    bool m_done = false;
    bool m_posted = false;
    QList<QDialog*> m_running;
    bool m_expired = false;
};

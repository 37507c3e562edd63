/*
 * Holds the shared helpers of the print dialogs: button rows and labels for their set-up, plus the
 * pieces of a running job. showMessage, cancelAborts and pauseUnlessAborted share an `aborted`
 * flag owned by the caller. Cancel sets the flag through cancelAborts, and a pause ends once it is
 * set. The two message helpers compose the end text of a job from lists of copy labels.
 */
#include "PrintDialogParts.h"

#include "core/UserError.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <algorithm>

namespace DialogParts {

QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, bool okIsDefault)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(okIsDefault);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("bCancel"));
    // Only Cancel is wired here; the caller connects OK to whatever accepting means for it.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent of its own and belongs to whichever layout the caller adds it to.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QPushButton* plainButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // Without autoDefault a focused button does not take Enter away from the dialog's default
    // button.
    button->setAutoDefault(false);
    return button;
}

QLabel* valueLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void showMessage(QLabel* line, const QString& text)
{
    line->setText(text);
    // The job runs on the event thread, so without this the new text would not paint until the job
    // returned.
    QCoreApplication::processEvents();
}

bool cancelAborts(QDialog& dialog, bool busy, bool& aborted)
{
    if (!busy) {
        dialog.reject();
        return false;
    }
    // Once the operator has said Yes the job is aborted: nothing asks again or takes it back.
    if (aborted)
        return false;
    // Only a Yes sets the flag; a No leaves it false so a later Cancel asks again.
    aborted = ConfirmOperatorAbort();
    return aborted;
}

QString copyNames(const QStringList& copies)
{
    return copies.isEmpty() ? QStringLiteral("none") : copies.join(QStringLiteral(", "));
}

QString copiesPrintedAndSkipped(const QString& reason, const QStringList& printed,
                                const QStringList& skipped)
{
    const QString copies = QStringLiteral("Copies printed: %1; skipped: %2")
                               .arg(copyNames(printed), copyNames(skipped));
    // With an empty reason, printed {"B"} and skipped {} give "Copies printed: B; skipped: none".
    return reason.isEmpty() ? copies : reason + QStringLiteral(". ") + copies;
}

void pauseUnlessAborted(int ms, const bool& aborted)
{
    QElapsedTimer clock;
    clock.start();
    // The loop runs at least once, so events are handled even when ms is zero. It sleeps in slices
    // of at most 10 ms and checks the flag after each round of events, so an abort clicked during
    // the pause ends it within one slice; for ms = 25 the sleeps are about 10, 10 and 5 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!aborted && clock.elapsed() < ms)
            QThread::msleep(std::min<qint64>(10, ms - clock.elapsed()));
    } while (!aborted && clock.elapsed() < ms);
}

} // namespace DialogParts

/*
 * Implements the shared modal progress window that record loops drive. Showing it resets the bar
 * position, both counts, the item text and the cancel state, takes its caption from the operation
 * set beforehand, and centres it on its screen. The loop then feeds totals, positions and item
 * text, polls Cancelled, and ends with ShowResult, which opens the close gate, tells the counts
 * unless cancelled, and closes it. Close requests and Esc are refused until ShowResult sets
 * m_mayClose. Hiding puts the operation back to Import, so a caller sets it again before each
 * showing.
 */
#include "ImportProgressWindow.h"

#include "controls/FileCopyClip.h"
#include "core/UserError.h"

#include "common/LongLivedWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when the window is destroyed; instance() passes it to
// LongLivedInstance.
QPointer<TRollForwardAvi> g_instance;

// Shared by the constructor and showEvent, which puts the label back after a confirmed cancel
// turned it into Wait.
const QString kCancel = QStringLiteral("Cancel");

// Import falls through to the return after the switch, which also catches any value outside the
// enum, so TProgressOperation(7) gives Importing.
QString captionOf(TProgressOperation operation)
{
    switch (operation) {
    case TProgressOperation::Import:
        break;
    case TProgressOperation::Export:
        return QStringLiteral("Exporting");
    case TProgressOperation::PrintMailFile:
        return QStringLiteral("Creating...");
    case TProgressOperation::ClientBackup:
        return QStringLiteral("Creating backup...");
    }
    return QStringLiteral("Importing");
}

} // namespace

// A sheet of paper flying from one folder to the other, drawn by us in place of the system's
// file-copy clip. One run shows frames 0 to kLastFrame.
TRollForwardAvi::TRollForwardAvi(QWidget* parent) : QDialog(parent)
{
    // Each construction replaces the remembered instance.
    g_instance = this;
    setObjectName(QStringLiteral("RollForwardAvi"));
    setWindowTitle(captionOf(TProgressOperation::Import));
    // No border icons: the window ends only through ShowResult.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // The loop runs on this thread and lets events through for Cancel; nothing else of the
    // program may be used meanwhile.
    setWindowModality(Qt::ApplicationModal);

    m_clip = new TFileCopyClip(20, this);
    m_clip->setFixedSize(272, 60);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    m_workingOn = new QLabel(QStringLiteral("Working on: "), this);
    // The working-on labels stay hidden; SetProgressText still fills m_item and ProgressText reads
    // it back.
    m_workingOn->hide();
    m_item = new QLabel(this);
    m_item->setObjectName(QStringLiteral("lbItem"));
    m_item->hide();
    bCancel = new QPushButton(kCancel, this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Default button, so Enter presses Cancel, which still asks for confirmation first.
    bCancel->setDefault(true);
    connect(bCancel, &QPushButton::clicked, this, [this] { ClickCancel(); });

    auto* working = new QHBoxLayout;
    working->addWidget(m_workingOn);
    working->addWidget(m_item, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(bCancel);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_clip, 0, Qt::AlignHCenter);
    layout->addWidget(ProgressBar);
    layout->addLayout(working);
    layout->addLayout(buttonRow);
    // The fixed-size constraint makes the window exactly as big as its layout needs, so its width
    // comes from the bar's minimum set below.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Room for the callers' captions, such as "Importing 1099-MISC Information", beside the
    // title bar's own buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    // Bold title text width plus 140 pixels for the title bar's buttons; under the fixed-size
    // layout this becomes the whole window's width.
    ProgressBar->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(
                                     QStringLiteral("Importing 1099-MISC Information")) +
                                 140);
}

TRollForwardAvi::~TRollForwardAvi() = default;

TRollForwardAvi& TRollForwardAvi::instance()
{
    return LongLivedInstance(g_instance);
}

void TRollForwardAvi::SetOperation(TProgressOperation operation)
{
    m_operation = operation;
}

void TRollForwardAvi::SetTotalParts(int total)
{
    ProgressBar->setMaximum(total);
}

int TRollForwardAvi::TotalParts() const
{
    return ProgressBar->maximum();
}

void TRollForwardAvi::SetPartsComplete(int position)
{
    ProgressBar->setValue(position);
    // Events run on every position change, so a loop that never returns to the event loop still
    // repaints and gets the Cancel click; ClickCancel and its question can therefore run inside
    // this call.
    QCoreApplication::processEvents();
}

int TRollForwardAvi::PartsComplete() const
{
    return ProgressBar->value();
}

void TRollForwardAvi::SetProgressText(const QString& text)
{
    // After a confirmed cancel the label keeps showing Canceling... instead of the next record.
    if (!m_cancelled)
        m_item->setText(text);
}

QString TRollForwardAvi::ProgressText() const
{
    return m_item->text();
}

void TRollForwardAvi::ShowResult()
{
    m_clip->stop();
    m_clip->play(false);
    // Must be set before close() below, or closeEvent ignores the request and the window stays up.
    m_mayClose = true;
    if (!m_cancelled) {
        // mapTo gives the button's offset inside the window; adding x() and y() places the info
        // box at the button, 15 pixels lower.
        const QPoint button = bCancel->mapTo(this, QPoint(0, 0));
        ShowInfoAt(ResultText(), x() + button.x(), y() + button.y() + 15);
    }
    m_clip->stop();
    close();
}

QString TRollForwardAvi::ResultText() const
{
    // Shared tail of every message; for 12 done and 3 excluded it reads "12\r\nTotal records
    // excluded = 3" after the operation's own lead-in.
    const QString counts = QString::number(m_doneCount) +
                           QStringLiteral("\r\nTotal records excluded = ") +
                           QString::number(m_excludedCount);
    switch (m_operation) {
    case TProgressOperation::Import:
        break;
    case TProgressOperation::Export:
        return QStringLiteral("Export complete!\r\n\r\nTotal records exported = ") + counts;
    case TProgressOperation::PrintMailFile:
        return QStringLiteral("Print and Mail file successfully created!\r\n\r\n"
                              "Total records exported = ") +
               counts +
               QStringLiteral("\r\n\r\nTo send this file to the print and mail service, select "
                              "\"Print and Mail Service...\" from the \"Module\" menu.");
    case TProgressOperation::ClientBackup:
        return QStringLiteral("Client backup file successfully created!\r\n\r\n"
                              "Total records exported = ") +
               counts +
               QStringLiteral("\r\n\r\nTo restore this backup, select \"Restore\" from the "
                              "\"File\" menu.");
    }
    // Reached for Import and for any value outside the enum.
    return QStringLiteral("Import complete!\r\n\r\nTotal records imported = ") + counts;
}

void TRollForwardAvi::ClickCancel()
{
    // A second press while the loop winds down asks nothing again.
    if (m_cancelled || !ConfirmCancelProcess())
        return;
    // Only flags the run; the loop has to poll Cancelled and then call ShowResult, which skips the
    // counts message for a cancelled run.
    m_item->setText(QStringLiteral("Canceling..."));
    bCancel->setText(QStringLiteral("Wait"));
    m_cancelled = true;
}

bool TRollForwardAvi::AnimationRunning() const
{
    return m_clip->running();
}

// Every showing starts a fresh run: a position, counts or item text set before show() are cleared
// here, while the total from SetTotalParts is kept.
void TRollForwardAvi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    ProgressBar->setValue(0);
    m_doneCount = 0;
    m_excludedCount = 0;
    m_item->clear();
    m_cancelled = false;
    setWindowTitle(captionOf(m_operation));
    bCancel->setText(kCancel);
    bCancel->setFocus();
    m_clip->play(true);
    // Closes the gate that the previous ShowResult opened.
    m_mayClose = false;
    // Centres the outer frame, title bar included, on the whole screen geometry.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
}

void TRollForwardAvi::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_clip->stop();
    // Reset on hide so one caller's operation never carries into the next run.
    m_operation = TProgressOperation::Import;
}

void TRollForwardAvi::closeEvent(QCloseEvent* event)
{
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc reaches reject rather than closeEvent, so the gate is checked here too.
void TRollForwardAvi::reject()
{
    // Esc would end the window under the running loop.
    if (m_mayClose)
        QDialog::reject();
}

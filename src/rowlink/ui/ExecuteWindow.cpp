/*
 * Runs a fixed-size progress dialog, kept on top, for a mapping run: a clip, an icon that cycles,
 * a "record of count" pane and a Cancel button. SetRunning starts or stops the icon timer and the
 * clip, and SetRecord updates the pane and then calls onRecordShown. While a run goes, closing the
 * window is ignored, and Escape or Cancel asks for confirmation and sets m_cancelled on Yes. Each
 * time the dialog is shown, the cancelled state is cleared.
 */
#include "ExecuteWindow.h"

#include "controls/FileCopyClip.h"
#include "core/Prompter.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// The eight pictures the icon cycles through while the run goes.
const QStyle::StandardPixmap Icons[8] = {
    QStyle::SP_FileIcon,           QStyle::SP_FileDialogContentsView,
    QStyle::SP_ArrowRight,         QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DriveHDIcon,        QStyle::SP_ArrowDown,
    QStyle::SP_FileDialogListView, QStyle::SP_DialogSaveButton};

} // namespace

TfmExecute::TfmExecute(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmExecute"));
    setWindowTitle(QStringLiteral("Mapping Source to Destination"));
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the close and
    // minimize buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    // The clip plays up to frame 31 and again while the run goes.
    m_clip = new TFileCopyClip(31);
    layout->addWidget(m_clip, 1);
    auto* bar = new QHBoxLayout;
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("imIcon"));
    m_picture->setFixedSize(32, 32);
    bar->addWidget(m_picture);
    bar->addWidget(new QLabel(QStringLiteral("Record: ")));
    m_pane = new QLabel(QStringLiteral("0 of 0"));
    m_pane->setObjectName(QStringLiteral("pnRecord"));
    m_pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Wide enough for six-digit record counts, plus 8 pixels for the sunken frame.
    m_pane->setMinimumWidth(
        m_pane->fontMetrics().horizontalAdvance(QStringLiteral("999999 of 999999")) + 8);
    bar->addWidget(m_pane, 1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    bar->addWidget(m_cancel);
    layout->addLayout(bar);
    connect(m_cancel, &QPushButton::clicked, this, &TfmExecute::bCancelClick);
    m_iconTimer = new QTimer(this);
    m_iconTimer->setInterval(500);
    // Every 500 ms the next of the eight pictures is shown; the modulo wraps index 7 back to 0, so
    // one full cycle takes 4 seconds.
    connect(m_iconTimer, &QTimer::timeout, this, [this] { showIcon((m_icon + 1) % 8); });
    // Wide enough for the caption and the largest record count in this platform's fonts.
    setFixedSize(QSize(284, 100).expandedTo(sizeHint()).expandedTo(QSize(330, 100)));
}

void TfmExecute::SetRunning(bool running)
{
    m_running = running;
    if (running) {
        showIcon(0);
        m_iconTimer->start();
        m_clip->play(true);
    } else {
        m_iconTimer->stop();
        m_clip->stop();
        // A stopped run shows picture 1, not picture 0.
        showIcon(1);
    }
}

void TfmExecute::SetRecord(int n)
{
    m_record = n;
    m_pane->setText(progressText());
    // The callback runs after the pane text is set, so it sees the new progressText.
    if (onRecordShown)
        onRecordShown(*this);
}

QString TfmExecute::progressText() const
{
    return QString::number(m_record) + QStringLiteral(" of ") + QString::number(m_count);
}

void TfmExecute::bCancelClick()
{
    // A click while no run goes does nothing.
    if (!m_running)
        return;
    Sound::play(Sound::Kind::Question);
    // The icon stops cycling while the prompt waits for an answer.
    m_iconTimer->stop();
    Prompt prompt;
    prompt.kind = PromptKind::Confirmation;
    prompt.caption = promptKindCaption(PromptKind::Confirmation);
    prompt.text = QStringLiteral("Cancel this session?");
    prompt.buttons = {IDYES, IDNO};
    prompt.icon = PromptIcon::Question;
    // No leaves m_cancelled as it was.
    if (prompter().show(prompt) == IDYES)
        m_cancelled = true;
    // m_running is tested again rather than assumed, since the timer should start again only if
    // the run is still going.
    if (m_running)
        m_iconTimer->start();
}

void TfmExecute::showEvent(QShowEvent* event)
{
    // Clearing the flag on every show keeps an earlier cancellation from stopping the next run.
    SetCancelled(false);
    QDialog::showEvent(event);
}

void TfmExecute::closeEvent(QCloseEvent* event)
{
    // While running, the close request is ignored and the dialog stays open.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmExecute::reject()
{
    // Escape is the Cancel button while the run goes, never a way to close the window.
    if (m_running)
        bCancelClick();
    else
        QDialog::reject();
}

bool TfmExecute::clipPlaying() const
{
    return m_clip->running();
}

void TfmExecute::showIcon(int index)
{
    m_icon = index;
    // index must lie in 0..7; the timer's modulo and the fixed values 0 and 1 keep it there.
    m_picture->setPixmap(QApplication::style()->standardIcon(Icons[index]).pixmap(32, 32));
}

/*
 * Supplies the parts the print option dialogs share: client, target-printer and offset labels, the
 * meter, the message line, the Print/Close/Help buttons, a blink timer for the single-record
 * marker, and a running job's Busy and Aborted flags. Print runs the held print routine between
 * SetBusy(true) and SetBusy(false). SetBusy disables the copy group and turns Close into Cancel.
 * Cancel asks DialogParts whether to abort. Subclasses build their controls with the new… helpers
 * and override refreshButtons and jobAborted.
 */
#include "PrintOptionsDialog.h"

#include "PrintDialogParts.h"
#include "common/HelpTopic.h"
#include "common/HintText.h"
#include "common/PrinterInfo.h"
#include "controls/Meter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

QString FormatOffset(float value)
{
    // Zero reads "0.00"; other values get four decimals, with negatives in parentheses, so -0.125
    // gives "(0.1250)" and 0.5 gives "0.5000".
    if (value == 0)
        return QStringLiteral("0.00");
    const QString digits = QString::number(double(std::abs(value)), 'f', 4);
    return value < 0 ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
}

void TPrintOptionsDlg::refreshFedCopyA(QCheckBox* fedCopyA, bool copyAChecked)
{
    // Enabled only while Copy A is ticked; the caption turns red whenever the box is ticked,
    // whether enabled or not.
    fedCopyA->setEnabled(copyAChecked);
    // Only the caption turns red; the hint keeps the usual colours.
    fedCopyA->setStyleSheet(fedCopyA->isChecked() ? QStringLiteral("QCheckBox { color: red; }")
                                                  : QString());
    // The box is disabled while Copy A is unchecked, and still tells why.
    if (!copyAChecked)
        SetHint(fedCopyA, QStringLiteral("Preprinted forms have NOT been selected|"));
    else if (fedCopyA->isChecked())
        SetHint(fedCopyA, QStringLiteral("Preprinted Federal Copy A has been selected|"));
    else
        SetHint(fedCopyA, QStringLiteral("Preprinted non-Federal Copy A has been selected|"));
}

TPrintOptionsDlg::TPrintOptionsDlg(const QString& objectName, const QString& title, int blinkMs,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    gbDesignatedForms = new QGroupBox(QStringLiteral(" Designated Forms "), this);
    lbClientID = newLabel("lbClientID");
    lbClientName = newLabel("lbClientName");
    lbContact = newLabel("lbContact");
    lbTelephone = newLabel("lbTelephone");
    lbPrinter = newLabel("lbPrinter");
    lbServer = newLabel("lbServer");
    lbLocation = newLabel("lbLocation");
    lbPort = newLabel("lbPort");
    lbMessage = newLabel("lbMessage");
    lbSingleRecord = newLabel("lbSingleRecord");
    lbSingleRecord->setText(QStringLiteral("[ SINGLE RECORD ]"));
    lbSingleRecord->hide();

    // blinkMs is the blink interval; the timer runs only between startBlinking and stopBlinking.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(blinkMs);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        // Flips the marker only while a record is singled out; blink() is called on every tick
        // either way.
        if (SingleRecord > 0)
            lbSingleRecord->setVisible(!lbSingleRecord->isVisible());
        blink();
    });
}

void TPrintOptionsDlg::newButtons(int helpTopic)
{
    bPrint = new QPushButton(QStringLiteral("&Print"), this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bCancel = new QPushButton(QStringLiteral("Close"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    connect(bPrint, &QPushButton::clicked, this, &TPrintOptionsDlg::printClicked);
    connect(bCancel, &QPushButton::clicked, this, &TPrintOptionsDlg::cancelClicked);
    bHelp = DialogParts::plainButton(QStringLiteral("&Help"), "bHelp", this);
    InstallHelp(this, bHelp, helpTopic);
}

void TPrintOptionsDlg::printClicked()
{
    // A click that comes in while a job runs is not a second job.
    if (Busy || !m_printRoutine)
        return;
    SetBusy(true);
    // The guard clears Busy even if the routine throws; SetBusy also resets Aborted at both ends.
    const auto idle = qScopeGuard([this] { SetBusy(false); });
    m_printRoutine();
}

QLabel* TPrintOptionsDlg::newLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so names and paths show as typed and never as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

namespace {

QGroupBox* labelGroup(QWidget* parent, const QString& caption,
                      std::initializer_list<QLabel*> labels)
{
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    for (QLabel* label : labels)
        layout->addWidget(label);
    return group;
}

} // namespace

QGroupBox* TPrintOptionsDlg::clientGroup()
{
    return labelGroup(this, QStringLiteral(" Client "),
                      {lbClientID, lbClientName, lbContact, lbTelephone});
}

QGroupBox* TPrintOptionsDlg::targetGroup()
{
    return labelGroup(this, QStringLiteral(" Target Printer "),
                      {lbPrinter, lbServer, lbLocation, lbPort});
}

QGroupBox* TPrintOptionsDlg::offsetsGroup()
{
    // Created on this call, so this must run before any Set…Offset writes to them; each starts at
    // 0.00.
    lbCopyARowOffset = newLabel("lbCopyARowOffset");
    lbCopyAColOffset = newLabel("lbCopyAColOffset");
    lbSummaryRowOffset = newLabel("lbSummaryRowOffset");
    lbSummaryColOffset = newLabel("lbSummaryColOffset");
    for (QLabel* offset :
         {lbCopyARowOffset, lbCopyAColOffset, lbSummaryRowOffset, lbSummaryColOffset})
        offset->setText(FormatOffset(0));
    auto* offsets = new QGroupBox(QStringLiteral(" Offsets "), this);
    auto* grid = new QGridLayout(offsets);
    grid->addWidget(new QLabel(QStringLiteral("Copy A row / column"), offsets), 0, 0);
    grid->addWidget(lbCopyARowOffset, 0, 1);
    grid->addWidget(lbCopyAColOffset, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Summary row / column"), offsets), 1, 0);
    grid->addWidget(lbSummaryRowOffset, 1, 1);
    grid->addWidget(lbSummaryColOffset, 1, 2);
    return offsets;
}

TNeatoMeter* TPrintOptionsDlg::newMeter()
{
    Meter = new TNeatoMeter(this);
    Meter->setObjectName(QStringLiteral("Meter"));
    // A total of 1 with nothing completed until SetMeterTotal sets the real count.
    Meter->setTotal(1);
    Meter->setCompleted(0);
    Meter->setMinimumSize(Meter->sizeHint());
    return Meter;
}

void TPrintOptionsDlg::startBlinking()
{
    m_blinkTimer->start();
}

void TPrintOptionsDlg::stopBlinking()
{
    m_blinkTimer->stop();
}

void TPrintOptionsDlg::SetSingleRecord(int counter)
{
    SingleRecord = counter;
    // A counter above 0 singles out that record and starts the blink; 0 or less hides the marker
    // and leaves the timer as it was.
    lbSingleRecord->setVisible(counter > 0);
    if (counter > 0)
        startBlinking();
}

bool TPrintOptionsDlg::IsRecordSelected(int counter) const
{
    // With no single record every record is selected; with SingleRecord 3 only record 3 is.
    return SingleRecord <= 0 || SingleRecord == counter;
}

namespace {

// An offset is shown beside the copies as soon as it is set.
void setOffset(float& offset, QLabel* label, float value)
{
    offset = value;
    label->setText(FormatOffset(value));
}

} // namespace

void TPrintOptionsDlg::SetCopyARowOffset(float value)
{
    setOffset(CopyARowOffset, lbCopyARowOffset, value);
}

void TPrintOptionsDlg::SetCopyAColOffset(float value)
{
    setOffset(CopyAColOffset, lbCopyAColOffset, value);
}

void TPrintOptionsDlg::SetSummaryRowOffset(float value)
{
    setOffset(SummaryRowOffset, lbSummaryRowOffset, value);
}

void TPrintOptionsDlg::SetSummaryColOffset(float value)
{
    setOffset(SummaryColOffset, lbSummaryColOffset, value);
}

void TPrintOptionsDlg::SetMeterTotal(int total)
{
    Meter->setTotal(total);
    // Progress restarts at 0 for each new total.
    Meter->setCompleted(0);
}

void TPrintOptionsDlg::StepMeter()
{
    Meter->setCompleted(Meter->completed() + 1);
}

void TPrintOptionsDlg::SetMessage(const QString& text)
{
    DialogParts::showMessage(lbMessage, text);
    messageShown();
}

void TPrintOptionsDlg::ClearMessage()
{
    SetMessage(QString());
}

void TPrintOptionsDlg::SetBusy(bool flag)
{
    Busy = flag;
    // Aborted is cleared when a job starts and again when it ends.
    Aborted = false;
    gbDesignatedForms->setEnabled(!flag);
    bCancel->setText(flag ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    refreshButtons();
}

void TPrintOptionsDlg::ShowTarget(const QString& printerName, const QString& clientId,
                                  const QString& clientName, const QString& contact,
                                  const QString& telephone)
{
    TPrinterInfo info;
    GetPrinterInfo(printerName, info);
    lbPrinter->setText(info.PrinterName);
    // A printer with no server name shows as LOCAL.
    lbServer->setText(info.ServerName.isEmpty() ? QStringLiteral("LOCAL") : info.ServerName);
    lbLocation->setText(info.Location);
    lbPort->setText(info.PortName);
    lbClientID->setText(clientId);
    lbClientName->setText(clientName);
    lbContact->setText(contact);
    lbTelephone->setText(telephone);
}

void TPrintOptionsDlg::cancelClicked()
{
    // DialogParts decides from Busy and Aborted whether this click aborts; only then do the
    // subclass hook and the aborted message run.
    if (!DialogParts::cancelAborts(*this, Busy, Aborted))
        return;
    jobAborted();
    SetMessage(QLatin1String(DialogParts::JobAbortedMessage));
    refreshButtons();
}

void TPrintOptionsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Raised on each showing; the tooltips repeat printer and client names that a narrow label may
    // cut off.
    raise();
    lbPrinter->setToolTip(lbPrinter->text());
    lbClientName->setToolTip(lbClientName->text());
}

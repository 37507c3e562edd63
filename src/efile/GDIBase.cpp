/*
 * A modal dialog for printing designated forms, with check boxes for the form and its
 * instructions, read-only panels for the transmitter and the target printer, and a message line.
 * Print, Cancel and Help either emit signals or run CancelClick. While SetBusy(true) is in force,
 * the form boxes are locked, Print is disabled, and every way of closing the dialog is refused. In
 * that state Cancel asks the operator to confirm an abort and records the answer in m_aborted.
 * Clicking either form box reapplies the form rules, refreshes Print and clears any stale message.
 */
#include "GDIBase.h"

#include "common/CommandGuard.h"
#include "common/SystemHelpers.h"
#include "common/UserError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain-text format shows values from the data literally, never as rich text, and the object name
// lets the label be found by name.
QLabel* valueLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TGDIBaseDlg::TGDIBaseDlg(QWidget* parent) : QDialog(parent)
{
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("btPrint"));
    // Print stays disabled until UpdatePrint sees a checked form box.
    m_print->setEnabled(false);
    // Print is the default button so Enter prints, and Cancel and Help turn off auto-default so
    // focusing them does not take Enter away from Print.
    m_print->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_cancel->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btHelp"));
    m_help->setAutoDefault(false);

    m_designated = new QGroupBox(QStringLiteral(" Designated Forms "), this);
    m_designatedLayout = new QVBoxLayout(m_designated);
    m_chForm = new QCheckBox(m_designated);
    m_chForm->setObjectName(QStringLiteral("chForm"));
    m_chInstructions = new QCheckBox(m_designated);
    m_chInstructions->setObjectName(QStringLiteral("chInstructions"));
    m_chGeneral = new QCheckBox(m_designated);
    m_chGeneral->setObjectName(QStringLiteral("chGeneral"));
    // The general box starts disabled and is not connected below, so only the form and
    // instructions boxes drive formBoxClicked.
    m_chGeneral->setEnabled(false);
    m_designatedLayout->addWidget(m_chForm);
    m_designatedLayout->addWidget(m_chInstructions);
    m_designatedLayout->addWidget(m_chGeneral);

    auto* transmitter = new QGroupBox(QStringLiteral(" Transmitter Information "), this);
    auto* transmitterForm = new QFormLayout(transmitter);
    m_tin = valueLabel(transmitter, "lbTIN");
    m_name = valueLabel(transmitter, "lbName");
    m_contact = valueLabel(transmitter, "lbContact");
    m_telephone = valueLabel(transmitter, "lbTelephone");
    transmitterForm->addRow(QStringLiteral("TIN:"), m_tin);
    transmitterForm->addRow(QStringLiteral("Name:"), m_name);
    transmitterForm->addRow(QStringLiteral("Contact:"), m_contact);
    transmitterForm->addRow(QStringLiteral("Telephone:"), m_telephone);

    auto* printer = new QGroupBox(QStringLiteral(" Target Printer "), this);
    auto* printerForm = new QFormLayout(printer);
    m_printer = valueLabel(printer, "lbPrinter");
    m_server = valueLabel(printer, "lbServer");
    m_location = valueLabel(printer, "lbLocation");
    m_port = valueLabel(printer, "lbPort");
    printerForm->addRow(QStringLiteral("Printer:"), m_printer);
    printerForm->addRow(QStringLiteral("Server:"), m_server);
    printerForm->addRow(QStringLiteral("Location:"), m_location);
    printerForm->addRow(QStringLiteral("Port:"), m_port);

    auto* messages = new QGroupBox(QStringLiteral(" Messages "), this);
    auto* messageLayout = new QVBoxLayout(messages);
    m_message = valueLabel(messages, "lbMessage");
    m_message->setWordWrap(true);
    messageLayout->addWidget(m_message);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_designated, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(transmitter);
    layout->addWidget(printer);
    layout->addWidget(messages);

    for (QCheckBox* box : {m_chForm, m_chInstructions})
        connect(box, &QCheckBox::clicked, this, [this] { formBoxClicked(); });
    connect(m_print, &QPushButton::clicked, this, [this] { Q_EMIT printClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    // The help context goes out with the signal, so the receiver chooses the help page.
    connect(m_help, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(m_helpContext); });
}

// The form rules run first because they may change which boxes are checked, and UpdatePrint must
// read the final states.
void TGDIBaseDlg::formBoxClicked()
{
    applyFormRules();
    UpdatePrint();
    ClearMessage();
}

void TGDIBaseDlg::SetMessage(const QString& text)
{
    m_message->setText(text);
    // Processing events lets the label repaint during a long job that blocks the event loop, and
    // it also lets pending clicks such as Cancel run.
    QCoreApplication::processEvents();
}

void TGDIBaseDlg::ClearMessage()
{
    SetMessage(QString());
}

QString TGDIBaseDlg::Message() const
{
    return m_message->text();
}

QString TGDIBaseDlg::PrinterLabel() const
{
    return m_printer->text();
}

void TGDIBaseDlg::UpdatePrint()
{
    // With the form box checked and not busy, Print is enabled and takes Tab focus; with neither
    // box checked, it is disabled and NoFocus keeps Tab off it.
    const bool any = m_chForm->isChecked() || m_chInstructions->isChecked();
    m_print->setEnabled(any && !m_busy);
    m_print->setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
}

void TGDIBaseDlg::SetBusy(bool busy)
{
    m_busy = busy;
    // An abort is cleared at both the start and the end of a job, so an earlier answer never
    // carries into the next run.
    m_aborted = false;
    SetControlsLocked(m_designated, busy);
    // The form rules are reapplied once the designated group is unlocked.
    if (!busy)
        applyFormRules();
    m_print->setEnabled(!busy);
    m_print->setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
}

void TGDIBaseDlg::ShowPrinterInfo(const QString& device)
{
    // The device name is kept for later use, while the labels show the details GetPrinterInfo
    // resolved.
    m_printerDevice = device;
    TPrinterInfo info;
    GetPrinterInfo(device, info);
    m_printer->setText(info.PrinterName);
    m_server->setText(info.ServerName);
    m_location->setText(info.Location);
    m_port->setText(info.PortName);
}

void TGDIBaseDlg::SetTransmitterInfo(const QString& tin, const QString& name,
                                     const QString& contact, const QString& telephone)
{
    m_tin->setText(tin);
    m_name->setText(name);
    m_contact->setText(contact);
    m_telephone->setText(telephone);
}

// When idle, Cancel closes the dialog. During a job it only records the operator's confirmation in
// m_aborted and leaves the dialog open.
void TGDIBaseDlg::CancelClick()
{
    if (!m_busy) {
        reject();
        return;
    }
    m_aborted = ConfirmOperatorAbort();
    if (m_aborted)
        SetMessage(QStringLiteral("Job aborted by operator"));
}

// QDialog routes Escape and Cancel through reject, so while busy they do nothing and the dialog
// cannot close mid-job.
void TGDIBaseDlg::reject()
{
    if (!m_busy)
        QDialog::reject();
}

// The window's close button is refused the same way while a job runs.
void TGDIBaseDlg::closeEvent(QCloseEvent* event)
{
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

/*
 * Builds the shared print-options window: a designated-forms group with three boxes, value groups
 * for the transmitter and the target printer, a message line, and the Print, Cancel and Help
 * buttons. Dialogs built on it add their own controls to the designated group, override
 * applyFormRules and connect printClicked to their printing. Their print code brackets the job
 * with SetBusy(true) and SetBusy(false). While busy, Escape and the close box are refused, and
 * Cancel goes to the abort prompt.
 */
#include "GdiOptionsDialogBase.h"

#include "common/EntryKeyFilter.h"
#include "common/HelpTopic.h"
#include "common/PrinterInfo.h"
#include "core/CommandGuard.h"
#include "print/PrintDialogParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One line of a value group: the caption, the value label's object name, and where the pointer to
// the created label is stored.
struct ValueLine
{
    const char* caption;
    const char* objectName;
    QLabel** label;
};

// A group of "caption  value" lines; the value labels go where the lines say.
QGroupBox* valueGroup(QWidget* parent, const QString& title, std::initializer_list<ValueLine> lines)
{
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    for (const ValueLine& line : lines) {
        *line.label = DialogParts::valueLabel(group, line.objectName);
        form->addRow(QLatin1String(line.caption), *line.label);
    }
    return group;
}

} // namespace

TGDIBaseDlg::TGDIBaseDlg(int helpTopic, QWidget* parent) : QDialog(parent)
{
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("btPrint"));
    // Print starts disabled; UpdatePrint enables it once a form box is checked.
    m_print->setEnabled(false);
    m_print->setDefault(true);
    m_cancel = DialogParts::plainButton(QStringLiteral("Cancel"), "btCancel", this);
    m_help = DialogParts::plainButton(QStringLiteral("&Help"), "btHelp", this);

    m_designated = new QGroupBox(QStringLiteral(" Designated Forms "), this);
    m_designatedLayout = new QVBoxLayout(m_designated);
    m_chForm = new QCheckBox(m_designated);
    m_chForm->setObjectName(QStringLiteral("chForm"));
    m_chInstructions = new QCheckBox(m_designated);
    m_chInstructions->setObjectName(QStringLiteral("chInstructions"));
    m_chGeneral = new QCheckBox(m_designated);
    m_chGeneral->setObjectName(QStringLiteral("chGeneral"));
    // chGeneral stays disabled until a derived applyFormRules enables it.
    m_chGeneral->setEnabled(false);
    m_designatedLayout->addWidget(m_chForm);
    m_designatedLayout->addWidget(m_chInstructions);
    m_designatedLayout->addWidget(m_chGeneral);

    QGroupBox* transmitter = valueGroup(this, QStringLiteral(" Transmitter Information "),
                                        {{"TIN:", "lbTIN", &m_tin},
                                         {"Name:", "lbName", &m_name},
                                         {"Contact:", "lbContact", &m_contact},
                                         {"Telephone:", "lbTelephone", &m_telephone}});
    QGroupBox* printer = valueGroup(this, QStringLiteral(" Target Printer "),
                                    {{"Printer:", "lbPrinter", &m_printer},
                                     {"Server:", "lbServer", &m_server},
                                     {"Location:", "lbLocation", &m_location},
                                     {"Port:", "lbPort", &m_port}});

    auto* messages = new QGroupBox(QStringLiteral(" Messages "), this);
    auto* messageLayout = new QVBoxLayout(messages);
    m_message = DialogParts::valueLabel(messages, "lbMessage");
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

    // Only the first two boxes run the form rules; a click on chGeneral changes only its own
    // state.
    for (QCheckBox* box : {m_chForm, m_chInstructions})
        connect(box, &QCheckBox::clicked, this, [this] { formBoxClicked(); });
    // Print does no work here; the derived dialog's slot on printClicked does the printing.
    connect(m_print, &QPushButton::clicked, this, [this] { Q_EMIT printClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    InstallHelp(this, m_help, helpTopic);
}

void TGDIBaseDlg::formBoxClicked()
{
    applyFormRules();
    UpdatePrint();
    // A click also clears any message left from an earlier print.
    ClearMessage();
}

void TGDIBaseDlg::SetMessage(const QString& text)
{
    DialogParts::showMessage(m_message, text);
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
    const bool any = m_chForm->isChecked() || m_chInstructions->isChecked();
    m_print->setEnabled(any && !m_busy);
    // With no box checked, the disabled Print button also leaves the tab order.
    m_print->setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
}

void TGDIBaseDlg::SetBusy(bool busy)
{
    m_busy = busy;
    // Each change of busy clears the abort flag, so Aborted must be read before calling
    // SetBusy(false).
    m_aborted = false;
    SetControlsLocked(m_designated, busy);
    if (!busy)
        applyFormRules();
    // Print comes back enabled whatever the boxes show; a later UpdatePrint call restores the rule
    // that ties it to the boxes.
    m_print->setEnabled(!busy);
    m_print->setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
}

void TGDIBaseDlg::ShowPrinterInfo(const QString& device)
{
    // The device name is kept for PrinterDevice; the labels show what GetPrinterInfo found for it.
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

void TGDIBaseDlg::CancelClick()
{
    // cancelAborts gets the busy state and the abort flag, and the job-aborted message shows only
    // when it returns true.
    if (DialogParts::cancelAborts(*this, m_busy, m_aborted))
        SetMessage(QLatin1String(DialogParts::JobAbortedMessage));
}

void TGDIBaseDlg::reject()
{
    // Escape is ignored while printing, so the job cannot lose its dialog.
    if (!m_busy)
        QDialog::reject();
}

void TGDIBaseDlg::closeEvent(QCloseEvent* event)
{
    // The close box is refused while printing for the same reason.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

/*
 * Builds the PDF output dialog: two output checkboxes and three naming radio buttons in one
 * exclusive group. SetFormType resets the dialog for a return type. It prefixes the title, ticks
 * combine, unticks single file, clears the naming and enables each naming by what the type's
 * descriptor offers. Each naming toggle calls refreshOk, which enables OK only while NamingField
 * yields a field name.
 */
#include "PdfOptionsDialog.h"

#include "PrintDialogParts.h"
#include "common/HelpTopic.h"
#include "forms/FormDescriptor.h"
#include "platform/Sound.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int PdfHelpTopic = 2870;

} // namespace

TfmPDFOptions::TfmPDFOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmPDFOptions"));
    setWindowTitle(QStringLiteral("PDF Output Options"));
    // The bare caption is kept, so that each SetFormType builds "<type name> - PDF Output Options"
    // from it rather than from a title that already has a prefix.
    BaseCaption = windowTitle();

    chSingleFile = new QCheckBox(QStringLiteral("Write the entire file to a single PDF"), this);
    chSingleFile->setObjectName(QStringLiteral("chSingleFile"));
    chCombine =
        new QCheckBox(QStringLiteral("Write all of a recipient's returns to a single PDF"), this);
    chCombine->setObjectName(QStringLiteral("chCombine"));
    auto* group = new QGroupBox(QStringLiteral(" Select a File Naming Convention "), this);
    rbTIN = new QRadioButton(QStringLiteral("Taxpayer identification number (TIN)"), group);
    rbTIN->setObjectName(QStringLiteral("rbTIN"));
    rbAccount = new QRadioButton(QStringLiteral("Recipient account number"), group);
    rbAccount->setObjectName(QStringLiteral("rbAccount"));
    rbControl = new QRadioButton(QStringLiteral("Employee control number"), group);
    rbControl->setObjectName(QStringLiteral("rbControl"));
    auto* naming = new QButtonGroup(this);
    naming->addButton(rbTIN);
    naming->addButton(rbAccount);
    naming->addButton(rbControl);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbTIN);
    groupLayout->addWidget(rbAccount);
    groupLayout->addWidget(rbControl);
    // Both the button turned off and the one turned on emit toggled, and refreshOk only reads the
    // settled checked state.
    for (QRadioButton* choice : {rbTIN, rbAccount, rbControl})
        connect(choice, &QRadioButton::toggled, this, &TfmPDFOptions::refreshOk);

    QHBoxLayout* buttons = DialogParts::okCancelRow(this, bOK, bCancel);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    bHelp = DialogParts::plainButton(QStringLiteral("Help"), "bHelp", this);
    InstallHelp(this, bHelp, PdfHelpTopic);
    buttons->addWidget(bHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chSingleFile);
    layout->addWidget(chCombine);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Leaves the dialog in the reset state with no naming chosen, so OK starts disabled.
    SetFormType(-1);
}

namespace {

// A box of the type's entry window edits the field.
bool showsField(const TFormDescriptor& descriptor, const QString& field)
{
    // Scans every control of every box and stops at the first one bound to the field.
    for (const TFormBox& box : descriptor.boxes)
        for (const TBoxControl& control : box.controls)
            if (control.field == field)
                return true;
    return false;
}

} // namespace

void TfmPDFOptions::SetFormType(int formType)
{
    const TFormDescriptor* descriptor = FormDescriptorOf(formType);
    setWindowTitle(FormNameOf(formType) + QStringLiteral(" - ") + BaseCaption);
    chCombine->setChecked(true);
    chSingleFile->setChecked(false);
    // A radio button of an exclusive group cannot be unchecked while the group is exclusive.
    auto* group = rbTIN->group();
    group->setExclusive(false);
    for (QRadioButton* choice : {rbTIN, rbAccount, rbControl})
        choice->setChecked(false);
    group->setExclusive(true);
    // Without a descriptor the naming falls back to the field "TIN".
    TinField = descriptor ? descriptor->screen.tinField : QStringLiteral("TIN");
    rbTIN->setEnabled(true);
    // With no descriptor the account naming stays available, while the control naming needs a
    // descriptor whose boxes edit "Control".
    rbAccount->setEnabled(!descriptor || descriptor->hasAccount);
    rbControl->setEnabled(descriptor && showsField(*descriptor, QStringLiteral("Control")));
    // All three choices were just cleared, so this disables OK until the operator picks a naming.
    refreshOk();
}

QString TfmPDFOptions::NamingField() const
{
    // At most one button is checked in the exclusive group, so the order of these checks does not
    // change the result.
    if (rbTIN->isChecked())
        return TinField;
    if (rbAccount->isChecked())
        return QStringLiteral("Account");
    if (rbControl->isChecked())
        return QStringLiteral("Control");
    return QString();
}

void TfmPDFOptions::refreshOk()
{
    bOK->setEnabled(!NamingField().isEmpty());
}

void TfmPDFOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // Focus starts on the TIN choice, which is always enabled after SetFormType.
    rbTIN->setFocus();
    Sound::play(Sound::Kind::Default);
}

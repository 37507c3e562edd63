/*
 * Builds the 1099-LTC addressee dialog, where two radio buttons share one exclusive button group.
 * OK and Cancel are enabled only while one of them is ticked. Every show clears both choices and
 * disables both buttons, so each use starts with no addressee, and ItemIndex then reports the
 * choice as 0, 1 or -1.
 */
#include "LtcOptionsDialog.h"

#include "PrintDialogParts.h"
#include "platform/Sound.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmLTCOption::TfmLTCOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmLTCOption"));
    setWindowTitle(QStringLiteral("1099-LTC Addressee Option"));
    auto* group = new QGroupBox(QStringLiteral(" Address Mail Stub to "), this);
    rbPolicyholder = new QRadioButton(QStringLiteral("&Policyholder"), group);
    rbPolicyholder->setObjectName(QStringLiteral("rbPolicyholder"));
    rbInsured = new QRadioButton(QStringLiteral("&Insured"), group);
    rbInsured->setObjectName(QStringLiteral("rbInsured"));
    auto* choices = new QButtonGroup(this);
    choices->addButton(rbPolicyholder, 0);
    choices->addButton(rbInsured, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbPolicyholder);
    groupLayout->addWidget(rbInsured);

    // No default button: Enter chooses no addressee.
    QHBoxLayout* buttons = DialogParts::okCancelRow(this, bOK, bCancel, false);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    // idToggled fires for the button turned off as well as the one turned on, so the handler
    // ignores its arguments and reads the settled state through ItemIndex. Cancel stays disabled
    // along with OK until an addressee is ticked.
    connect(choices, &QButtonGroup::idToggled, this, [this](int, bool) {
        const bool chosen = ItemIndex() >= 0;
        bOK->setEnabled(chosen);
        bCancel->setEnabled(chosen);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

int TfmLTCOption::ItemIndex() const
{
    return rbPolicyholder->isChecked() ? 0 : rbInsured->isChecked() ? 1 : -1;
}

void TfmLTCOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    auto* group = rbPolicyholder->group();
    // An exclusive group does not let its checked button be unchecked, so the group drops
    // exclusivity just long enough to clear both choices.
    group->setExclusive(false);
    rbPolicyholder->setChecked(false);
    rbInsured->setChecked(false);
    group->setExclusive(true);
    // Disabled here directly, because the clearing emits no toggle when nothing was checked.
    bOK->setEnabled(false);
    bCancel->setEnabled(false);
    Sound::play(Sound::Kind::Default);
}

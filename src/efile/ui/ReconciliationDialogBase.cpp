#include "ReconciliationDialogBase.h"

#include "ReconciliationEdits.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TReconciliationDialog::TReconciliationDialog(QWidget* parent, const QString& objectName,
                                             const QString& title)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    m_header = new QLabel(this);
    m_reconciliation = new QGroupBox(QStringLiteral(" Reconciliation "), this);
    m_form = new QFormLayout(m_reconciliation);
    // Enter and full edits follow the preferences as in the entry windows: with Enter as Tab,
    // Enter moves on through the figures instead of pressing OK.
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);
}

TReconciliationDialog::~TReconciliationDialog()
{
    // A figure being typed reports itself when the window takes its focus away, after the
    // dialog's own parts are gone: nothing of it may reach them then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TReconciliationDialog::setHeader(const QString& year, const QString& ein,
                                      const QString& accountCaption, const QString& account)
{
    m_header->setText(
        QStringLiteral("Year: %1     FEIN: %2     %3 %4").arg(year, ein, accountCaption, account));
}

TReconciliationAmountEdit* TReconciliationDialog::amountRow(const QString& caption, bool readOnly,
                                                            QFormLayout* form)
{
    form = form ? form : m_form;
    auto* edit = new TReconciliationAmountEdit(form->parentWidget(), readOnly);
    form->addRow(caption, edit);
    return edit;
}

TReconciliationAmountEdit* TReconciliationDialog::amountRow(QWidget* caption, bool readOnly,
                                                            QFormLayout* form)
{
    form = form ? form : m_form;
    auto* edit = new TReconciliationAmountEdit(form->parentWidget(), readOnly);
    form->addRow(caption, edit);
    return edit;
}

void TReconciliationDialog::entered(TReconciliationAmountEdit* edit, Money& figure, Then then,
                                    Taken taken)
{
    connect(edit, &TReconciliationAmountEdit::valueEdited, this,
            [this, edit, &figure, then](Money value) { enter(edit, figure, value, then); });
    if (taken == Taken::AsTyped)
        connect(edit, &TReconciliationAmountEdit::valueTyped, this,
                [this, &figure, then](Money value) {
                    figure = value;
                    if (then == Then::Recalculate)
                        recalculate();
                });
}

void TReconciliationDialog::enter(TReconciliationAmountEdit* edit, Money& figure, Money amount,
                                  Then then)
{
    figure = amount;
    edit->setValue(amount);
    if (then == Then::Recalculate)
        recalculate();
}

void TReconciliationDialog::finishLayout(QLayout* body, QWidget* leading)
{
    // Made last, so that the buttons come last in the tab order.
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    if (leading)
        buttons->addWidget(leading);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // As in the entry windows, an edit entered by a click selects its text too when the
    // preference says so; a caret put mid-box would add the digits typed to the figure shown.
    SetEditsAutoSelect(this, ctx().prefs.AutoSelect);
}

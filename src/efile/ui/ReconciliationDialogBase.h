#pragma once

#include "common/DialogRunner.h"
#include "core/Money.h"

#include <QDialog>
#include <optional>

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TReconciliationAmountEdit;

// What the state reconciliation dialogs share: the header naming the employer, the
// " Reconciliation " group of amounts, the amounts the user enters (each kept in a figure of
// the dialog, most of them recomputing the others) and the OK and Cancel buttons.
class TReconciliationDialog : public QDialog
{
    Q_OBJECT
public:
    TReconciliationDialog(QWidget* parent, const QString& objectName, const QString& title);
    ~TReconciliationDialog() override;

protected:
    enum class Then { Keep, Recalculate };
    // When an entered amount reaches its figure: when the edit is left, or at each key typed.
    enum class Taken { OnExit, AsTyped };

    // The figures that follow from the entered ones, shown again.
    virtual void recalculate() = 0;

    void setHeader(const QString& year, const QString& ein, const QString& accountCaption,
                   const QString& account);
    // An amount row of the form (the reconciliation group's when none is given).
    TReconciliationAmountEdit* amountRow(const QString& caption, bool readOnly,
                                         QFormLayout* form = nullptr);
    TReconciliationAmountEdit* amountRow(QWidget* caption, bool readOnly,
                                         QFormLayout* form = nullptr);
    // What the user types into the edit goes into the figure, as the setter would put it; taken
    // as typed, the edit keeps the text typed until it is left.
    void entered(TReconciliationAmountEdit* edit, Money& figure, Then then,
                 Taken taken = Taken::OnExit);
    // The setter behind an entered amount: the figure, the edit, and what follows.
    void enter(TReconciliationAmountEdit* edit, Money& figure, Money amount, Then then);
    // The header, the body and the buttons row ([leading] ... OK Cancel) as the dialog's layout;
    // its edits then take the auto-select preference.
    void finishLayout(QLayout* body, QWidget* leading = nullptr);

    QGroupBox* reconciliationGroup() const { return m_reconciliation; }
    QFormLayout* reconciliationForm() const { return m_form; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_header;
    QGroupBox* m_reconciliation;
    QFormLayout* m_form;
    QPushButton* m_ok = nullptr;
};

// Shows a reconciliation dialog with the writer's figures; the figures entered, or nothing on
// Cancel.
template <class Dialog, class Figures>
std::optional<Figures> RunReconciliation(const Figures& given, QWidget* parent)
{
    Dialog dialog(parent);
    dialog.SetFigures(given);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Figures();
}

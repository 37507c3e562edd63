#pragma once

#include "ReconciliationDialogBase.h"
#include "efile/StateReconciliation.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

// "Maryland MW508 Reconciliation": the figures of Maryland's W-2 file, the withholding the
// employer reported and paid, the credit of an overpayment and the representative.
class Tmw508 : public TReconciliationDialog
{
    Q_OBJECT
public:
    explicit Tmw508(QWidget* parent = nullptr);

    // The writer's figures; the entered ones start at zero, the date today.
    void SetFigures(const TMw508Figures& given);
    TMw508Figures Figures() const;

    void SetWithholdingReported(Money amount);
    void SetTaxPaid(Money amount);
    void SetTaxExemptCredit(Money amount);
    void SetCredit(Money amount);
    bool creditEnabled() const;

private:
    void recalculate() override;

    TMw508Figures m_figures;
    TReconciliationAmountEdit *m_w2s, *m_gross, *m_reported, *m_stateLocal, *m_paid, *m_exempt,
        *m_due, *m_over, *m_credit, *m_refund;
    QLineEdit *m_name, *m_title, *m_telephone;
    QDateEdit* m_date;
    QRadioButton* m_completeYes;
};

// Shows the dialog for the writer; nothing on Cancel.
std::optional<TMw508Figures> ShowMarylandReconciliation(const TMw508Figures& given,
                                                        QWidget* parent = nullptr);

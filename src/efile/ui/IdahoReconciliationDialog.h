#pragma once

#include "ReconciliationDialogBase.h"
#include "efile/StateReconciliation.h"

#include <QTimer>

class QButtonGroup;
class QLabel;

// "State of Idaho - Reconciliation": the figures of Idaho's W-2 file, the filing cycle, the
// payments made and the penalties; OK only once a filing cycle is chosen.
class TIDW2 : public TReconciliationDialog
{
    Q_OBJECT
public:
    explicit TIDW2(QWidget* parent = nullptr);

    void SetFigures(const TIdahoFigures& given);
    TIdahoFigures Figures() const { return m_figures; }

    void SetFilingCycle(IdahoFilingCycle cycle);
    void SetPayments(Money amount);
    void SetJanuaryPayments(Money amount);
    void SetCalendarYearPayments(Money amount);
    void SetPenaltyOnTaxDue(Money amount);
    void SetInterestOnTaxDue(Money amount);
    void SetPenaltyForLateFiling(Money amount);

    bool okEnabled() const;
    bool splitPaymentsEnabled() const;

private:
    // Remaining tax due, total amount due and total due, and what the cycle enables.
    void recalculate() override;

    TIdahoFigures m_figures;
    QButtonGroup* m_cycles;
    QLabel* m_januaryCaption;
    QLabel* m_status;
    QTimer m_blink;
    TReconciliationAmountEdit *m_w2s, *m_wages, *m_withheld, *m_payments, *m_january, *m_calendar,
        *m_remaining, *m_penalty, *m_interest, *m_totalAmountDue, *m_lateFiling, *m_totalDue;
};

// Shows the dialog for the writer; nothing on Cancel.
std::optional<TIdahoFigures> ShowIdahoReconciliation(const TIdahoFigures& given,
                                                     QWidget* parent = nullptr);

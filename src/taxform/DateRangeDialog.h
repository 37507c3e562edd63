#pragma once

#include "reports/ControlReport.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QDateEdit;

// The dates a control report is narrowed to (the 1098-C's dates of contribution and of sale):
// for each range of the report a From and a To date, each with a check box that takes it as a
// bound. The window keeps the dialog, so its choices stay from one report to the next. OK
// refuses a To before its From; the choice goes to the report as bound conditions.
class TDateRangeDialog : public QDialog
{
    Q_OBJECT
public:
    // Each date starts at the first or last day of the tax year, not taken.
    TDateRangeDialog(const TDateRanges& ranges, int taxYear, QWidget* parent = nullptr);

    // The bounds taken, one per range of the report.
    std::vector<TDateBounds> Bounds() const;
    // Takes these bounds (an absent one unchecks its date).
    void SetBounds(const std::vector<TDateBounds>& bounds);
    // The recipient of the window's current return for the one-recipient choice: the check
    // box names it, unchecked, and is enabled (with the TIN as its hint) only for a TIN.
    void SetRecipient(const QString& name, const QString& tin);
    // The TIN of the one recipient chosen; empty when the choice is off.
    QString OneRecipientTin() const;

    // OK: the ranges in order; a To before its From is refused with the range's words, both of
    // its dates yellow and the focus on its From; otherwise the dialog closes with OK.
    void btOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pickers
    {
        QCheckBox* fromTaken = nullptr;
        QDateEdit* from = nullptr;
        QCheckBox* toTaken = nullptr;
        QDateEdit* to = nullptr;
    };
    const TDateRanges& m_ranges;
    std::vector<Pickers> m_pickers;
    QCheckBox* m_oneRecipient = nullptr;
    QString m_recipientTin;
};

#pragma once

#include "core/Money.h"

#include <QLineEdit>

// An amount edit of the reconciliation dialogs: shows ",0.00;(,0.00)", takes at most
// 999,999,999.99 and reports each change as a money value.
class TReconciliationAmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TReconciliationAmountEdit(QWidget* parent = nullptr, bool readOnly = false);

    Money value() const { return m_value; }
    // Shows the value without reporting a change.
    void setValue(Money value);
    // The largest amount accepted (the Maryland credit: the overpayment).
    void setMaximum(Money maximum) { m_maximum = maximum; }
    // A read-only count of W-2s, shown as ",0".
    void setCount(int count);

Q_SIGNALS:
    void valueEdited(Money value);

private:
    void display(Money value);

    Money m_value;
    Money m_maximum = Money::fromCents(99999999999);
};

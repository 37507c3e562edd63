#pragma once

#include "core/Money.h"

#include <QLineEdit>

class FigureValidator;

// An amount edit of the reconciliation dialogs: shows ",0.00;(,0.00)" and takes at most
// 999,999,999.99, or, made a count, shows ",0;(,0)" and takes at most 99,999. A key that would
// leave a text that does not read as such a figure (or as a negative one) is refused with a
// beep, so the figure the edit reports is always the one it shows.
class TReconciliationAmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TReconciliationAmountEdit(QWidget* parent = nullptr, bool readOnly = false);

    Money value() const { return m_value; }
    // Shows the value without reporting a change.
    void setValue(Money value);
    // The largest amount accepted (the Maryland credit: the overpayment).
    void setMaximum(Money maximum);
    // Makes the edit a count of W-2s and shows the count.
    void setCount(int count);

Q_SIGNALS:
    // The figure once the edit is left, shown in its format.
    void valueEdited(Money value);
    // The figure at each key typed, the text left as typed.
    void valueTyped(Money value);

private:
    void display(Money value);

    Money m_value;
    FigureValidator* m_figure;
};

#pragma once

#include "core/Money.h"

#include <QValidator>

class QLineEdit;

// Reads the texts typed into an amount edit of a dialog: digits with thousands separators and at
// most the figure's decimals, no larger than the maximum. What the user enters there (payments,
// credits, sick-pay tax) is never negative. A text of separators alone is typed on and read as
// nothing; anything else is refused, so the figure read is always the one shown.
class FigureValidator : public QValidator
{
public:
    struct Reading
    {
        State state;
        Money value;
    };

    using QValidator::QValidator;

    int decimals = 2;
    Money maximum = Money::fromCents(99999999999);

    Reading read(const QString& text) const;
    State validate(QString& input, int&) const override { return read(input).state; }
    // Separators without a digit, left so, read as nothing.
    void fixup(QString& input) const override;
};

// Gives the edit a figure validator, whose refusals beep.
FigureValidator* SetFigureValidator(QLineEdit* edit);

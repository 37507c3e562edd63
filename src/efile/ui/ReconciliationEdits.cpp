#include "ReconciliationEdits.h"

#include "common/EntryKeyFilter.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

// Reads the texts typed into a figure edit: digits with thousands separators and at most the
// figure's decimals, no larger than the maximum. What the user enters (payments, credits,
// penalties) is never negative; only the figures the dialog computes show in parentheses. A text
// of separators alone is typed on; anything else is refused.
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

    Reading read(const QString& text) const
    {
        bool point = false;
        int fraction = 0;
        QString number;
        for (const QChar ch : text) {
            const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            if (digit && point && fraction == decimals)
                return {Invalid, Money()};
            if (digit) {
                number += ch;
                fraction += point ? 1 : 0;
            } else if (ch == QLatin1Char('.') && !point && decimals > 0) {
                point = true;
                number += ch;
            } else if (ch != QLatin1Char(',') || point) {
                return {Invalid, Money()};
            }
        }
        if (!hasDigit(number))
            return {text.isEmpty() ? Acceptable : Intermediate, Money()};
        Money value;
        if (!Money::parse(number, value) || value > maximum)
            return {Invalid, Money()};
        return {Acceptable, value};
    }

    State validate(QString& input, int&) const override { return read(input).state; }

    // Separators without a digit, left so, read as nothing.
    void fixup(QString& input) const override
    {
        if (read(input).state == Intermediate)
            input.clear();
    }

private:
    static bool hasDigit(const QString& text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
    }
};

TReconciliationAmountEdit::TReconciliationAmountEdit(QWidget* parent, bool readOnly)
    : QLineEdit(parent), m_figure(new FigureValidator(this))
{
    setAlignment(Qt::AlignRight);
    setReadOnly(readOnly);
    setValidator(m_figure);
    BeepOnRefusedInput(this);
    // Wide enough for the largest amount it takes, so that no digit is hidden.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("(999,999,999.99)")) + 6,
                     fontMetrics().height());
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width());
    display(Money());
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const FigureValidator::Reading reading = m_figure->read(this->text());
        if (reading.state != QValidator::Acceptable) {
            display(m_value);
            return;
        }
        const bool changed = reading.value != m_value;
        display(reading.value);
        if (changed)
            Q_EMIT valueEdited(reading.value);
    });
}

void TReconciliationAmountEdit::setValue(Money value)
{
    display(value);
}

void TReconciliationAmountEdit::setMaximum(Money maximum)
{
    m_figure->maximum = maximum;
}

void TReconciliationAmountEdit::setCount(int count)
{
    m_figure->decimals = 0;
    m_figure->maximum = Money::fromDollars(99999);
    display(Money::fromDollars(count));
}

void TReconciliationAmountEdit::display(Money value)
{
    m_value = value;
    QString text = (value.isNegative() ? -value : value).toDisplayText();
    if (m_figure->decimals == 0)
        text.chop(3);
    setText(value.isNegative() ? QLatin1Char('(') + text + QLatin1Char(')') : text);
}

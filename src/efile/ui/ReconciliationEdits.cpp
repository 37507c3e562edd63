#include "ReconciliationEdits.h"

#include "common/FigureValidator.h"

#include <QStyle>
#include <QStyleOptionFrame>

TReconciliationAmountEdit::TReconciliationAmountEdit(QWidget* parent, bool readOnly)
    : QLineEdit(parent), m_figure(SetFigureValidator(this))
{
    setAlignment(Qt::AlignRight);
    setReadOnly(readOnly);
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
    // Separators alone, which the edit takes while typed, read as nothing, as on leaving.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const FigureValidator::Reading reading = m_figure->read(text);
        if (reading.state != QValidator::Invalid)
            Q_EMIT valueTyped(reading.value);
    });
}

void TReconciliationAmountEdit::setValue(Money value)
{
    // A figure being typed keeps its text, caret and all, while the totals follow it: it is
    // shown in its format when it is left.
    if (hasFocus() && !isReadOnly()) {
        const FigureValidator::Reading reading = m_figure->read(text());
        if (reading.state != QValidator::Invalid && reading.value == value)
            return;
    }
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

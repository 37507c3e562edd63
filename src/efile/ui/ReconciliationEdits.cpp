#include "ReconciliationEdits.h"

#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>

TReconciliationAmountEdit::TReconciliationAmountEdit(QWidget* parent, bool readOnly)
    : QLineEdit(parent)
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
        QString text = this->text().trimmed();
        text.remove(QLatin1Char(','));
        const bool negative = text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'));
        if (negative)
            text = text.mid(1, text.size() - 2);
        Money value;
        if (text.isEmpty())
            value = Money();
        else if (!Money::parse(text, value)) {
            display(m_value);
            return;
        }
        if (negative)
            value = -value;
        if (value > m_maximum)
            value = m_maximum;
        if (value < -m_maximum)
            value = -m_maximum;
        const bool changed = value != m_value;
        display(value);
        if (changed)
            Q_EMIT valueEdited(value);
    });
}

void TReconciliationAmountEdit::setValue(Money value)
{
    display(value);
}

void TReconciliationAmountEdit::setCount(int count)
{
    m_value = Money();
    setText(QLocale(QLocale::English, QLocale::UnitedStates).toString(count));
}

void TReconciliationAmountEdit::display(Money value)
{
    m_value = value;
    setText(value.isNegative() ? QLatin1Char('(') + (-value).toDisplayText() + QLatin1Char(')')
                               : value.toDisplayText());
}

#include "HintText.h"

#include <QAction>
#include <QWidget>

QString HintShortPart(const QString& hint)
{
    return hint.section(QLatin1Char('|'), 0, 0).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QString HintLongPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty("hint", hint);
    widget->setToolTip(HintShortPart(hint));
    widget->setStatusTip(HintLongPart(hint));
}

void SetHint(QAction* action, const QString& hint)
{
    action->setProperty("hint", hint);
    action->setToolTip(HintShortPart(hint));
    action->setStatusTip(HintLongPart(hint));
}

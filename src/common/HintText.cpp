/*
 * Splits a hint at its first '|' into a tooltip part and a status-tip part, and applies both, with
 * the raw hint as a "hint" property, to a widget or an action.
 */
#include "HintText.h"

#include <QAction>
#include <QWidget>

QString HintShortPart(const QString& hint)
{
    // Takes the text before the first bar, or the whole hint when there is no bar:
    // "Save~file|Saves it" gives "Save\nfile".
    return hint.section(QLatin1Char('|'), 0, 0).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QString HintLongPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // With no bar the long part is the whole hint, with any '~' left as written.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

namespace {
// A control and a menu action carry a hint alike.
template <class Item> void setHintOf(Item* item, const QString& hint)
{
    item->setProperty("hint", hint);
    item->setToolTip(HintShortPart(hint));
    item->setStatusTip(HintLongPart(hint));
}
} // namespace

void SetHint(QWidget* widget, const QString& hint)
{
    setHintOf(widget, hint);
}

void SetHint(QAction* action, const QString& hint)
{
    setHintOf(action, hint);
}

// Finding and ordering the returns of an entry window: the Order By menu, File > Locate and the
// correction's fetch of the source filer's return.

#include "ReturnEntryWindow.h"

#include <QAction>

void TReturnEntryWindow::muMainOrderByClick()
{
    const bool ready = m_table.isActive() && m_table.state() == TableState::Browse &&
                       !isActive(Activity::Importing) && !isActive(Activity::RunningBatch) &&
                       !isActive(Activity::Printing);
    const QString current = m_table.isActive() ? m_table.indexName() : QString();
    for (QAction* item : m_orderItems) {
        item->setEnabled(ready);
        item->setChecked(item->data().toString() == current);
    }
}

void TReturnEntryWindow::SetOrder(const QString& indexName)
{
    muMainOrderByClick();
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    m_table.setIndexName(indexName);
    muMainOrderByClick();
    UpdateNavButtons();
}

/*
 * Serves a list view from two callbacks, one for the row count and one for a row's text, called
 * only when the view asks; setLines swaps both inside a model reset.
 */
#include "LineListModel.h"

void TLineListModel::setLines(Count count, Line line, int longestLine, QSize character)
{
    beginResetModel();
    m_count = std::move(count);
    m_line = std::move(line);
    // Two characters of margin are added: a longest line of 10 with 8-pixel characters gives rows
    // 96 pixels wide.
    m_rowSize = longestLine > 0 ? QSize(character.width() * (longestLine + 2), character.height())
                                : QSize();
    endResetModel();
}

int TLineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_count ? 0 : m_count();
}

QVariant TLineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_line)
        return {};
    if (role == Qt::DisplayRole)
        return m_line(index.row());
    if (role == Qt::SizeHintRole && m_rowSize.isValid())
        return m_rowSize;
    return {};
}

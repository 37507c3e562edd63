/*
 * Presents a Table cursor to Qt item views as rows and columns. The columns are a fixed list of
 * field names, resolved lazily to the cursor's field indexes. The cursor's signals drive model
 * resets, repaints of the current row and currentRowChanged. Each field's type decides the display
 * text, alignment and check state, and a per-column text function can take over the text.
 * Checkable Boolean columns write back through edit and post on the cursor, after moving it to the
 * clicked row.
 */
#include "TableModel.h"

#include "FieldValue.h"
#include "Table.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/Money.h"

TableModel::TableModel(Table& table, const QStringList& fieldNames, QObject* parent)
    : QAbstractTableModel(parent), m_table(&table), m_fieldNames(fieldNames), m_titles(fieldNames)
{
    // A change of the data set can change both the rows and the fields, so the model resets, which
    // also drops the cached field indexes.
    connect(&table, &Table::dataSetChanged, this, &TableModel::reset);
    // Starting or ending an edit changes what the current row shows, not the rows.
    const auto showCurrentRow = [this] {
        // The range check covers an inactive cursor, where rowCount is 0, and a position of -1.
        const int row = currentRow();
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    };
    connect(&table, &Table::stateChanged, this, showCurrentRow);
    connect(&table, &Table::recordChanged, this, showCurrentRow);
    connect(&table, &Table::scrolled, this, [this] { Q_EMIT currentRowChanged(currentRow()); });
}

void TableModel::reset()
{
    // Clearing between begin and end makes the first data call after the reset resolve the field
    // names again, against the fields the cursor has now.
    beginResetModel();
    m_fieldIndexes.clear();
    endResetModel();
}

void TableModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_titles.size())
        return;
    m_titles[column] = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void TableModel::setColumnCheckable(int column, bool checkable)
{
    // Removing first keeps each column in the list at most once, so two calls with true and one
    // with false leave the column unchecked.
    m_checkableColumns.removeAll(column);
    if (checkable)
        m_checkableColumns << column;
}

void TableModel::setColumnText(int column, RowText text)
{
    // An empty function removes the column's override, and the column goes back to showing its
    // stored value.
    if (text)
        m_rowTexts[column] = std::move(text);
    else
        m_rowTexts.erase(column);
}

int TableModel::currentRow() const
{
    // QPointer becomes null once the table is destroyed, so -1 then stands for no current row.
    return m_table ? m_table->position() : -1;
}

void TableModel::setCurrentRow(int row)
{
    // The move is skipped when the cursor already stands on the row, and an inactive cursor is
    // never moved.
    if (m_table && m_table->isActive() && row != currentRow())
        m_table->moveTo(row);
}

int TableModel::fieldIndex(int column) const
{
    // The cache is filled once per reset, with one entry per field name and -1 for a name the
    // cursor lacks. While the cursor is inactive the cache stays empty, and the lookup is tried
    // again on the next call.
    if (m_fieldIndexes.empty() && m_table && m_table->isActive())
        for (const QString& name : m_fieldNames) {
            const Field* field = m_table->findField(name);
            m_fieldIndexes.push_back(field ? field->index() : -1);
        }
    // A column beyond the cache maps to -1, for example column 5 of a 3-name list, or any column
    // while the cache is empty.
    return column < int(m_fieldIndexes.size()) ? m_fieldIndexes[std::size_t(column)] : -1;
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_table || !m_table->isActive())
        return 0;
    return m_table->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table || !m_table->isActive())
        return QVariant();
    const int field = fieldIndex(index.column());
    if (field < 0)
        return QVariant();
    const FieldType type = m_table->field(field).type();
    // A Boolean field gives only a check state, and any nonzero stored value counts as checked. It
    // gets no display text below, so the cell shows just the mark.
    if (role == Qt::CheckStateRole && type == FieldType::Boolean)
        return m_table->valueAt(index.row(), field).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return type == FieldType::Currency || type == FieldType::Integer ||
                       type == FieldType::SmallInt || type == FieldType::AutoInc ||
                       type == FieldType::Float
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || type == FieldType::Boolean)
        return QVariant();
    // A column text function takes precedence over the stored value, and it is called with the row
    // being painted, not with the cursor's current row.
    if (const auto text = m_rowTexts.find(index.column()); text != m_rowTexts.end())
        return text->second(*m_table, index.row());
    const QVariant stored = m_table->valueAt(index.row(), field);
    // A null Currency value skips Money and goes to the generic text conversion.
    if (type == FieldType::Currency && !stored.isNull())
        return Money::fromRaw(stored.toLongLong()).toDisplayText();
    return dbvalue::toText(type, stored);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_titles.size() ? m_titles.at(section) : QVariant();
    // Rows are numbered from 1 in the vertical header, so section 0 shows 1.
    return section + 1;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // A cell gets a check box only when its column is marked checkable, the cursor is active and
    // can be modified, and the column is bound to a Boolean field. If any test fails, the base
    // flags are returned.
    if (!index.isValid() || !m_checkableColumns.contains(index.column()) || !m_table ||
        !m_table->isActive() || !m_table->canModify())
        return result;
    const int field = fieldIndex(index.column());
    if (field >= 0 && m_table->field(field).type() == FieldType::Boolean)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check-box toggles are accepted, and only where flags offers one, so a cell that lost
    // its check box since it was painted is refused.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const int field = fieldIndex(index.column());
    // A click comes from the event loop: a refused edit (a lock, a conflict) is shown, not thrown.
    return runCommand([&] {
        // The edit acts on the cursor's current record, so the cursor must first stand on the
        // clicked row. If it cannot move there, the command is aborted.
        setCurrentRow(index.row());
        if (currentRow() != index.row())
            throw EAbort();
        m_table->edit();
        try {
            // The check state is compared as an int because views send it as an integer variant.
            m_table->field(field).setAsBool(value.toInt() == Qt::Checked);
            m_table->post();
        } catch (...) {
            if (m_table->state() != TableState::Browse)
                m_table->cancel();
            throw;
        }
    });
}

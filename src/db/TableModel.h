#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class Table;

// A grid's view of a cursor: one row per record in the cursor's order, the columns chosen by
// field name. Amounts show with thousands separators, Booleans as check marks. The model
// follows the cursor (resets when its rows change, reports the current row when it moves) and
// moves the cursor when the grid selects a row.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TableModel(Table& table, const QStringList& fieldNames, QObject* parent = nullptr);

    void setColumnTitle(int column, const QString& title);
    // A Boolean column whose check marks the user can change; each change is posted at once.
    void setColumnCheckable(int column, bool checkable = true);
    // A column whose text each row forms from its own stored fields (Table::valueAt): the
    // cursor calculates its calculated fields for its current row only.
    using RowText = std::function<QString(Table& table, int row)>;
    void setColumnText(int column, RowText text);
    int currentRow() const;
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void reset();
    int fieldIndex(int column) const;

    QPointer<Table> m_table;
    QStringList m_fieldNames;
    QStringList m_titles;
    QList<int> m_checkableColumns;
    std::map<int, RowText> m_rowTexts;
    mutable std::vector<int> m_fieldIndexes;
};

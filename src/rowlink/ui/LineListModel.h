#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <functional>

// The lines of a view that shows a whole file (the Source and Output tabs): each line is asked
// for only when it is painted, so a million lines cost the view nothing beyond the file held.
class TLineListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using Count = std::function<int()>;
    using Line = std::function<QString(int row)>;

    explicit TLineListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // The lines shown from now on; longestLine (in characters) sets the width of every row, so
    // that the view scrolls to the end of the longest without measuring each line.
    void setLines(Count count, Line line, int longestLine, QSize character);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Count m_count;
    Line m_line;
    QSize m_rowSize;
};

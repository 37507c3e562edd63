#pragma once

#include "forms/ReturnBatch.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class Table;

// Limits a bulk change of an entry window (the Set and Clear tools of its indicators) to a
// range of returns: the user picks a column, retrieves its distinct values, marks a From and a
// To value (or one, or none) and presses Begin. One instance is reused by every window.
class TfmSelectRangeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSelectRangeDlg(QWidget* parent = nullptr);
    ~TfmSelectRangeDlg() override;

    // Rebuilds the filter list for the form and selects "ID Number".
    void SetFormName(const QString& formName);
    // The window's return table: its database, name and definition.
    void SetTable(Table& table);
    // Selects the column of that field when the list offers it.
    void SetDefaultFilter(const QString& field);
    // The range marked when the dialog ended with Begin; the whole table when nothing was marked.
    TReturnRange Range() const { return m_range; }

    // As choosing the column in the combo: the range is reset and the values closed.
    void SelectFilter(const QString& field);
    QString SelectedCaption() const;
    QString SelectedField() const;
    // Reads the column's distinct values in ascending order. An error of the query shows in the
    // engine's error box and leaves the values closed.
    void Retrieve();
    bool ValuesOpen() const { return m_valuesOpen; }
    QStringList Values() const;
    int CurrentValue() const;
    void SetCurrentValue(int row);
    void MarkFrom();
    void MarkTo();
    void ResetRange();
    // 1-based rows of the marks; 0 when not marked.
    int RangeStart() const { return m_rangeStart; }
    int RangeEnd() const { return m_rangeEnd; }
    QString DescribeRange() const;
    // Asks whether to go on with the range; Yes ends the dialog with OK.
    void Begin();

    QComboBox* filterCombo() const { return cbFilters; }
    QTableView* valuesGrid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_search; }
    QPushButton* fromButton() const { return m_from; }
    QPushButton* toButton() const { return m_to; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* beginButton() const { return m_begin; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ValuesModel;

    void filterChanged();
    void closeValues();
    void readValues();
    void UpdateButtons();
    void moveTo(int row);
    void locate(const QString& text);
    void showMarks();
    TReturnRange markedRange() const;

    QList<TRangeColumn> m_columns;
    QPointer<Table> m_table;
    bool m_valuesOpen = false;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    TReturnRange m_range;

    QLabel* m_filterPane = nullptr;
    QComboBox* cbFilters = nullptr;
    QPushButton* m_retrieve = nullptr;
    ValuesModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_endAction = nullptr;
    QToolButton* m_searchPicture = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QToolButton*> m_navigator;
    QPushButton* m_from = nullptr;
    QPushButton* m_to = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_display = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_cancel = nullptr;
};

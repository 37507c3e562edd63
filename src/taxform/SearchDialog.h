#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QItemSelectionModel;
class QLineEdit;
class QPushButton;
class QTableView;
class Table;
class TableModel;
class SearchGridModel;

// A column of the search over a table's records that File > Locate and the correction's fetch
// show: a field of the table, its width in characters of the grid font and its title.
struct TSearchColumn
{
    QString field;
    int width = 10;
    QString title;
    // A Boolean field the user ticks in the grid; each tick is posted at once. A Boolean column
    // without it shows its mark read-only.
    bool check = false;
    // How a date column shows its dates ("MM/dd/yy"); empty: as every grid shows a date.
    QString picture;
};

// Searches a table in a grid of its records: the user picks the index to search by (a grid
// column that leads an index, or a click on that column's title) and types a value, which moves
// the table to the nearest record. The dialog moves the caller's own cursor: the grid follows
// the table's current record and a row chosen in the grid becomes the table's current record,
// so whatever is current when the dialog ends is the caller's result. Rows are never deleted
// from the grid.
class TSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TSearchDialog(Table& table, QWidget* parent = nullptr);
    ~TSearchDialog() override;

    Table& table() const { return m_table; }
    void SetColumns(const std::vector<TSearchColumn>& columns);
    const std::vector<TSearchColumn>& Columns() const { return m_columns; }

    // The index searched on is the table's index: choosing one switches the table to it, and
    // the caller puts its own order back afterwards if it wants to.
    QString SearchIndex() const;
    void SetSearchIndex(const QString& indexName);

    // Each typed value; the default brings the table back to browse mode and moves it to the
    // nearest record on its current index (the first record for an empty value).
    std::function<void(const QString& value)> onSearch;
    // As typing the value into the search field; the search's errors go to the caller.
    void Search(const QString& value);
    // What onSearch does unless it is given another.
    void defaultSearch(const QString& value);

    // An empty caption hides the button; the hint is "short|long" as everywhere.
    void SetUserButton(int which, const QString& caption, const QString& hint);
    void SetOkCancelVisible(bool visible);
    // Whether a double click on a row acts as OK (on by default).
    void SetDoubleClickAccepts(bool accepts) { m_doubleClickAccepts = accepts; }
    bool DoubleClickAccepts() const { return m_doubleClickAccepts; }

    // F1 anywhere in the dialog opens the help topic; 0 leaves F1 alone. There is no help
    // button of its own: a caller that wants one makes it a user button.
    void SetHelpContext(int context);
    int HelpContext() const;

    // Emits userButtonClicked when the button shows; the caller's handler decides whether the
    // dialog then ends.
    void ClickUserButton(int which);

    QTableView* grid() const { return m_grid; }
    QComboBox* searchByBox() const { return m_searchBy; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    // 1 or 2; nullptr for any other number.
    QPushButton* userButton(int which) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

Q_SIGNALS:
    void userButtonClicked(int which);
    // Once for each time the dialog ends, by whatever path, before the caller's runDialog
    // returns. Handlers run inside the dialog's own handlers: they must not throw.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct SearchChoice
    {
        QString title;
        QString indexName;
    };
    // The index a column's field leads: the table's own when it leads with the field, else the
    // first such index of the definition; empty when the field leads none.
    QString indexLedBy(const QString& field) const;
    void updateSearchChoices();
    void fitColumns();
    void showCurrentRecord();
    void followGridRow(int row);

    Table& m_table;
    std::vector<TSearchColumn> m_columns;
    std::vector<SearchChoice> m_choices;
    TableModel* m_model = nullptr;
    SearchGridModel* m_gridModel = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_searchBy = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QPushButton* m_userButtons[2] = {nullptr, nullptr};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_doubleClickAccepts = true;
    bool m_closingSent = false;
    // Set while the grid is made to show the table's record, so that it does not move the
    // table back in turn.
    bool m_followingTable = false;
};

#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;
class Table;
class TableModel;

// The look-up list of an address book (recipients or employees): type to search, pick an entry
// with Select, or delete one.
class TfmAddressLookup : public QDialog
{
    Q_OBJECT
public:
    TfmAddressLookup(Table& book, const QString& title, QWidget* parent = nullptr);
    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    // Moves to the nearest entry for the text on the book's current index.
    void search(const QString& text);
    // Deletes the current entry after the usual question.
    void deleteEntry();

private:
    Table& m_book;
    bool m_employees;
    TableModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
};

// Shows the look-up modally; true with the book's cursor on the chosen entry.
bool RunAddressLookup(Table& book, const QString& title);

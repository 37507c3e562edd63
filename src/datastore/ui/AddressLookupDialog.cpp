/*
 * Builds the look-up list of an address book and runs it modally. The constructor picks the
 * employee or the recipient column set from the table's name, hands those fields to a TableModel
 * over the same Table, and wires the search edit, the column titles and the Delete button to the
 * book's cursor and indexes. Search, title clicks and Delete all work on the book's current record
 * and index, so the dialog has no position of its own. RunAddressLookup runs it and posts any
 * pending grid edit before returning.
 */
#include "AddressLookupDialog.h"

#include "common/DialogRunner.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "db/Table.h"
#include "db/TableModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One grid column: the table field it shows, its width in average characters and its header title.
struct Column
{
    const char* field;
    int width; // in characters
    const char* title;
};

// Order matters: a column's position here is its model column, its title index and the section
// number a header click reports.
const Column kRecipientColumns[] = {
    {"TIN", 11, "Taxpayer ID"}, {"Name1", 30, "Name"}, {"Street", 30, "Street"},
    {"Apartment", 6, "Apt."},   {"City", 19, "City"},  {"State", 2, "State"},
    {"Zip", 5, "Zip"},          {"Withhold", 3, "WH"},
};
const Column kEmployeeColumns[] = {
    {"TIN", 11, "SSN"},
    {"LastName", 20, "LastName"},
    {"FirstName", 15, "FirstName"},
    {"MiddleInitial", 1, "MiddleInitial"},
    {"Suffix", 4, "Suffix"},
    {"City", 19, "City"},
    {"State", 2, "State"},
    {"Zip", 5, "Zip"},
};
} // namespace

// The table name is matched without regard to case, so "employee" or "EMPLOYEE" also gets the
// employee columns; any other name gets the recipient columns.
TfmAddressLookup::TfmAddressLookup(Table& book, const QString& title, QWidget* parent)
    : QDialog(parent), m_book(book),
      m_employees(book.tableName().compare(QLatin1String("Employee"), Qt::CaseInsensitive) == 0)
{
    setObjectName(m_employees ? QStringLiteral("EmployeeLookup")
                              : QStringLiteral("RecipientLookup"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search for:"), this));
    m_search = new QLineEdit(this);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    QStringList fields;
    // begin and end walk the same array in both loops below, so the field list and the titles stay
    // in step.
    const auto* begin = m_employees ? std::begin(kEmployeeColumns) : std::begin(kRecipientColumns);
    const auto* end = m_employees ? std::end(kEmployeeColumns) : std::end(kRecipientColumns);
    for (const auto* c = begin; c != end; ++c)
        fields << QLatin1String(c->field);
    m_model = new TableModel(book, fields, this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setMaximumHeight(209);
    int column = 0;
    for (const auto* c = begin; c != end; ++c, ++column) {
        m_model->setColumnTitle(column, QLatin1String(c->title));
        // The recipient book is edited in the grid: its WH check box marks state withholding.
        if (!m_employees && QLatin1String(c->field) == QLatin1String("Withhold"))
            m_model->setColumnCheckable(column);
        // Two characters of slack are added: at an average width of 7 pixels the Zip column (5)
        // gets 7 × 7 = 49 pixels.
        m_grid->setColumnWidth(column, fontMetrics().averageCharWidth() * (c->width + 2));
    }
    layout->addWidget(m_grid);
    // A click on a column title orders the list by that column's index when it has one.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, fields](int section) {
                // fields is captured by value; an out-of-range section gives an empty name, which
                // matches no index.
                const QString field = fields.value(section);
                // Only an index whose first field is the clicked column is used, and the first
                // such index wins; a column with no such index leaves the order as it was.
                for (const IndexDef& index : m_book.definition().indexes)
                    if (!index.fields.empty() &&
                        index.fields.front().name.compare(field, Qt::CaseInsensitive) == 0) {
                        m_book.setIndexName(index.name);
                        return;
                    }
            });
    connect(m_search, &QLineEdit::textChanged, this, &TfmAddressLookup::search);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* select =
        buttons->addButton(QStringLiteral("&Select"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* remove =
        buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
    select->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An EAbort raised while deleting is swallowed here, so the dialog stays open on the list.
    connect(remove, &QPushButton::clicked, this, [this] {
        try {
            deleteEntry();
        } catch (const EAbort&) {
        }
    });
    layout->addWidget(buttons);
    resize(720, 320);
}

void TfmAddressLookup::search(const QString& text)
{
    // An emptied search box or an empty book leaves the cursor where it is.
    if (text.isEmpty() || m_book.isEmpty())
        return;
    // The text is upper-cased before the search on the book's current index, so "smi" seeks as
    // "SMI".
    m_book.findNearest({text.toUpper()});
}

void TfmAddressLookup::deleteEntry()
{
    if (m_book.isEmpty())
        return;
    // The name for the question: for employees the trimmed first and last names joined by one
    // blank ("Ann" and "Lee" give "Ann Lee"); for recipients the trimmed Name1.
    const QString name =
        m_employees ? TrimText(m_book.fieldByName(QStringLiteral("FirstName")).asString()) +
                          QLatin1Char(' ') +
                          TrimText(m_book.fieldByName(QStringLiteral("LastName")).asString())
                    : TrimText(m_book.fieldByName(QStringLiteral("Name1")).asString());
    if (ConfirmDelete(name, true))
        m_book.deleteRecord();
}

bool RunAddressLookup(Table& book, const QString& title)
{
    TfmAddressLookup dialog(book, title);
    // Decided before the post below; an accepted dialog on an empty book still counts as no
    // choice.
    const bool chosen = runDialog(dialog) == QDialog::Accepted && !book.isEmpty();
    // A check mark changed in the grid is kept.
    if (book.state() == TableState::Edit)
        book.post();
    return chosen;
}

/*
 * Shows a table's records in a grid and moves the table's own cursor by typed values, by the
 * chosen index and by clicks on rows. SetColumns builds a TableModel over the table and wraps it
 * in SearchGridModel, which adds a row-header mark on the current record. Two paths keep grid and
 * table in step: the model's currentRowChanged and modelReset drive showCurrentRecord, which
 * selects the grid row, and the grid's own row changes drive followGridRow, which moves the table.
 * m_followingTable keeps the two paths from feeding each other. The search-by list, the search
 * field's digit validator and the column widths are refreshed on each showing.
 */
#include "SearchDialog.h"

#include "common/HelpTopic.h"
#include "core/CommandGuard.h"
#include "core/ScopedValue.h"
#include "db/FieldValue.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "forms/DateFacts.h"
#include "shell/Hints.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {

// The grid's height at most, as the entry windows' search dialogs have always had it.
constexpr int kMaxGridHeight = 209;

// Index and field names are matched without regard to case throughout the dialog.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// These are the key types for which updateSearchChoices limits typing to digits.
bool isWholeNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc;
}

} // namespace

// The records as the cursor's grid model shows them, with the row indicator: a mark in the
// row header of the current record, so that it shows even when the selection is elsewhere.
class SearchGridModel : public QIdentityProxyModel
{
public:
    // m_markedRow remembers which header holds the mark, so that a move repaints both the old and
    // the new header. Moving from row 4 to row 9 emits headerDataChanged for 4 and then for 9.
    SearchGridModel(TableModel& rows, QObject* parent) : QIdentityProxyModel(parent), m_rows(rows)
    {
        setSourceModel(&rows);
        connect(&rows, &TableModel::currentRowChanged, this, [this](int row) {
            const int previous = std::exchange(m_markedRow, row);
            // A previous row of -1, or a row beyond rowCount after the rows shrank, is skipped,
            // because it has no header to repaint.
            for (const int changed : {previous, row})
                if (changed >= 0 && changed < rowCount())
                    Q_EMIT headerDataChanged(Qt::Vertical, changed, changed);
        });
        // After a reset the whole view repaints and the old row number means nothing, so there is
        // no marked header left to clear.
        connect(&rows, &QAbstractItemModel::modelReset, this, [this] { m_markedRow = -1; });
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            return QIdentityProxyModel::headerData(section, orientation, role);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        // The mark is computed from the model's current row each time, not from m_markedRow, so a
        // header asked for outside a change still shows the right record.
        return section == m_rows.currentRow() ? QStringLiteral("\u25BA") : QString();
    }

private:
    TableModel& m_rows;
    int m_markedRow = -1;
};

TSearchDialog::TSearchDialog(Table& table, QWidget* parent) : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("SearchDialog"));
    setWindowTitle(QStringLiteral("Search"));
    // The default search can be replaced by assigning onSearch. Search and the search field both
    // call whatever is assigned.
    onSearch = [this](const QString& value) { defaultSearch(value); };
    // The grid, the edit, the choice and the buttons leave F1 to the dialog.
    InstallHelpKey(this);

    m_searchBy = new QComboBox(this);
    m_searchBy->setObjectName(QStringLiteral("searchBy"));
    m_searchBy->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    auto* searchByLabel = new QLabel(QStringLiteral("Search &by:"), this);
    searchByLabel->setBuddy(m_searchBy);
    auto* searchForLabel = new QLabel(QStringLiteral("Search &for:"), this);
    searchForLabel->setBuddy(m_searchEdit);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchByLabel);
    searchRow->addWidget(m_searchBy);
    searchRow->addSpacing(12);
    searchRow->addWidget(searchForLabel);
    searchRow->addWidget(m_searchEdit, 1);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the check boxes change in the grid, and they do so on a click.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    m_grid->setFixedHeight(kMaxGridHeight);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* titles = m_grid->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    QHeaderView* indicator = m_grid->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setSectionsClickable(false);
    // The chosen row stays marked while the search field has the focus.
    QPalette colours = m_grid->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    m_grid->setPalette(colours);

    auto* buttonRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        // Both user buttons start hidden and without auto-default, so Enter still reaches OK.
        // SetUserButton shows a button once it has a caption. The signal carries 1 or 2, not the
        // array index.
        m_userButtons[i] = new QPushButton(this);
        m_userButtons[i]->setObjectName(QStringLiteral("userButton%1").arg(i + 1));
        m_userButtons[i]->setAutoDefault(false);
        m_userButtons[i]->hide();
        connect(m_userButtons[i], &QPushButton::clicked, this,
                [this, i] { Q_EMIT userButtonClicked(i + 1); });
        buttonRow->addWidget(m_userButtons[i]);
    }
    buttonRow->addStretch(1);
    auto* okCancel = new QDialogButtonBox(this);
    m_ok = okCancel->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_cancel = okCancel->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(okCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(okCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttonRow->addWidget(okCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow);

    // Typing and clicking come from the event loop: a refused move (a lock, a value the key
    // cannot hold) is shown and the dialog stays.
    connect(m_searchEdit, &QLineEdit::textEdited, this,
            [this](const QString& value) { runCommand([&] { onSearch(value); }); });
    // Items of the box are filled in the same order as m_choices, so the item index picks the
    // choice directly. The range check guards against an index outside the list.
    connect(m_searchBy, &QComboBox::activated, this, [this](int choice) {
        if (choice >= 0 && choice < int(m_choices.size()))
            runCommand([&] { SetSearchIndex(m_choices[std::size_t(choice)].indexName); });
    });
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column < 0 || column >= int(m_columns.size()))
            return;
        // A title whose field leads no index ignores the click, so only key columns change the
        // order.
        const QString index = indexLedBy(m_columns[std::size_t(column)].field);
        if (!index.isEmpty())
            runCommand([&] { SetSearchIndex(index); });
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& cell) {
        // The second click of a quick double tick on a check box is not a choice of the row.
        const bool checkBox = cell.flags() & Qt::ItemIsUserCheckable;
        if (m_doubleClickAccepts && cell.isValid() && !checkBox)
            accept();
    });
}

TSearchDialog::~TSearchDialog() = default;

void TSearchDialog::SetColumns(const std::vector<TSearchColumn>& columns)
{
    // The grid's fields are taken in column order, so column i of the model is m_columns[i].
    m_columns = columns;
    QStringList fields;
    for (const TSearchColumn& column : columns)
        fields << column.field;
    QAbstractItemModel* oldGridModel = m_gridModel;
    QItemSelectionModel* oldSelection = m_grid->selectionModel();
    TableModel* oldModel = m_model;
    m_model = new TableModel(m_table, fields, this);
    for (int i = 0; i < int(columns.size()); ++i) {
        m_model->setColumnTitle(i, columns[std::size_t(i)].title);
        m_model->setColumnCheckable(i, columns[std::size_t(i)].check);
        if (const QString picture = columns[std::size_t(i)].picture; !picture.isEmpty())
            m_model->setColumnText(i, [picture, field = fields.at(i)](Table& table, int row) {
                const Field* date = table.findField(field);
                return date ? DateText(dbvalue::dateFromStorage(table.valueAt(row, date->index())),
                                       picture)
                            : QString();
            });
    }
    m_gridModel = new SearchGridModel(*m_model, this);
    // setModel makes a new selection model and leaves the old one alive, so the old selection,
    // proxy and table model are deleted only after the grid holds the new ones. Deleting them
    // first would leave the view pointing at freed models.
    m_grid->setModel(m_gridModel);
    delete oldSelection;
    delete oldGridModel;
    delete oldModel;

    connect(m_model, &TableModel::currentRowChanged, this, [this] { showCurrentRecord(); });
    // A new order or new rows: the grid is rebuilt and shows the current record again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showCurrentRecord(); });
    // The selection model is new after setModel, so this connection must be made here and again on
    // every SetColumns.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    runCommand([&] { followGridRow(current.row()); });
            });
    // Widths and search choices depend on the columns, so both are redone at once rather than
    // waiting for the next showing.
    fitColumns();
    updateSearchChoices();
}

QString TSearchDialog::SearchIndex() const
{
    return m_table.indexName();
}

void TSearchDialog::SetSearchIndex(const QString& indexName)
{
    // The table is reordered only when the name really differs, so a choice of the current index
    // keeps the record and costs no reorder.
    if (!sameName(indexName, m_table.indexName()))
        m_table.setIndexName(indexName);
    // What was typed for the other field means nothing on this one.
    m_searchEdit->clear();
    updateSearchChoices();
}

void TSearchDialog::Search(const QString& value)
{
    // setText does not emit textEdited, so onSearch is called directly. Unlike typing, nothing
    // wraps the call in runCommand, which is why errors go to the caller.
    m_searchEdit->setText(value);
    onSearch(value);
}

void TSearchDialog::defaultSearch(const QString& value)
{
    // An inactive table has no records to move through, so the value is ignored.
    if (!m_table.isActive())
        return;
    m_table.checkBrowseMode();
    if (value.isEmpty())
        m_table.first();
    else
        m_table.findNearest({value});
}

void TSearchDialog::SetUserButton(int which, const QString& caption, const QString& hint)
{
    QPushButton* button = userButton(which);
    if (!button)
        return;
    button->setText(caption);
    SetHint(button, hint);
    // An empty caption hides the button, and ClickUserButton then refuses it.
    button->setVisible(!caption.isEmpty());
}

QPushButton* TSearchDialog::userButton(int which) const
{
    // Numbers 1 and 2 map to array slots 0 and 1.
    return which == 1 || which == 2 ? m_userButtons[which - 1] : nullptr;
}

void TSearchDialog::SetOkCancelVisible(bool visible)
{
    m_ok->setVisible(visible);
    m_cancel->setVisible(visible);
}

void TSearchDialog::ClickUserButton(int which)
{
    const QPushButton* button = userButton(which);
    if (button && !button->text().isEmpty())
        Q_EMIT userButtonClicked(which);
}

void TSearchDialog::done(int result)
{
    // std::exchange returns the previous flag, so only the first done of a showing emits closing.
    // A second accept or reject before the next show emits nothing.
    if (!std::exchange(m_closingSent, true))
        Q_EMIT closing();
    QDialog::done(result);
}

void TSearchDialog::SetHelpContext(int context)
{
    ::SetHelpContext(this, context);
}

int TSearchDialog::HelpContext() const
{
    return HelpContextOf(this);
}

void TSearchDialog::showEvent(QShowEvent* event)
{
    // The dialog of a window is shown again for each search; each run ends once.
    m_closingSent = false;
    // Columns are sized before the dialog appears, so it opens at its full width. The choices are
    // rebuilt because the caller may have changed the table's index between showings.
    fitColumns();
    updateSearchChoices();
    QDialog::showEvent(event);
    // showCurrentRecord returns early while the dialog is hidden, so it must come after
    // QDialog::showEvent has made the dialog visible.
    showCurrentRecord();
    m_searchEdit->setFocus();
}

QString TSearchDialog::indexLedBy(const QString& field) const
{
    const TableDef& definition = m_table.definition();
    // The current index is tried first, so a field that leads several indexes keeps the table's
    // present order rather than switching to the first in the definition.
    if (const IndexDef* current = definition.index(m_table.indexName()))
        if (!current->fields.empty() && sameName(current->fields.front().name, field))
            return current->name;
    for (const IndexDef& index : definition.indexes)
        if (!index.fields.empty() && sameName(index.fields.front().name, field))
            return index.name;
    return QString();
}

void TSearchDialog::updateSearchChoices()
{
    m_choices.clear();
    // chosen stays -1 when no choice matches, which leaves the box with no item selected.
    int chosen = -1;
    const QString current = m_table.indexName();
    for (const TSearchColumn& column : m_columns) {
        const QString index = indexLedBy(column.field);
        if (index.isEmpty())
            continue;
        if (sameName(index, current))
            chosen = int(m_choices.size());
        // A column whose field leads no index is not offered, so the box may hold fewer choices
        // than the grid has columns.
        m_choices.push_back({column.title, index});
    }
    // An order that no column leads (the window ordered by apartment) is still searched on.
    const IndexDef* currentIndex = m_table.definition().index(current);
    if (chosen < 0 && currentIndex && !currentIndex->fields.empty()) {
        chosen = int(m_choices.size());
        m_choices.push_back({currentIndex->fields.front().name, currentIndex->name});
    }
    // The blocker keeps the refill from emitting the box's signals while the list is half built.
    const QSignalBlocker quiet(m_searchBy);
    m_searchBy->clear();
    for (const SearchChoice& choice : m_choices)
        m_searchBy->addItem(choice.title, choice.indexName);
    m_searchBy->setCurrentIndex(chosen);

    // A number key takes digits only, so typing never meets a value the key cannot hold.
    const FieldDef* key = currentIndex && !currentIndex->fields.empty()
                              ? m_table.definition().field(currentIndex->fields.front().name)
                              : nullptr;
    if (key && isWholeNumber(key->type)) {
        // The validator is made once and kept while the key stays a number, so repeated showings
        // do not pile up validators.
        if (!m_searchEdit->validator())
            m_searchEdit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), m_searchEdit));
    } else if (const QValidator* old = m_searchEdit->validator()) {
        // The edit is detached from the validator before it is deleted, so it never holds a
        // pointer to a freed validator.
        m_searchEdit->setValidator(nullptr);
        delete old;
    }
}

void TSearchDialog::fitColumns()
{
    const QFontMetrics metrics = m_grid->fontMetrics();
    // Names and accounts are typed in capitals, which are wider than digits in most fonts: a
    // width in characters is one of average capitals, so that a full column still reads.
    const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The per-character width is the larger of a digit and the rounded-up average capital. With
    // '0' at 7 pixels and the alphabet at 234 pixels, (234 + 25) / 26 gives 9, so a 10-character
    // column takes 90 pixels plus padding.
    const int character = std::max(metrics.horizontalAdvance(QLatin1Char('0')),
                                   (metrics.horizontalAdvance(capitals) + 25) / 26);
    const int padding = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 3);
    QHeaderView* titles = m_grid->horizontalHeader();
    int total = 0;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        // A column is never narrower than its title's size hint, so a short field under a long
        // title still shows the whole title.
        const int width = std::max(character * m_columns[std::size_t(i)].width + padding,
                                   titles->sectionSizeHint(i));
        m_grid->setColumnWidth(i, width);
        total += width;
    }
    QHeaderView* indicator = m_grid->verticalHeader();
    const int rowHeight = metrics.height() + 4;
    indicator->setMinimumSectionSize(rowHeight);
    indicator->setDefaultSectionSize(rowHeight);
    const int indicatorWidth = metrics.horizontalAdvance(QStringLiteral("\u25BA")) + 10;
    indicator->setFixedWidth(indicatorWidth);

    // The total adds the indicator, both frame edges and the always-on vertical scroll bar, so the
    // columns fit beside them.
    total += indicatorWidth + 2 * m_grid->frameWidth() +
             m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Every column shows without scrolling, unless the screen is narrower than the grid.
    const QScreen* screen = this->screen();
    // The screen width minus 60 is the cap. Without a screen the total stands.
    const int room = screen ? screen->availableGeometry().width() - 60 : total;
    m_grid->setMinimumWidth(std::min(total, room));
}

void TSearchDialog::showCurrentRecord()
{
    if (!m_model || !isVisible())
        return;
    const int row = m_model->currentRow();
    if (row < 0 || row >= m_gridModel->rowCount())
        return;
    const ScopedValue following(m_followingTable, true);
    // The current column is kept when there is one, otherwise column 0, because currentIndex
    // reports -1 when nothing is current.
    const QModelIndex cell = m_gridModel->index(row, std::max(0, m_grid->currentIndex().column()));
    // This selection change fires the selection model's currentRowChanged. With m_followingTable
    // set, followGridRow ignores it instead of moving the table again.
    m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    m_grid->scrollTo(cell);
}

void TSearchDialog::followGridRow(int row)
{
    // A missing model means SetColumns has not run yet.
    if (m_followingTable || !m_model)
        return;
    m_model->setCurrentRow(row);
}

/*
 * Lets the user pick one column of a form's table, lists the column's distinct values, and marks a
 * start and an end among them to form a range. SetFormName fills the column list and SetTable
 * names the table. Retrieve runs the query into ValuesModel, and MarkFrom and MarkTo keep the
 * marks as 1-based row numbers, 0 meaning unset. Begin asks for confirmation, stores the marked
 * values as m_range and accepts. Any change of column or table, and every end of the dialog,
 * empties the values and clears the marks through closeValues. An event filter lets the arrow and
 * page keys move through the values from any control but the grid.
 */
#include "SelectRangeDialog.h"

#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "shell/Hints.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// How far Page Up, Page Down and the navigator's long steps move.
constexpr int kPageRows = 20;

// The "Select Filter" pane: a click opens the combo's list; it lights up under the mouse so
// that it reads as clickable.
class FilterPane : public QLabel
{
public:
    // The pane only opens its combo; the combo keeps the selection and its own signals.
    FilterPane(const QString& text, QComboBox* combo, QWidget* parent)
        : QLabel(text, parent), m_combo(combo)
    {
        setAutoFillBackground(true);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setAlignment(Qt::AlignCenter);
        setMargin(3);
        setCursor(Qt::PointingHandCursor);
        light(false);
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        light(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        light(false);
        QLabel::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QLabel::mousePressEvent(event);
        // The combo gets the focus first, so the list opens with keyboard focus in it.
        m_combo->setFocus();
        m_combo->showPopup();
    }

private:
    // Under the mouse the pane takes the highlight colour unchanged (darker(100) keeps the colour
    // as is). Otherwise it takes the button colour darkened to 115 percent.
    void light(bool over)
    {
        QPalette colours = palette();
        const QPalette& base = QApplication::palette();
        colours.setColor(
            QPalette::Window,
            base.color(over ? QPalette::Highlight : QPalette::Button).darker(over ? 100 : 115));
        colours.setColor(QPalette::WindowText,
                         base.color(over ? QPalette::HighlightedText : QPalette::ButtonText));
        setPalette(colours);
    }

    QComboBox* m_combo;
};

// A null database value shows as empty text rather than as the text form of the null variant.
QString shownText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// The retrieved values, with the marked rows in bold on the highlight colour.
class TfmSelectRangeDlg::ValuesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setValues(const QVariantList& values, const QString& title)
    {
        // Marks are cleared inside the reset, so the new values never show marks left from the old
        // ones.
        beginResetModel();
        m_values = values;
        m_title = title;
        m_start = m_end = 0;
        endResetModel();
    }
    void setMarks(int start, int end)
    {
        m_start = start;
        m_end = end;
        // The whole column is repainted because any row may gain or lose its mark. With no values,
        // index(-1, 0) would be invalid, so nothing is emitted.
        if (!m_values.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_values.size()) - 1, 0));
    }
    const QVariantList& values() const { return m_values; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_values.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_values.size())
            return {};
        // Marks count rows from 1, so the 0-based view row is shifted by one.
        const bool marked = isMarked(index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            return shownText(m_values.at(index.row()));
        case Qt::FontRole:
            if (marked) {
                QFont bold = QApplication::font();
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::BackgroundRole:
            return marked ? QVariant(QApplication::palette().brush(QPalette::Highlight))
                          : QVariant();
        case Qt::ForegroundRole:
            return marked ? QVariant(QApplication::palette().brush(QPalette::HighlightedText))
                          : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return m_title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // Each set end is marked on its own, and the rows between are marked only when both ends are
    // set. With start 3 and end 7, rows 3 to 7 are marked; with start 3 and end 0, only row 3 is.
    // A row of 0 can never be asked for, so an unset mark of 0 marks nothing.
    bool isMarked(int row) const
    {
        if (row == m_start || row == m_end)
            return true;
        return m_start > 0 && m_end > 0 && row > m_start && row < m_end;
    }

    QVariantList m_values;
    QString m_title;
    int m_start = 0;
    int m_end = 0;
};

TfmSelectRangeDlg::TfmSelectRangeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectRangeDlg"));
    setWindowTitle(QStringLiteral("Select Range Dialog"));

    cbFilters = new QComboBox(this);
    cbFilters->setObjectName(QStringLiteral("cbFilters"));
    cbFilters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFilters->setMinimumContentsLength(20);
    SetHint(cbFilters, QStringLiteral("List of available filters|"));
    // Changing the column closes the values, so values of one column are never marked under
    // another column's caption.
    connect(cbFilters, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });

    m_filterPane = new FilterPane(QStringLiteral("Select Filter"), cbFilters, this);
    m_filterPane->setObjectName(QStringLiteral("pnSelectFilter"));
    SetHint(m_filterPane, QStringLiteral("|Available filters"));

    m_retrieve = new QPushButton(QStringLiteral("Retrie&ve"), this);
    m_retrieve->setObjectName(QStringLiteral("btRetrieve"));
    SetHint(m_retrieve, QStringLiteral("Retrieve filtered records from database|"));
    connect(m_retrieve, &QPushButton::clicked, this, [this] { Retrieve(); });

    m_model = new ValuesModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grValues"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setMinimumSize(fontMetrics().averageCharWidth() * 34, fontMetrics().height() * 16);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The current row in a paler shade, so that it stands apart from the marked rows.
    QPalette gridColours = m_grid->palette();
    // The grid's current-row colour is lightened so that it stays distinct from the marked rows,
    // which the model paints in the full highlight colour.
    gridColours.setColor(QPalette::Highlight, gridColours.color(QPalette::Highlight).lighter(170));
    gridColours.setColor(QPalette::HighlightedText, gridColours.color(QPalette::Text));
    m_grid->setPalette(gridColours);

    auto* gridMenu = new QMenu(this);
    m_startAction = gridMenu->addAction(QStringLiteral("Start "), this, [this] { MarkFrom(); });
    m_endAction = gridMenu->addAction(QStringLiteral("End "), this, [this] { MarkTo(); });
    m_startAction->setCheckable(true);
    m_endAction->setCheckable(true);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, gridMenu](QPoint at) {
        // The menu works on the current row as a 1-based number, to compare with the marks. The
        // ticks show whether that row is already the start or the end, so choosing a ticked entry
        // clears the mark.
        const int current = CurrentValue() + 1;
        for (QAction* action : {m_startAction, m_endAction})
            action->setEnabled(m_valuesOpen);
        m_startAction->setChecked(m_valuesOpen && current == m_rangeStart);
        m_endAction->setChecked(m_valuesOpen && current == m_rangeEnd);
        gridMenu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edSearch"));
    SetHint(m_search, QStringLiteral("Locate a record|"));
    m_search->setEnabled(false);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The typed text is raised to capitals and the cursor put back where it was, because
        // setText moves it to the end. setText emits no textEdited, so this handler does not run
        // again.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = m_search->cursorPosition();
            m_search->setText(upper);
            m_search->setCursorPosition(at);
        }
        locate(upper);
    });
    m_searchPicture = new QToolButton(this);
    m_searchPicture->setObjectName(QStringLiteral("imSearch"));
    m_searchPicture->setAutoRaise(true);
    m_searchPicture->setFocusPolicy(Qt::NoFocus);
    m_searchPicture->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SetHint(m_searchPicture, QStringLiteral("Incremental Search Utility|"));
    connect(m_searchPicture, &QToolButton::clicked, this, [this] {
        if (m_search->isEnabled())
            m_search->setFocus();
    });

    struct Step
    {
        const char* glyph;
        const char* hint;
        int rows; // 0 first, 1 last, else a move by that many
    };
    const Step steps[] = {
        {"|<", "|Move to first record", 0},
        {"<<", "|Move back 20 records", -kPageRows},
        {"<", "|Move to prior record", -1},
        {">", "|Move to next record", 1},
        {">>", "|Move forward 20 records", kPageRows},
        {">|", "|Move to last record", 0},
    };
    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(0);
    for (const Step& step : steps) {
        auto* button = new QToolButton(this);
        button->setText(QLatin1String(step.glyph));
        button->setFocusPolicy(Qt::NoFocus);
        SetHint(button, QLatin1String(step.hint));
        // The first and the last buttons both carry rows 0, so the last is told apart by its
        // address in the array.
        const bool last = &step == &steps[std::size(steps) - 1];
        connect(button, &QToolButton::clicked, this, [this, rows = step.rows, last] {
            if (!m_valuesOpen)
                return;
            if (rows == 0)
                moveTo(last ? m_model->rowCount() - 1 : 0);
            else
                moveTo(CurrentValue() + rows);
        });
        navigator->addWidget(button);
        m_navigator << button;
    }

    const auto button = [this](const QString& text, const char* name, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // No button here becomes the default on focus, so Enter in the search field does not press
        // one.
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            SetHint(b, hint);
        return b;
    };
    m_from = button(QStringLiteral("&From"), "btFrom",
                    QStringLiteral("Set (Reset) the start of the range|"));
    m_to =
        button(QStringLiteral("&To"), "btTo", QStringLiteral("Set (Reset) the end of the range|"));
    m_reset =
        button(QStringLiteral("&Reset"), "btReset", QStringLiteral("Resets the selected range|"));
    m_display = button(QStringLiteral("&Display"), "btDisplay",
                       QStringLiteral("Displays the selected range|"));
    m_begin = button(QStringLiteral("Begin"), "btBegin", QString());
    m_cancel = button(QStringLiteral("Cancel"), "btCancel", QStringLiteral("Cancel this session|"));
    m_retrieve->setAutoDefault(false);
    connect(m_from, &QPushButton::clicked, this, [this] { MarkFrom(); });
    connect(m_to, &QPushButton::clicked, this, [this] { MarkTo(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { ResetRange(); });
    connect(m_display, &QPushButton::clicked, this,
            guarded([this] { ShowInfoAt(DescribeRange()); }));
    connect(m_begin, &QPushButton::clicked, this, guarded([this] { Begin(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Layout: the column choice on top, the values on the left, the tools beside them.
    auto* top = new QHBoxLayout;
    top->addWidget(m_filterPane);
    top->addWidget(cbFilters, 1);
    top->addWidget(m_retrieve);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchPicture);
    searchRow->addWidget(m_search, 1);

    auto* rangeBox = new QGroupBox(QStringLiteral("Range"), this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->addWidget(m_from, 0, 0);
    rangeLayout->addWidget(m_to, 0, 1);
    rangeLayout->addWidget(m_reset, 1, 0);
    rangeLayout->addWidget(m_display, 1, 1);

    auto* side = new QVBoxLayout;
    side->addLayout(searchRow);
    side->addLayout(navigator);
    side->addWidget(rangeBox);
    side->addStretch();
    side->addWidget(m_begin);
    side->addWidget(m_cancel);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    // The dialog moves through the values whatever control has the focus, except the grid,
    // which moves by itself.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != m_grid && !m_grid->isAncestorOf(child) && !qobject_cast<QMenu*>(child))
            child->installEventFilter(this);
    // The buttons follow the grid's current row as well as the state of the values.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { UpdateButtons(); });
    UpdateButtons();
}

TfmSelectRangeDlg::~TfmSelectRangeDlg() = default;

void TfmSelectRangeDlg::SetFormName(const QString& formName)
{
    // The column list comes from the form name. Signals are blocked while it is refilled, and
    // filterChanged is then called once for the final choice.
    m_columns = RangeFilterColumns(formName);
    {
        const QSignalBlocker quiet(cbFilters);
        cbFilters->clear();
        for (const TRangeColumn& column : m_columns)
            cbFilters->addItem(column.caption);
        cbFilters->setCurrentIndex(0);
    }
    filterChanged();
}

void TfmSelectRangeDlg::SetTable(Table& table)
{
    m_table = &table;
    closeValues();
}

void TfmSelectRangeDlg::SetDefaultFilter(const QString& field)
{
    // When the field is already chosen, nothing happens and the retrieved values stay. A field
    // that is not in the list leaves the choice as it is.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
            cbFilters->setCurrentIndex(i);
            return;
        }
}

void TfmSelectRangeDlg::SelectFilter(const QString& field)
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
            // Choosing the field that is already current still closes the values, unlike
            // SetDefaultFilter.
            if (cbFilters->currentIndex() == i)
                filterChanged();
            else
                cbFilters->setCurrentIndex(i);
            return;
        }
}

QString TfmSelectRangeDlg::SelectedCaption() const
{
    const int i = cbFilters->currentIndex();
    // With no choice, currentIndex is -1 and the caption is empty.
    return i >= 0 && i < m_columns.size() ? m_columns.at(i).caption : QString();
}

QString TfmSelectRangeDlg::SelectedField() const
{
    const int i = cbFilters->currentIndex();
    return i >= 0 && i < m_columns.size() ? m_columns.at(i).field : QString();
}

void TfmSelectRangeDlg::filterChanged()
{
    closeValues();
}

void TfmSelectRangeDlg::closeValues()
{
    m_valuesOpen = false;
    // The header takes the caption of the newly chosen column even while the list is empty.
    m_model->setValues({}, SelectedCaption());
    ResetRange();
}

void TfmSelectRangeDlg::Retrieve()
{
    // runCommand reports a failed query to the user, and the dialog stays open.
    runCommand([this] { readValues(); });
}

void TfmSelectRangeDlg::readValues()
{
    // Closed first, so that a failing query leaves the dialog without values and its buttons off.
    closeValues();
    const ScopedCursor busy;
    if (!m_table)
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("No table has been given to read the values from"));
    Database& database = m_table->database();
    const QString tableName = m_table->tableName();
    const std::optional<TableDef> def = database.tableDef(tableName);
    // The table name goes into the SQL text as it stands, so it must both exist in the database
    // and pass isValidName.
    if (!def || !Database::isValidName(tableName))
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("Table %1 does not exist").arg(tableName));
    // The column's name is taken from the table's definition, never from the list as typed.
    const FieldDef* field = def->field(SelectedField());
    if (!field)
        throw EDBEngineError(
            DbErrorCode::UnknownName,
            QStringLiteral("Field %1 not found in table %2").arg(SelectedField(), tableName));

    // DISTINCT gives one row per value and ORDER BY sorts them, so locate's first prefix match is
    // the first match in that order.
    Query query(
        database,
        QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1").arg(field->name, tableName));
    query.exec();
    QVariantList values;
    while (query.next())
        values << query.value(0);
    query.close();

    // Retrieving resets the marks, because setValues clears them.
    m_model->setValues(values, SelectedCaption());
    m_valuesOpen = true;
    if (!values.isEmpty())
        moveTo(0);
    m_search->setEnabled(true);
    m_search->setFocus();
    UpdateButtons();
}

QStringList TfmSelectRangeDlg::Values() const
{
    // The texts are the ones the grid shows, with nulls as empty strings.
    QStringList shown;
    for (const QVariant& value : m_model->values())
        shown << shownText(value);
    return shown;
}

int TfmSelectRangeDlg::CurrentValue() const
{
    // -1 means no row is current, which the mark methods and the key handling rely on.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void TfmSelectRangeDlg::SetCurrentValue(int row)
{
    moveTo(row);
}

void TfmSelectRangeDlg::moveTo(int row)
{
    const int count = m_model->rowCount();
    // With no values there is no row to go to, so the call is ignored.
    if (count == 0)
        return;
    // Any row is clamped into range: with 50 values, 40 + 20 goes to row 49 and -5 to row 0.
    const QModelIndex index = m_model->index(std::clamp(row, 0, count - 1), 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TfmSelectRangeDlg::locate(const QString& text)
{
    // Emptying the field leaves the current row where it is.
    if (text.isEmpty())
        return;
    const QVariantList& values = m_model->values();
    for (int row = 0; row < values.size(); ++row)
        if (shownText(values.at(row)).startsWith(text, Qt::CaseInsensitive)) {
            moveTo(row);
            return;
        }
}

void TfmSelectRangeDlg::MarkFrom()
{
    const int current = CurrentValue() + 1;
    if (!m_valuesOpen || current <= 0)
        return;
    // Pressing From again on the start row clears the start. A new start above a set end drops the
    // end: with the end at 5, a start at 8 sets the end to 0.
    if (m_rangeStart == current) {
        m_rangeStart = 0;
    } else {
        m_rangeStart = current;
        if (m_rangeEnd < m_rangeStart)
            m_rangeEnd = 0;
    }
    showMarks();
}

void TfmSelectRangeDlg::MarkTo()
{
    const int current = CurrentValue() + 1;
    if (!m_valuesOpen || current <= 0)
        return;
    // The mirror of MarkFrom: the end toggles, and an end set above the start drops the start.
    // With the start at 8, an end at 5 sets the start to 0.
    if (m_rangeEnd == current) {
        m_rangeEnd = 0;
    } else {
        m_rangeEnd = current;
        if (m_rangeEnd < m_rangeStart)
            m_rangeStart = 0;
    }
    showMarks();
}

void TfmSelectRangeDlg::ResetRange()
{
    m_rangeStart = m_rangeEnd = 0;
    // The search field is emptied and disabled together with the marks; readValues enables it
    // again.
    m_search->clear();
    m_search->setEnabled(false);
    showMarks();
    UpdateButtons();
}

void TfmSelectRangeDlg::showMarks()
{
    m_model->setMarks(m_rangeStart, m_rangeEnd);
}

TReturnRange TfmSelectRangeDlg::markedRange() const
{
    TReturnRange range;
    range.field = SelectedField();
    const QVariantList& values = m_model->values();
    // Each unset mark, or one beyond the values, leaves that end of the range as TReturnRange
    // starts it.
    if (m_rangeStart > 0 && m_rangeStart <= values.size())
        range.from = values.at(m_rangeStart - 1);
    if (m_rangeEnd > 0 && m_rangeEnd <= values.size())
        range.to = values.at(m_rangeEnd - 1);
    return range;
}

QString TfmSelectRangeDlg::DescribeRange() const
{
    return markedRange().describe(SelectedCaption());
}

void TfmSelectRangeDlg::Begin()
{
    // Declining the confirmation keeps the dialog open with its marks.
    if (!ConfirmProceed(windowTitle() + QStringLiteral("\r\n\r\n") + DescribeRange()))
        return;
    // The range is stored before accept, because done calls closeValues and empties the values the
    // range is read from.
    m_range = markedRange();
    accept();
}

void TfmSelectRangeDlg::UpdateButtons()
{
    for (QPushButton* b : {m_from, m_to, m_reset})
        b->setEnabled(m_valuesOpen);
    // With no values the grid takes no focus, so Tab skips an empty list.
    m_grid->setFocusPolicy(m_valuesOpen ? Qt::StrongFocus : Qt::NoFocus);
}

void TfmSelectRangeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // The list opens at its full length with no scrolling. At least 1 is set, so an empty list
    // still has a valid count.
    cbFilters->setMaxVisibleItems(std::max(1, cbFilters->count()));
    cbFilters->setFocus();
    // The hint is built from the window title at each showing, so a caller that retitles the
    // dialog gets a matching hint.
    SetHint(m_begin, windowTitle() + QStringLiteral("~for the selected Range.|"));
}

void TfmSelectRangeDlg::done(int result)
{
    // The values and the marks live only while the dialog is up.
    closeValues();
    QDialog::done(result);
}

bool TfmSelectRangeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled only while values are listed; otherwise the controls get them as usual.
    if (event->type() == QEvent::KeyPress && m_valuesOpen) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations go on to the widgets, so shortcuts and mnemonics still work.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QDialog::eventFilter(watched, event);
        // With no current row, current is -1: Down then goes to row 0, and Up clamps to row 0.
        const int current = CurrentValue();
        switch (key->key()) {
        case Qt::Key_PageUp:
            moveTo(current - kPageRows);
            // Returning true consumes the key, so the focused control does not also act on it (the
            // search field would move its text cursor).
            return true;
        case Qt::Key_PageDown:
            moveTo(current + kPageRows);
            return true;
        case Qt::Key_Home:
            moveTo(0);
            return true;
        case Qt::Key_End:
            moveTo(m_model->rowCount() - 1);
            return true;
        case Qt::Key_Up:
            moveTo(current - 1);
            return true;
        case Qt::Key_Down:
            moveTo(current + 1);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

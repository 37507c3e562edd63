/*
 * Shows a bulk TIN-matching response in a modal window with a grid and runs its commands.
 * LoadResponseFile reads the response lines and parses them into m_rows. refreshView then builds
 * the shown rows by dropping code "0" rows when matches are suppressed, stable-sorting by m_order
 * and handing the result to TBulkTinResultModel, which colours the result cells. Posting sends
 * every row of m_rows to PostBulkTinResults, the report prints the shown rows, and W-9 letters are
 * played from stored form images with tokens filled from client and recipient records. While a
 * letter batch prints, m_printing blocks closing and Close becomes Cancel, which sets m_abort.
 */
#include "BulkTinResultsWindow.h"

#include "BulkTinResultsReport.h"
#include "W9OptionsDialog.h"
#include "common/DialogRunner.h"
#include "common/HelpTopic.h"
#include "common/PrinterInfo.h"
#include "common/TopMostDialogs.h"
#include "controls/Meter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/ScopedCursor.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "db/Query.h"
#include "platform/PrinterList.h"
#include "platform/Sound.h"
#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"
#include "print/GdiPrintJob.h"
#include "reports/ReportForm.h"
#include "reports/ReportPreviewWindow.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int HelpContext = 2960;
constexpr int SuppressMatchesHelp = 3010;
constexpr int NavigatorJump = 15;

// The printer kind letter picks the forms printer, and any letter other than 'D' or 'L' picks the
// GDI one.
QString formsPrinterName()
{
    const Preferences& prefs = ctx().prefs;
    switch (prefs.PrinterKind().unicode()) {
    case 'D':
        return prefs.DotForm;
    case 'L':
        return prefs.LaserForm;
    default:
        return prefs.GDIForm;
    }
}

// Same choice as formsPrinterName, but for the report printer.
QString reportPrinterName()
{
    const Preferences& prefs = ctx().prefs;
    switch (prefs.PrinterKind().unicode()) {
    case 'D':
        return prefs.DotReport;
    case 'L':
        return prefs.LaserReport;
    default:
        return prefs.GDIReport;
    }
}

// W-9S for the student-loan and tuition statements, W-9 for every other form.
bool takesW9S(const TBulkTinRow& row)
{
    // An exact, case-sensitive match on the form id.
    return row.formId == QLatin1String("T002") || row.formId == QLatin1String("T008");
}

QString letterTitle(const TBulkTinRow& row)
{
    return (takesW9S(row) ? QStringLiteral("Form W-9S - ") : QStringLiteral("Form W-9 - ")) +
           row.recipient;
}

// Empty lines closed up, so the lines fill from the top.
QStringList closedUp(const QStringList& lines, int count)
{
    // Lines are trimmed, empty ones are dropped and the rest are padded with empty strings or cut
    // to count. For example, {"Acme", "", " 1 Main St ", "", "Town"} with count 5 gives {"Acme",
    // "1 Main St", "Town", "", ""}.
    QStringList kept;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    while (kept.size() < count)
        kept << QString();
    return kept.mid(0, count);
}

// The grid's order: the fields of each index, compared without case.
bool lessThan(TfmBulkTINReport::Order order, const TBulkTinRow& a, const TBulkTinRow& b)
{
    // Gives a negative, zero or positive result, so the fields below are chained and the next one
    // is tried only on a tie.
    const auto compare = [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive);
    };
    int result = 0;
    switch (order) {
    case TfmBulkTINReport::Order::Primary:
        return a.counter < b.counter;
    case TfmBulkTINReport::Order::ClientId:
        if ((result = compare(a.clientId, b.clientId)) == 0 &&
            (result = compare(a.formId, b.formId)) == 0)
            result = compare(a.recipient, b.recipient);
        break;
    case TfmBulkTINReport::Order::Recipient:
        if ((result = compare(a.recipient, b.recipient)) == 0 &&
            (result = compare(a.tin, b.tin)) == 0)
            result = compare(a.resultCode, b.resultCode);
        break;
    case TfmBulkTINReport::Order::Tin:
        if ((result = compare(a.tin, b.tin)) == 0)
            result = compare(a.resultCode, b.resultCode);
        break;
    }
    // A tie on every field falls back to counter, so equal rows keep their place in the file; two
    // rows with the same TIN and code and counters 7 and 3 put 3 first.
    return result != 0 ? result < 0 : a.counter < b.counter;
}

} // namespace

// --- the grid's rows ---------------------------------------------------------------------------

void TBulkTinResultModel::setRows(QList<TBulkTinRow> rows)
{
    // A reset makes views drop every index they hold into the old rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TBulkTinResultModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TBulkTinResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

void TBulkTinResultModel::setBoldColumn(int column)
{
    m_boldColumn = column;
    // The fonts of all header sections depend on m_boldColumn, so every section is announced as
    // changed; -1 bolds none.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QVariant TBulkTinResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // The titles are indexed by section, so their order must follow the model's column numbers.
    static const char* const titles[] = {"Client ID", "Tax Form",    "Recipient",
                                         "Type",      "Taxpayer ID", "Bulk TIN Test Results"};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(titles[section]);
    if (role == Qt::FontRole) {
        QFont font;
        font.setBold(section == m_boldColumn);
        return font;
    }
    return QVariant();
}

QVariant TBulkTinResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const TBulkTinRow& row = m_rows.at(index.row());
    const QString code = row.resultCode;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ClientId:
            return row.clientId;
        case TaxForm:
            return row.formDesc();
        case Recipient:
            return row.recipient;
        case Type:
            return row.typeOfTin();
        case TaxpayerId:
            return row.tin;
        case Results:
            return row.description();
        }
        break;
    case Qt::BackgroundRole:
        if (index.column() == Results) {
            // In the results column, code "0" is green, "1" to "5" red and "6" to "8" yellow;
            // other codes get no colour.
            if (code == QLatin1String("0"))
                return QColor(Qt::green);
            if (code >= QLatin1String("1") && code <= QLatin1String("5"))
                return QColor(Qt::red);
            if (code >= QLatin1String("6") && code <= QLatin1String("8"))
                return QColor(Qt::yellow);
        }
        // A missing form description or a type of "N/A" is also marked yellow, in its own column.
        if ((index.column() == TaxForm && row.formDesc().isEmpty()) ||
            (index.column() == Type && row.typeOfTin() == QLatin1String("N/A")))
            return QColor(Qt::yellow);
        break;
    case Qt::ForegroundRole:
        if (index.column() == Results) {
            // Text colours go with the backgrounds above: white for "1" to "3", yellow for "4" and
            // "5", black for everything else in that column.
            if (code >= QLatin1String("1") && code <= QLatin1String("3"))
                return QColor(Qt::white);
            if (code == QLatin1String("4") || code == QLatin1String("5"))
                return QColor(Qt::yellow);
            return QColor(Qt::black);
        }
        if (index.column() == Type && row.typeOfTin() == QLatin1String("N/A"))
            return QColor(Qt::black);
        break;
    case Qt::FontRole:
        if (index.column() == Results) {
            QFont font;
            font.setBold(true);
            return font;
        }
        break;
    default:
        break;
    }
    return QVariant();
}

// --- the window --------------------------------------------------------------------------------

TfmBulkTINReport::TfmBulkTINReport(TQYDM& dm, TqyMain* main, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_main(main)
{
    setObjectName(QStringLiteral("fmBulkTINReport"));
    setWindowTitle(QStringLiteral("BULKTIN Test Response Processing"));
    buildWindow();
    resize(900, 560);
}

TfmBulkTINReport::~TfmBulkTINReport()
{
    // The shell balloon is given an empty title and text when the window goes, as bPrintW9Click
    // also does before it prints.
    ctx().shell().showBalloon(QString(), QString());
}

void TfmBulkTINReport::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Response File:"), this), 0, 0);
    lbFileName = new QLabel(this);
    lbFileName->setObjectName(QStringLiteral("lbFileName"));
    top->addWidget(lbFileName, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Path (Folder):"), this), 1, 0);
    lbFolder = new QLabel(this);
    lbFolder->setObjectName(QStringLiteral("lbFolder"));
    top->addWidget(lbFolder, 1, 1);
    const auto pane = [this](const QString& name, const QString& hint) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setMinimumWidth(110);
        SetHint(label, hint);
        return label;
    };
    pnCount = pane(QStringLiteral("pnCount"), QStringLiteral("Total response records|"));
    pnTable = pane(QStringLiteral("pnTable"), QStringLiteral("Internal response file~(used by "
                                                             "Quillary)|"));
    pnId = pane(QStringLiteral("pnId"), QStringLiteral("Natural Order ID~(as submitted to IRS)|"));
    top->addWidget(pnCount, 0, 2);
    top->addWidget(pnTable, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("ID #"), this), 1, 2, Qt::AlignRight);
    top->addWidget(pnId, 1, 3);
    chSuppressMatches = new QCheckBox(QStringLiteral("&Suppress IRS Matches"), this);
    chSuppressMatches->setObjectName(QStringLiteral("chSuppressMatches"));
    top->addWidget(chSuppressMatches, 0, 4, 2, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(&m_model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are the font height plus 6 pixels.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->horizontalHeader()->setHighlightSections(false);
    // Widths are counted in 'X' characters plus 8 pixels, in the order of the model's columns.
    const int widths[] = {10, 12, 36, 5, 10, 40};
    const int charWidth = Grid->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    for (int i = 0; i < TBulkTinResultModel::ColumnCount; ++i)
        Grid->setColumnWidth(i, widths[i] * charWidth + 8);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Grid, 1);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runCommand([this, column] { TitleClick(column); }); });
    // The ID pane follows the current row's counter and is cleared when there is no current row.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int row = currentRow();
        pnId->setText(row >= 0 ? QString::number(m_model.row(row).counter) : QString());
    });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* properties = menu.addAction(QStringLiteral("Properties"));
        // Properties is greyed out while the grid is empty.
        properties->setEnabled(m_model.rowCount() > 0);
        if (menu.exec(Grid->viewport()->mapToGlobal(at)) == properties)
            runCommand([this] { PropertiesClick(); });
    });
    // Each toggle goes to SetSuppressMatches, which refreshes the grid because the box already
    // holds the new state.
    connect(chSuppressMatches, &QCheckBox::toggled, this,
            [this](bool on) { runCommand([this, on] { SetSuppressMatches(on); }); });

    auto* bottom = new QHBoxLayout;
    auto* searchLabel = new QPushButton(QStringLiteral("Search"), this);
    searchLabel->setFlat(true);
    SetHint(searchLabel, QStringLiteral("Incremental Search Utility|"));
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setMinimumWidth(edSearch->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    connect(searchLabel, &QPushButton::clicked, edSearch, [this] { edSearch->setFocus(); });
    // textEdited fires only on the user's edits, not on setText, so the uppercasing does not loop;
    // the cursor is put back because setText moves it to the end.
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = edSearch->cursorPosition();
        edSearch->setText(text.toUpper());
        edSearch->setCursorPosition(at);
        IncrementalSearch(edSearch->text());
    });
    bottom->addWidget(searchLabel);
    bottom->addWidget(edSearch);
    // Each button maps the current row to a target, which is then clamped. With 40 rows, ">>" from
    // row 30 gives 45 and lands on 39, and "<" with no current row gives -2 and lands on 0.
    const auto navigate = [this](const QString& caption, const QString& hint, auto move) {
        auto* button = new QPushButton(caption, this);
        button->setMaximumWidth(34);
        SetHint(button, hint);
        connect(button, &QPushButton::clicked, this, [this, move] {
            if (m_model.rowCount() == 0)
                return;
            setCurrentRow(std::clamp(move(currentRow()), 0, m_model.rowCount() - 1));
        });
        return button;
    };
    bottom->addWidget(
        navigate(QStringLiteral("|<"), QStringLiteral("First"), [](int) { return 0; }));
    bottom->addWidget(navigate(QStringLiteral("<<"), QStringLiteral("Back 15"),
                               [](int row) { return row - NavigatorJump; }));
    bottom->addWidget(
        navigate(QStringLiteral("<"), QStringLiteral("Prior"), [](int row) { return row - 1; }));
    bottom->addWidget(
        navigate(QStringLiteral(">"), QStringLiteral("Next"), [](int row) { return row + 1; }));
    bottom->addWidget(navigate(QStringLiteral(">>"), QStringLiteral("Forward 15"),
                               [](int row) { return row + NavigatorJump; }));
    bottom->addWidget(navigate(QStringLiteral(">|"), QStringLiteral("Last"),
                               [this](int) { return m_model.rowCount() - 1; }));
    auto* save = new QPushButton(QStringLiteral("Mark"), this);
    SetHint(save, QStringLiteral("Save bookmark"));
    // The bookmark holds the counter rather than the grid row, so it survives re-sorting; with no
    // current row it becomes empty.
    connect(save, &QPushButton::clicked, this, [this] {
        const int row = currentRow();
        m_bookmark = row >= 0 ? QString::number(m_model.row(row).counter) : QString();
    });
    auto* restore = new QPushButton(QStringLiteral("Go"), this);
    SetHint(restore, QStringLiteral("Restore bookmark"));
    connect(restore, &QPushButton::clicked, this, [this] {
        // If the bookmarked row is filtered out, no row matches and the current row stays where it
        // is.
        for (int i = 0; i < m_model.rowCount(); ++i)
            if (QString::number(m_model.row(i).counter) == m_bookmark)
                setCurrentRow(i);
    });
    bottom->addWidget(save);
    bottom->addWidget(restore);
    bottom->addStretch();
    const auto button = [this, bottom](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        bottom->addWidget(b);
        return b;
    };
    bPost = button(QStringLiteral("P&ost"), QStringLiteral("bPost"));
    bPrint = button(QStringLiteral("&Print"), QStringLiteral("bPrint"));
    bPrintW9 = button(QStringLiteral("Print &W-9"), QStringLiteral("bPrintW9"));
    bHelp = button(QStringLiteral("&Help"), QStringLiteral("bHelp"));
    bClose = button(QStringLiteral("&Close"), QStringLiteral("bClose"));
    connect(bPost, &QPushButton::clicked, this, guarded([this] { bPostClick(); }));
    connect(bPrint, &QPushButton::clicked, this, guarded([this] { bPrintClick(); }));
    connect(bPrintW9, &QPushButton::clicked, this, guarded([this] { bPrintW9Click(); }));
    connect(bClose, &QPushButton::clicked, this, guarded([this] { bCloseClick(); }));
    InstallHelp(this, bHelp, HelpContext);
    SetHelpContext(chSuppressMatches, SuppressMatchesHelp);
    layout->addLayout(bottom);
}

void TfmBulkTINReport::SetChosenFileName(const QString& fileName)
{
    // Must be called before LoadResponseFile, which compares this name with the response file to
    // decide which name to show.
    m_chosenFile = fileName;
}

void TfmBulkTINReport::LoadResponseFile(const QString& fileName)
{
    m_responseFile = fileName;
    const QFileInfo response(fileName);
    lbFolder->setText(QDir::toNativeSeparators(response.absolutePath()));
    m_responseDigits.clear();
    // The digits of the response file name are kept for the ~TID letter token; "A.TXT.12.TXT"
    // gives "12".
    for (const QChar ch : response.fileName())
        if (ch.isDigit())
            m_responseDigits += ch;
    // A response that came compressed shows the file the user picked, in bold.
    const bool picked = !m_chosenFile.isEmpty() && QFileInfo(m_chosenFile) != response;
    lbFileName->setText(picked ? QFileInfo(m_chosenFile).fileName() : response.fileName());
    QFont font = lbFileName->font();
    font.setBold(picked);
    lbFileName->setFont(font);
    LoadResponseTable();
}

void TfmBulkTINReport::LoadResponseTable()
{
    ScopedCursor hourglass;
    // Eight random digits, zero-padded, followed by "B": 42 gives "00000042B"; it is shown in
    // pnTable.
    m_tableName = QStringLiteral("%1B").arg(QRandomGenerator::global()->bounded(100000000), 8, 10,
                                            QLatin1Char('0'));
    QString error;
    // A non-empty error means the read failed, and the lines are then not used.
    const QStringList lines = ReadBulkTinResponseLines(m_responseFile, &error);
    if (!error.isEmpty())
        throw EQyError(error);
    m_rows.clear();
    m_rows.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        m_rows << ParseBulkTinResponseLine(lines.at(i), i + 1);
    // Each load starts in TIN order with matches shown; the signal is blocked so that unchecking
    // does not call SetSuppressMatches and refresh a second time.
    m_order = Order::Tin;
    pnTable->setText(m_tableName);
    {
        const QSignalBlocker blocker(chSuppressMatches);
        chSuppressMatches->setChecked(false);
    }
    refreshView();
    if (m_model.rowCount() > 0)
        setCurrentRow(0);
    setButtonsEnabled(true);
}

void TfmBulkTINReport::refreshView(int keepCounter)
{
    // The filter and sort work on a copy, so m_rows keeps every row in file order for posting.
    QList<TBulkTinRow> shown;
    const bool suppress = chSuppressMatches->isChecked();
    for (const TBulkTinRow& row : m_rows)
        if (!suppress || row.resultCode != QLatin1String("0"))
            shown << row;
    std::stable_sort(
        shown.begin(), shown.end(),
        [this](const TBulkTinRow& a, const TBulkTinRow& b) { return lessThan(m_order, a, b); });
    m_model.setRows(std::move(shown));
    // The bold header shows which column sets the order; natural order bolds none.
    const int bold = m_order == Order::ClientId    ? TBulkTinResultModel::ClientId
                     : m_order == Order::Recipient ? TBulkTinResultModel::Recipient
                     : m_order == Order::Tin       ? TBulkTinResultModel::TaxpayerId
                                                   : -1;
    m_model.setBoldColumn(bold);
    QPalette palette = pnId->palette();
    // The ID pane gets the Base background in natural order and the Button background otherwise.
    palette.setColor(QPalette::Window, m_order == Order::Primary ? palette.color(QPalette::Base)
                                                                 : palette.color(QPalette::Button));
    pnId->setPalette(palette);
    // With keepCounter at -1, or not found among the shown rows, the first row becomes current.
    int row = 0;
    for (int i = 0; keepCounter >= 0 && i < m_model.rowCount(); ++i)
        if (m_model.row(i).counter == keepCounter)
            row = i;
    if (m_model.rowCount() > 0)
        setCurrentRow(row);
    updateCount();
}

void TfmBulkTINReport::updateCount()
{
    pnCount->setText(QStringLiteral("Records: ") + QString::number(m_model.rowCount()));
}

int TfmBulkTINReport::currentRow() const
{
    const QModelIndex index = Grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TfmBulkTINReport::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    // The current index and the selection are separate in a Qt view, so both are set.
    Grid->setCurrentIndex(m_model.index(row, 0));
    Grid->selectRow(row);
    // The pane is also set here, since currentRowChanged does not fire when the row stays the
    // same.
    pnId->setText(QString::number(m_model.row(row).counter));
}

QString TfmBulkTINReport::orderIndexName() const
{
    switch (m_order) {
    case Order::ClientId:
        return QStringLiteral("IX_CLIENTID");
    case Order::Recipient:
        return QStringLiteral("IX_RECIPIENT");
    case Order::Tin:
        return QStringLiteral("IX_TIN");
    case Order::Primary:
        break;
    }
    return QStringLiteral("IX_PRIMARY");
}

void TfmBulkTINReport::TitleClick(int column)
{
    // Only the Client ID, Recipient and Taxpayer ID headers sort; clicks on other headers are
    // ignored.
    Order wanted;
    if (column == TBulkTinResultModel::ClientId)
        wanted = Order::ClientId;
    else if (column == TBulkTinResultModel::Recipient)
        wanted = Order::Recipient;
    else if (column == TBulkTinResultModel::TaxpayerId)
        wanted = Order::Tin;
    else
        return;
    const int row = currentRow();
    const int counter = row >= 0 ? m_model.row(row).counter : -1;
    // Clicking the column that already sets the order goes back to natural order: in TIN order,
    // clicking Taxpayer ID gives Primary, and a second click gives Tin again.
    m_order = m_order == wanted ? Order::Primary : wanted;
    // The search is cleared because its key depends on the order.
    edSearch->clear();
    refreshView(counter);
}

void TfmBulkTINReport::SetSuppressMatches(bool suppressed)
{
    // Called with a state the box does not hold, this sets the box, whose toggled signal calls
    // here again with a matching state; returning now means the refresh runs only once.
    if (chSuppressMatches->isChecked() != suppressed) {
        chSuppressMatches->setChecked(suppressed);
        return;
    }
    QPalette palette = chSuppressMatches->palette();
    // This undoes the red text that bPostClick sets.
    palette.setColor(QPalette::WindowText, Qt::black);
    chSuppressMatches->setPalette(palette);
    edSearch->clear();
    const int row = currentRow();
    refreshView(row >= 0 ? m_model.row(row).counter : -1);
}

bool TfmBulkTINReport::MatchesSuppressed() const
{
    return chSuppressMatches->isChecked();
}

void TfmBulkTINReport::IncrementalSearch(const QString& text)
{
    if (text.isEmpty())
        return;
    for (int i = 0; i < m_model.rowCount(); ++i) {
        const TBulkTinRow& row = m_model.row(i);
        // The search key follows the order, and in natural order it is the counter's digits. In
        // Recipient order, "SMI" finds the first shown recipient starting with "smi" in any case.
        const QString key = m_order == Order::ClientId    ? row.clientId
                            : m_order == Order::Recipient ? row.recipient
                            : m_order == Order::Tin       ? row.tin
                                                          : QString::number(row.counter);
        if (key.startsWith(text, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            return;
        }
    }
}

void TfmBulkTINReport::setButtonsEnabled(bool enabled)
{
    // The buttons stay off when there are no rows, even when enabling is asked for.
    const bool any = enabled && !m_rows.isEmpty();
    bPost->setEnabled(any);
    bPrint->setEnabled(any);
    bPrintW9->setEnabled(any);
}

void TfmBulkTINReport::bPostClick()
{
    if (MatchesSuppressed()) {
        chSuppressMatches->setFocus();
        QPalette palette = chSuppressMatches->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        chSuppressMatches->setPalette(palette);
        ShowError(QStringLiteral("Cannot post while \"IRS matches are suppressed\""));
    }
    // Only IDYES goes on to posting.
    if (MessageBoxTopmost(QStringLiteral("Response codes will be posted to each recipient's "
                                         "account.\r\n\r\nOkay to proceed?"),
                          windowTitle(), 4, 0, 4) != IDYES)
        return;
    const QString responseName = QFileInfo(m_responseFile).fileName();
    ctx().shell().showProgressBalloon(windowTitle(), QStringLiteral("Posting ") + responseName, 100,
                                      int(m_rows.size()));
    const int row = currentRow();
    const int counter = row >= 0 ? m_model.row(row).counter : -1;
    // Without a main window there is no meter, and posting still runs.
    TNeatoMeter* meter = m_main ? m_main->Meter() : nullptr;
    // Kept in an optional so the guard can drop the hourglass before it refreshes the view.
    std::optional<ScopedCursor> hourglass(std::in_place);
    setButtonsEnabled(false);
    if (meter) {
        meter->setTotal(int(m_rows.size()));
        meter->setCompleted(0);
        meter->setVisible(true);
    }
    // The guard runs on every exit, exceptions from posting included, and puts back the meter, the
    // view, the current row and the buttons.
    auto restore = qScopeGuard([&] {
        hourglass.reset();
        if (meter) {
            meter->setVisible(false);
            meter->setTotal(0);
            meter->setCompleted(0);
        }
        refreshView(counter);
        setButtonsEnabled(true);
    });
    int done = 0;
    // Every row in m_rows is posted, not only the shown ones. The callback runs once per row and
    // handles pending events every 200 rows, so 1,000 rows give five such pauses.
    const TBulkTinPostResult posted =
        PostBulkTinResults(m_dm.CurrentYear(), m_rows, [meter, &done] {
            if (meter)
                meter->setCompleted(++done);
            if (done % 200 == 0)
                QCoreApplication::processEvents();
        });
    ctx().shell().showBalloon(responseName, posted.notice());
    if (m_main) {
        // The event is posted rather than sent, so the active form handles it after this method
        // returns.
        if (QWidget* active = m_main->activeTaxForm())
            QCoreApplication::postEvent(active, new QEvent(TinResultsPostedEvent));
    }
}

void TfmBulkTINReport::bPrintClick()
{
    // Only one report of this name runs at a time.
    if (TReportForm::IsRunning(QStringLiteral("rptBulkTinResults")))
        return;
    TPrinterInfo info;
    GetPrinterInfo(reportPrinterName(), info);
    const int row = currentRow();
    // The report gets the shown rows in the grid's order, together with that order's index name.
    TrptBulkTinResults report(m_model.rows(), m_chosenFile, orderIndexName());
    report.SetPrinterIndex(info.PrinterIndex);
    report.SetMatchesSuppressed(MatchesSuppressed());
    // The preview belongs to this window: a window of its own would sit behind this modal one.
    TrptPreview preview(report, this);
    preview.Execute();
    // The row that was current before the preview is made current again afterwards.
    setCurrentRow(row);
}

QString TfmBulkTINReport::PropertiesText() const
{
    const int row = currentRow();
    if (row < 0)
        return QString();
    const TBulkTinRow& r = m_model.row(row);
    return QStringLiteral("Record ID: ") + QString::number(r.counter) +
           QStringLiteral("\r\nRecipient: ") + r.recipient + QStringLiteral("\r\nTIN: ") +
           FormatTIN(r.typeOfTin(), r.tin, false) + QStringLiteral("\r\nInternal Key: ") +
           QString::number(r.bulkTinId) + QStringLiteral("\r\nClient: ") + r.clientId +
           QStringLiteral("\r\nForm: ") + r.formDesc() + QStringLiteral("\r\nResponse = ") +
           r.description();
}

void TfmBulkTINReport::PropertiesClick()
{
    if (m_model.rowCount() == 0)
        return;
    // Shows the text of the current row; it does nothing when the grid is empty.
    MessageBoxTopmost(PropertiesText(), QStringLiteral("Recipient Properties"), 1, 0, 2);
}

bool TfmBulkTINReport::clientAddress(const TBulkTinRow& row, QStringList& filer, QString& phone,
                                     QString& fax)
{
    // Returns false without moving the table when it is closed or the row has no client id.
    Table& client = m_dm.Client;
    if (!client.isActive() || row.clientId.isEmpty())
        return false;
    // The client list is shared with client management: its place is given back.
    const QString place = client.bookmark();
    auto back = qScopeGuard([&] {
        // An empty bookmark means no place was saved, so nothing is restored.
        if (!place.isEmpty())
            client.gotoBookmark(place);
    });
    if (!client.locate({QStringLiteral("Id")}, {row.clientId}))
        return false;
    TClientAddressRecord block;
    // After locate, the client table is on this row's client, and the address block is read from
    // there.
    m_dm.FilerAddressBlock40(block, true);
    // Five filer lines, with empty ones closed up.
    filer = closedUp({block.Line1, block.Line2, block.Line3, block.Line4, block.Line5}, 5);
    phone = client.fieldByName(QStringLiteral("TelephoneForQuestions")).asString().trimmed();
    fax = client.fieldByName(QStringLiteral("Fax")).asString().trimmed();
    return true;
}

bool TfmBulkTINReport::recipientAddress(const TBulkTinRow& row, QStringList& lines)
{
    // Only a return table of a known type and a valid client is read.
    if (!row.namesReturnTable())
        return false;
    Database& db = m_dm.CurrentYear();
    const std::optional<TableDef> def = db.tableDef(row.tableName());
    if (!def)
        return false;
    // Field names are matched without case; a missing column is selected as NULL, so the ten
    // values always sit at positions 0 to 9.
    const auto has = [&def](const char* name) {
        for (const FieldDef& field : def->fields)
            if (field.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList columns;
    for (const char* name : {"Name1", "Name2", "Street", "Street2", "Street3", "City", "State",
                             "Zip", "ZipExt", "Foreign"})
        columns << (has(name) ? QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"')
                              : QStringLiteral("NULL"));
    try {
        const bool noTin = row.tin == QLatin1String("000000000");
        // Names come from the table definition as quoted identifiers and values are bound, giving
        // for example SELECT "Name1", ..., NULL FROM "T" WHERE BulkTinId = :id AND TIN = :tin; a
        // TIN of all zeros drops the TIN condition.
        Query query(db, QStringLiteral("SELECT %1 FROM \"%2\" WHERE BulkTinId = :id%3")
                            .arg(columns.join(QStringLiteral(", ")), row.tableName(),
                                 noTin ? QString() : QStringLiteral(" AND TIN = :tin")));
        query.bindValue(QStringLiteral(":id"), row.bulkTinId);
        if (!noTin)
            query.bindValue(QStringLiteral(":tin"), row.tin);
        query.exec();
        if (!query.next())
            return false;
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values << query.value(i).toString().trimmed();
        // A NULL or zero Foreign value means a domestic address.
        const bool foreign = query.value(9).toLongLong() != 0;
        // A second matching record makes the address ambiguous, so none is used.
        if (query.next())
            return false;
        // Name1, Name2, Street and Street2 come first; the fifth line is Street3 for a foreign
        // address and the built city, state and ZIP line otherwise, all closed up into six slots.
        lines = closedUp(
            {values[0], values[1], values[2], values[3],
             foreign ? values[4] : CityStateZip40(values[5], values[6], values[7], values[8])},
            6);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfmBulkTINReport::playLetterImage(GdiPrintJob& job, const QString& formId,
                                       const std::function<QString(const QString&)>& token)
{
    QByteArray metafile;
    if (!m_dm.LoadFormImage(formId, metafile))
        return false;
    const EmfReadResult read = EmfReader::read(metafile);
    if (!read.ok())
        return false;
    const int dpiX = job.logPixelsX();
    const int dpiY = job.logPixelsY();
    const QRect clip = job.clipRect();
    // The origin is measured from the paper's edge and moved into printable-area coordinates by
    // subtracting the physical offset; at 600 dpi with a 50-pixel offset, x is 300 − 50 = 250.
    QRectF rect(0.5 * dpiX - job.physicalOffsetX(), 0.35 * dpiY - job.physicalOffsetY(),
                7.4945 * dpiX, 10.2638 * dpiY);
    // The right and bottom edges are cut back to the clip rectangle.
    rect.setRight(std::min(rect.right(), qreal(clip.right())));
    rect.setBottom(std::min(rect.bottom(), qreal(clip.bottom())));
    EmfPlayer player(read.document);
    player.setTextCallback([&token](const EmfTextItem& item) {
        // Only text items that start with '~' are replaced, and they are uppercased first, so
        // tokens match in any case.
        return item.text.startsWith(QLatin1Char('~')) ? token(item.text.toUpper()) : item.text;
    });
    QPainter* painter = job.painter();
    if (!painter)
        return false;
    painter->save();
    painter->setClipRect(clip);
    const bool played = player.play(*painter, rect);
    painter->restore();
    return played;
}

bool TfmBulkTINReport::printLetter(GdiPrintJob& job, const TBulkTinRow& row,
                                   const QStringList& filer, const QStringList& recipient,
                                   const QString& phone, const QString& fax)
{
    const bool noTin = row.tin == QLatin1String("000000000");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm"));
    const auto token = [&](const QString& name) -> QString {
        QString value = name;
        if (name.startsWith(QLatin1String("~F.")) && name.size() == 4 &&
            name.at(3) >= QLatin1Char('1') && name.at(3) <= QLatin1Char('5'))
            value = filer.value(name.at(3).digitValue() - 1);
        else if (name.startsWith(QLatin1String("~R.")) && name.size() == 4 &&
                 name.at(3) >= QLatin1Char('1') && name.at(3) <= QLatin1Char('6'))
            value = recipient.value(name.at(3).digitValue() - 1);
        else if (name == QLatin1String("~REASON"))
            value =
                QStringLiteral("** ") + (noTin ? QStringLiteral("BAD OR MISSING TAXPAYER ID (TIN)")
                                               : row.description().mid(3));
        else if (name == QLatin1String("~REF"))
            value = row.clientId + QLatin1Char('-') + row.formDesc() + QLatin1Char('-') +
                    QString::number(row.bulkTinId);
        else if (name == QLatin1String("~TID"))
            value = stamp + QLatin1Char('-') + m_responseDigits;
        else if (name == QLatin1String("~PHONE"))
            value = phone;
        else if (name == QLatin1String("~FAX"))
            value = fax;
        return value.toUpper();
    };
    if (!takesW9S(row))
        return playLetterImage(job, QStringLiteral("W9"), token);
    // A W-9S letter has two pages; the second is played even if the first fails, and the letter
    // counts as printed only if both pages play.
    const bool first = playLetterImage(job, QStringLiteral("W9S1"), token);
    job.newPage();
    return playLetterImage(job, QStringLiteral("W9S2"), token) && first;
}

void TfmBulkTINReport::bPrintW9Click()
{
    ctx().shell().showBalloon(QString(), QString());
    const int remembered = currentRow();
    // The printing and abort flags start cleared on every run.
    m_printing = false;
    m_abort = false;
    if (remembered < 0)
        return;
    const TBulkTinRow selected = m_model.row(remembered);
    std::optional<GdiPrintJob> job;
    auto cleanUp = qScopeGuard([&] {
        if (job && job->printing())
            job->endDocument();
        if (job)
            job->finish();
        m_printing = false;
        bClose->setText(QStringLiteral("&Close"));
        setButtonsEnabled(true);
        setCurrentRow(remembered);
    });
    TfmW9Options options(this);
    options.SetSelectedRecipient(selected.recipient);
    // The result code and the TIN are passed together as one string.
    options.SetRecipientResult(selected.resultCode + selected.tin);
    Sound::play(Sound::Kind::Default);
    if (runDialog(options) != QDialog::Accepted || options.NoneSelected())
        return;
    m_letterCodes.clear();
    // One option covers codes "1" to "3"; the rest map one to one, with i 0 giving "4" and i 4
    // giving "8".
    if (options.PrintCode1())
        m_letterCodes << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("3");
    const bool codes[] = {options.PrintCode4(), options.PrintCode5(), options.PrintCode6(),
                          options.PrintCode7(), options.PrintCode8()};
    for (int i = 0; i < 5; ++i)
        if (codes[i])
            m_letterCodes << QString::number(4 + i);

    TPrinterInfo info;
    GetPrinterInfo(formsPrinterName(), info);
    TTopMostPrinterSetupDialog setup(this);
    if (!setup.execute())
        return;
    // The job is created only after printer setup is accepted; cleanUp ends and finishes whatever
    // job exists.
    job.emplace(setup.printerIndex());
    const QString responseName = QFileInfo(m_responseFile).fileName();

    if (options.SelectedRecipientOnly()) {
        QStringList filer, recipient;
        QString phone, fax;
        if (!clientAddress(selected, filer, phone, fax))
            ShowError(QStringLiteral("Client ID \"") + selected.clientId +
                      QStringLiteral("\" not found"));
        if (!recipientAddress(selected, recipient))
            ShowError(QStringLiteral("Recipient \"") + selected.recipient +
                      QStringLiteral("\" not found\r\non Form ") + selected.formDesc() +
                      QStringLiteral(" for client \"") + selected.clientId + QLatin1Char('"'));
        // The single-recipient path prints one letter without turning Close into Cancel.
        m_printing = true;
        const QString title = letterTitle(selected);
        if (!job->beginDocument(title))
            ShowError(job->errors().join(QStringLiteral("\r\n")));
        printLetter(*job, selected, filer, recipient, phone, fax);
        job->endDocument();
        ctx().shell().showBalloon(QStringLiteral("Printing Complete"), title);
        return;
    }

    m_printing = true;
    // Close becomes Cancel, and bCloseClick then sets m_abort; cleanUp puts the caption back.
    bClose->setText(QStringLiteral("&Cancel"));
    bPost->setEnabled(false);
    bPrint->setEnabled(false);
    bPrintW9->setEnabled(false);
    if (!job->beginDocument(QStringLiteral("Form W9 - ") + responseName))
        ShowError(job->errors().join(QStringLiteral("\r\n")));
    ctx().shell().showBalloon(QStringLiteral("Printing W-9 forms"), responseName);
    int printed = 0;
    for (int i = 0; i < m_model.rowCount(); ++i) {
        // Handling events before each row lets a Cancel click take effect.
        QCoreApplication::processEvents();
        if (m_abort) {
            job->abortDocument();
            ctx().shell().showBalloon(responseName, QStringLiteral("Job aborted"));
            return;
        }
        const TBulkTinRow row = m_model.row(i);
        // A TIN of all zeros always gets a letter; any other row prints only when its code was
        // chosen.
        if (row.tin != QLatin1String("000000000") && !m_letterCodes.contains(row.resultCode))
            continue;
        QStringList filer, recipient;
        QString phone, fax;
        // A row without both a client address and a recipient address is skipped without a
        // message.
        if (!clientAddress(row, filer, phone, fax) || !recipientAddress(row, recipient))
            continue;
        // A new page goes between letters, never before the first one.
        if (printed > 0)
            job->newPage();
        printLetter(*job, row, filer, recipient, phone, fax);
        ++printed;
    }
    // With nothing printed the document is aborted, so no empty job is left.
    if (printed > 0)
        job->endDocument();
    else
        job->abortDocument();
    ctx().shell().showBalloon(responseName, printed > 0 ? QStringLiteral("Total forms printed = ") +
                                                              QString::number(printed)
                                                        : QStringLiteral("Nothing to print?"));
}

void TfmBulkTINReport::bCloseClick()
{
    // While printing, Close asks for confirmation and sets the flag, which the loop sees at its
    // next row.
    if (m_printing) {
        if (ConfirmOperatorAbort())
            m_abort = true;
        return;
    }
    accept();
}

void TfmBulkTINReport::reject()
{
    // Escape is ignored while printing.
    if (m_printing)
        return;
    QDialog::reject();
}

void TfmBulkTINReport::closeEvent(QCloseEvent* event)
{
    // Closing the window is refused while printing.
    if (m_printing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

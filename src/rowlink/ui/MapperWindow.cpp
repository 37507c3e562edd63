/*
 * Builds the main window of the import-mapping tool and keeps what it shows in step with a source
 * of records, a TMapping and a store of output lines. setSource hands over a TMapperSource, and
 * SetCurrentRecord fills the source-field list from one record. showDestinationValues then asks
 * m_mapping for the destination rows against that record's fields, and showDestinationRows draws
 * them. Double clicks, drags and right clicks change m_mapping, then call SetModified and
 * showDestinationValues. Loading, saving, merging and running go through the optional callbacks in
 * `engine`, each checked before use. SetModified, UpdateCommands and UpdateToolsMenu recompute
 * every enabled state from the lists, the output and which callbacks are set.
 */
#include "MapperWindow.h"

#include "LineListModel.h"
#include "MapperSettings.h"
#include "MapperSource.h"
#include "common/HelpTopic.h"
#include "common/TopMostDialogs.h"
#include "core/HelpFile.h"
#include "core/Prompter.h"
#include "importfile/ImportSchemaTable.h"
#include "rowlink/Mapping.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWhatsThis>

namespace {

// How long bringing the window to the front waits for the window system to activate it (ms).
constexpr int ActivationWait = 1000;

// Tooltip of the source file edit while its trimmed text is empty; otherwise
// updateSourceFileControls shows the path itself.
const QString BlankSourceHint =
    QStringLiteral("To locate a source, click the locate button to the right");
// The delimiter list is filled from this table in this order, so delimiterIndex is a position in
// it, and UpdateToolsMenu takes the wording of the header menu item from the same position.
const char* const DelimiterNames[] = {"Tab", "Comma", "Pipe"};

// The help context of a control, or of the nearest container around it that has one; the
// window's for the rest.
int helpContextOf(const QWidget* widget)
{
    // A context of zero counts as none and falls back to the context the constructor gives the
    // window itself.
    const int context = HelpContextOf(widget);
    return context ? context : 90;
}

// Makes an auto-raised tool button with a standard style icon and a help context. An empty hint
// leaves the tooltip blank, for buttons whose tooltip is set later from their enabled state.
QToolButton* toolButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint,
                        int helpContext)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    SetHelpContext(button, helpContext);
    return button;
}

// A flat, single-selection, non-editable list with column headers. The header is not clickable and
// its last section does not stretch, so resizeListColumns alone decides the widths of the free
// columns.
QTreeWidget* reportList(const QString& name, const QStringList& columns)
{
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(false);
    return list;
}

// A read-only view of a whole file's lines: fixed pitch, no wrapping, both scroll bars.
QListView* lineView(const QString& name, TLineListModel* model)
{
    auto* view = new QListView;
    view->setObjectName(name);
    view->setModel(model);
    // Uniform item sizes let the view size every line from one, which keeps long files quick to
    // scroll.
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// The size of one character of a line view's font.
QSize characterSize(const QWidget* view)
{
    // The width of 'M' stands for every character, which holds because lineView sets a fixed-pitch
    // font. The size goes to TLineListModel::setLines together with the longest line length.
    const QFontMetrics metrics(view->font());
    return {metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()};
}

// A sunken, centred label for the current record number or the record count; the minimum width
// keeps it from collapsing while it is empty.
QLabel* pane(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    return label;
}

// Reports a message through the shared prompter with only an OK button and a stop icon, captioned
// with the application title.
void showError(const QString& text)
{
    Prompt prompt;
    prompt.kind = PromptKind::Error;
    prompt.caption = TForm1::applicationTitle();
    prompt.text = text;
    prompt.buttons = {IDOK};
    prompt.icon = PromptIcon::Stop;
    prompter().show(prompt);
}

} // namespace

// Also the base of the caption SetMappingCaption builds when a mapping has a name.
QString TForm1::applicationTitle()
{
    return QStringLiteral("Quillary - 2010 Import Mapping Utility");
}

// buildWindow has to run first, since every later step touches the controls it creates.
// setSource(nullptr) and an empty output then bring the pages, panes and buttons to their empty
// state.
TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("Form1"));
    SetHelpContext(this, 90);
    buildWindow();
    // The locate dialog opens at the folder chosen here; FirstShow replaces it with the last
    // session's source folder when that folder still exists.
    m_folders = MapperFolders::make(programFolder);
    m_sourceStartFolder = m_folders.startFolder(programFolder);
    SetMappingCaption(QString());
    setSource(nullptr);
    setOutput(TLineStore());
    // The forms are listed and then left unselected. Only activated starts coFormChange, and
    // activated comes only from a user's choice, so filling the list loads no schema.
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        m_coForm->addItem(ImportLayoutName(layout));
    m_coForm->setCurrentIndex(-1);
    // The designed size, which the window takes when restored from maximised.
    resize(673, 411);
    // Runs last: with both lists empty, it disables saving, clears the mapping caption and sets
    // the first enabled states through UpdateCommands.
    SetModified(false);
}

TForm1::~TForm1() = default;

void TForm1::buildWindow()
{
    // The tabs hold the mapping page, the whole source file and the output. The last two are kept
    // in members so that showSourceLines and setOutput can hide them while they have no lines.
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pcMain"));
    SetHelpContext(m_pages, 120);

    auto* tabMapping = new QWidget;
    tabMapping->setObjectName(QStringLiteral("tabMapping"));
    auto* mapping = new QVBoxLayout(tabMapping);
    mapping->addWidget(buildTopRow());
    // Only the two lists stretch, so the top row and bottom bar keep their natural height.
    mapping->addWidget(buildLists(), 1);
    mapping->addWidget(buildBottomBar());
    m_pages->addTab(tabMapping, QStringLiteral("Mapping"));
    m_tabSource = buildSourceTab();
    m_pages->addTab(m_tabSource, QStringLiteral("Source"));
    m_tabOutput = buildOutputTab();
    m_pages->addTab(m_tabOutput, QStringLiteral("Output"));
    setCentralWidget(m_pages);
    // Controls that keep a right click to themselves: the edits offer "What's this?" after the
    // entries of their own menu, the drop-down lists offer it alone.
    for (QLineEdit* edit : {m_edSourceFile, m_edSourceRecord}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](QPoint at) {
            // createStandardContextMenu makes a new menu; popupWhatsThis appends its entry to it
            // and keeps it as m_popupHelp until the next popup.
            popupWhatsThis(edit, edit->mapToGlobal(at), edit->createStandardContextMenu());
        });
    }
    // Runs after all pages are built so that findChildren sees every combo box: the tax form and
    // delimiter lists.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { popupWhatsThis(list, list->mapToGlobal(at)); });
    }

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 gives the help topic of whichever control has the focus, climbing to the nearest
    // container with a context through helpContextOf.
    connect(help, &QShortcut::activated, this,
            [this] { ShowHelpTopic(helpContextOf(QApplication::focusWidget())); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // close() passes through closeEvent, so Escape still asks about saving an unsaved mapping.
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Page keys browse the records from anywhere but the source file edit, which keeps them.
    const std::pair<Qt::Key, int> pageKeys[] = {
        {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}, {Qt::Key_Home, 0}, {Qt::Key_End, 3}};
    for (const auto& [key, button] : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Clicking the button runs the same handler as the mouse, so the buttons' enabled states
        // keep the keys inside the record range.
        connect(shortcut, &QShortcut::activated, this, [this, button = button] {
            if (m_recordButtons[button]->isEnabled())
                m_recordButtons[button]->click();
            else
                SetModified(true);
        });
    }
}

QWidget* TForm1::buildTopRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pnTop"));
    SetHelpContext(row, 200);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* gbTaxForm = new QGroupBox(QStringLiteral(" Tax Form "));
    gbTaxForm->setObjectName(QStringLiteral("gbTaxForm"));
    SetHelpContext(gbTaxForm, 160);
    m_coForm = new QComboBox;
    m_coForm->setObjectName(QStringLiteral("coForm"));
    // As many visible items as there are layouts, so the list drops down without scrolling.
    m_coForm->setMaxVisibleItems(ImportLayoutCount);
    m_coForm->setToolTip(
        QStringLiteral("Drop down list of supported tax forms and client (filer) schema"));
    SetHelpContext(m_coForm, 160);
    (new QHBoxLayout(gbTaxForm))->addWidget(m_coForm);
    // activated is left out of setLayoutIndex's programmatic changes, so only a user's choice
    // reloads the schema.
    connect(m_coForm, &QComboBox::activated, this, [this] { coFormChange(); });
    layout->addWidget(gbTaxForm);

    auto* gbMapping = new QGroupBox(QStringLiteral(" Mapping "));
    gbMapping->setObjectName(QStringLiteral("gbMapping"));
    SetHelpContext(gbMapping, 140);
    // Save has no hint here; SetModified gives it one whenever it becomes enabled.
    m_sbOpenMap = toolButton(QStringLiteral("sbOpenMap"), QStyle::SP_DialogOpenButton,
                             QStringLiteral("Open a previously saved mapping"), 141);
    m_sbSaveMap =
        toolButton(QStringLiteral("sbSaveMap"), QStyle::SP_DialogSaveButton, QString(), 142);
    auto* mappingButtons = new QHBoxLayout(gbMapping);
    mappingButtons->addWidget(m_sbOpenMap);
    mappingButtons->addWidget(m_sbSaveMap);
    // Every engine callback may be unset; each handler tests it before calling, and UpdateCommands
    // disables the matching control.
    connect(m_sbSaveMap, &QToolButton::clicked, this, [this] {
        if (engine.saveMapping)
            engine.saveMapping();
    });
    connect(m_sbOpenMap, &QToolButton::clicked, this, [this] {
        if (engine.openMapping)
            engine.openMapping(QString());
    });
    layout->addWidget(gbMapping);

    m_gbSource = new QGroupBox(QStringLiteral(" Source File "));
    m_gbSource->setObjectName(QStringLiteral("gbSource"));
    SetHelpContext(m_gbSource, 510);
    // The single space trims to nothing in sourceFileText and updateSourceFileControls, so the
    // window starts with no source named.
    m_edSourceFile = new QLineEdit(QStringLiteral(" "));
    m_edSourceFile->setObjectName(QStringLiteral("edSourceFile"));
    SetHelpContext(m_edSourceFile, 180);
    m_locateSource = m_edSourceFile->addAction(
        QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_locateSource->setObjectName(QStringLiteral("edSourceFileLocate"));
    m_locateSource->setToolTip(QStringLiteral("Locate the source file to be used..."));
    // Hidden until setSourceSaveVisible shows it.
    m_saveSource =
        m_edSourceFile->addAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QLineEdit::TrailingPosition);
    m_saveSource->setObjectName(QStringLiteral("edSourceFileSave"));
    m_saveSource->setToolTip(QStringLiteral("Save the source file"));
    m_saveSource->setVisible(false);
    connect(m_locateSource, &QAction::triggered, this, [this] { LocateSource(); });
    connect(m_saveSource, &QAction::triggered, this, [this] {
        if (engine.saveSource)
            engine.saveSource();
    });
    // Any edit to the path re-derives whether the open arrow is usable and what the edit's tooltip
    // says.
    connect(m_edSourceFile, &QLineEdit::textChanged, this, [this] { updateSourceFileControls(); });
    m_sbOpenSource =
        toolButton(QStringLiteral("sbOpenSource"), QStyle::SP_ArrowForward, QString(), 170);
    connect(m_sbOpenSource, &QToolButton::clicked, this, [this] {
        if (engine.openSource)
            engine.openSource(true);
    });
    auto* sourceRow = new QHBoxLayout(m_gbSource);
    sourceRow->addWidget(m_edSourceFile, 1);
    sourceRow->addSpacing(5);
    sourceRow->addWidget(m_sbOpenSource);
    layout->addWidget(m_gbSource, 1);

    auto* rgDecimal = new QGroupBox(QStringLiteral(" Decimal "));
    rgDecimal->setObjectName(QStringLiteral("rgDecimal"));
    rgDecimal->setToolTip(QStringLiteral(
        "Indicates whether or not the decimal point is implied in all currency fields"));
    SetHelpContext(rgDecimal, 600);
    m_decimalNormal = new QRadioButton(QStringLiteral("Normal"));
    m_decimalNormal->setObjectName(QStringLiteral("rgDecimalNormal"));
    m_decimalImplied = new QRadioButton(QStringLiteral("Implied"));
    m_decimalImplied->setObjectName(QStringLiteral("rgDecimalImplied"));
    // Normal is the starting mode; setDecimalMode changes it without signals.
    m_decimalNormal->setChecked(true);
    auto* decimals = new QVBoxLayout(rgDecimal);
    decimals->addWidget(m_decimalNormal);
    decimals->addWidget(m_decimalImplied);
    // Switching between the two buttons always toggles Implied one way or the other, so this one
    // connection sees every change.
    connect(m_decimalImplied, &QRadioButton::toggled, this, [this] { rgDecimalClick(); });
    layout->addWidget(rgDecimal);

    auto* gbDelimiter = new QGroupBox(QStringLiteral(" Delimiter "));
    gbDelimiter->setObjectName(QStringLiteral("gbDelimiter"));
    SetHelpContext(gbDelimiter, 190);
    m_cbDelimiter = new QComboBox;
    m_cbDelimiter->setObjectName(QStringLiteral("cbDelimiter"));
    for (const char* name : DelimiterNames)
        m_cbDelimiter->addItem(QLatin1String(name));
    // No delimiter at start; UpdateToolsMenu then names the delimiter as required for the header
    // file.
    m_cbDelimiter->setCurrentIndex(-1);
    m_cbDelimiter->setToolTip(QStringLiteral("Indicates the delimiter character to be used"));
    SetHelpContext(m_cbDelimiter, 190);
    (new QHBoxLayout(gbDelimiter))->addWidget(m_cbDelimiter);
    connect(m_cbDelimiter, &QComboBox::activated, this, [this] {
        // The source is reopened under the new delimiter only when a record's fields are listed,
        // the engine can open and the open arrow is enabled, which needs a non-empty path. The
        // mapping counts as modified either way.
        if (m_lvSource->topLevelItemCount() > 0 && engine.openSource && m_sbOpenSource->isEnabled())
            engine.openSource(false);
        SetModified(true);
    });
    layout->addWidget(gbDelimiter);

    auto* rgHeader = new QGroupBox(QStringLiteral(" Header "));
    rgHeader->setObjectName(QStringLiteral("rgHeader"));
    rgHeader->setToolTip(QStringLiteral(
        "Indicates whether or not to include the header (first) record of your source file"));
    SetHelpContext(rgHeader, 610);
    m_headerRead = new QRadioButton(QStringLiteral("Read"));
    m_headerRead->setObjectName(QStringLiteral("rgHeaderRead"));
    m_headerSkip = new QRadioButton(QStringLiteral("Skip"));
    m_headerSkip->setObjectName(QStringLiteral("rgHeaderSkip"));
    m_headerRead->setChecked(true);
    auto* headers = new QVBoxLayout(rgHeader);
    headers->addWidget(m_headerRead);
    headers->addWidget(m_headerSkip);
    // Same rule as the delimiter. setHeaderSkipped blocks this signal, so a programmatic change
    // neither reopens nor marks modified.
    connect(m_headerSkip, &QRadioButton::toggled, this, [this] {
        if (m_lvSource->topLevelItemCount() > 0 && engine.openSource && m_sbOpenSource->isEnabled())
            engine.openSource(false);
        SetModified(true);
    });
    layout->addWidget(rgHeader);
    return row;
}

QWidget* TForm1::buildLists()
{
    auto* lists = new QWidget;
    auto* layout = new QHBoxLayout(lists);
    layout->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the field number from 1, which the double click, selectedSourceField and the
    // drop handling read back with toInt.
    m_lvSource = reportList(QStringLiteral("lvSource"),
                            {QStringLiteral("No."), QStringLiteral("Source Field")});
    SetHelpContext(m_lvSource, 8);
    // Columns: destination caption, current value, mapped source field number (0 when unmapped)
    // and the row's code.
    m_lvDestination =
        reportList(QStringLiteral("lvDestination"),
                   {QStringLiteral("Destination Field"), QStringLiteral("Source Field"),
                    QStringLiteral("No."), QStringLiteral("T")});
    SetHelpContext(m_lvDestination, 10);
    connect(m_lvDestination, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The row index of the clicked item is the index m_mapping and m_destination use for the
        // same field.
        lvDestinationDblClick(m_lvDestination->indexOfTopLevelItem(item));
    });
    // The lists' right click is their own; where it has nothing to do it offers "What's this?".
    m_lvDestination->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lvDestination, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The right click acts on the current selected row, not the row under the pointer; with no
        // selected row it only offers help.
        if (QTreeWidgetItem* item = m_lvDestination->currentItem(); item && item->isSelected())
            lvDestinationConstant(m_lvDestination->indexOfTopLevelItem(item));
        else
            popupWhatsThis(m_lvDestination, m_lvDestination->viewport()->mapToGlobal(at));
    });
    connect(m_lvSource, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { lvSourceDblClick(item->text(0).toInt()); });
    m_lvSource->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lvSource, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // Editing needs a selected field, a shown record and the callback; otherwise the menu
        // offers help alone.
        if (const int field = selectedSourceField();
            field > 0 && m_currentRecord > 0 && engine.editSourceField)
            engine.editSourceField(field);
        else
            popupWhatsThis(m_lvSource, m_lvSource->viewport()->mapToGlobal(at));
    });
    // A source field is dragged onto a destination row (map) or onto another source field
    // (merge); the drops are handled here, the lists' own moving of rows never happens.
    m_lvSource->setDragEnabled(true);
    // DragOnly lets the source list start drags but keeps its own drop handling off. The viewports
    // accept drops so eventFilter can take the drag events.
    m_lvSource->setDragDropMode(QAbstractItemView::DragOnly);
    for (QTreeWidget* list : {m_lvSource, m_lvDestination}) {
        list->viewport()->setAcceptDrops(true);
        // Drag, drop and tooltip events arrive at a list's viewport, not the list, so the filter
        // is installed there.
        list->viewport()->installEventFilter(this);
    }
    // The number and code columns keep fixed widths; resizeListColumns divides what is left.
    m_lvSource->setColumnWidth(0, 40);
    m_lvDestination->setColumnWidth(2, 40);
    m_lvDestination->setColumnWidth(3, 24);
    // Each list sits in a bordered panel with its own help context; the panels share the row's
    // width in the ratio 2 to 3.
    const std::pair<QTreeWidget*, int> panels[] = {{m_lvSource, 210}, {m_lvDestination, 220}};
    for (const auto& [list, context] : panels) {
        // The panel's border tells which list has the focus.
        auto* panel = new QFrame;
        panel->setObjectName(list->objectName() + QStringLiteral("Panel"));
        SetHelpContext(panel, context);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(2);
        // Button is the unfocused border colour; eventFilter switches it to Highlight on focus in
        // and back on focus out.
        panel->setForegroundRole(QPalette::Button);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(2, 2, 2, 2);
        inner->addWidget(list);
        // The filter on the list itself, not its viewport, receives the focus and resize events.
        list->installEventFilter(this);
        layout->addWidget(panel, list == m_lvSource ? 2 : 3);
    }
    return lists;
}

QWidget* TForm1::buildBottomBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("pnBottom"));
    SetHelpContext(bar, 230);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_recordLabel = new QLabel(QStringLiteral("Record"));
    m_recordLabel->setObjectName(QStringLiteral("lbRecord"));
    SetHelpContext(m_recordLabel, 240);
    m_pnRecord = pane(QStringLiteral("pnRecord"));
    SetHelpContext(m_pnRecord, 240);
    m_pnRecords = pane(QStringLiteral("pnRecords"));
    SetHelpContext(m_pnRecords, 260);
    auto* of = new QLabel(QStringLiteral("of"));
    SetHelpContext(of, 260);
    // A click on the label or number pane goes to GoToRecord through eventFilter.
    for (QLabel* clickable : {m_recordLabel, m_pnRecord})
        clickable->installEventFilter(this);
    layout->addWidget(m_recordLabel);
    layout->addWidget(m_pnRecord);
    layout->addWidget(of);
    layout->addWidget(m_pnRecords);

    const struct
    {
        const char* name;
        QStyle::StandardPixmap icon;
        int context;
    } buttons[] = {{"sbFirst", QStyle::SP_MediaSkipBackward, 270},
                   {"sbPrevious", QStyle::SP_MediaSeekBackward, 280},
                   {"sbNext", QStyle::SP_MediaSeekForward, 290},
                   {"sbLast", QStyle::SP_MediaSkipForward, 300}};
    // The order first, previous, next, last has to match m_recordButtons, which the page keys and
    // the source tab's buttons index.
    const std::array<void (TForm1::*)(), 4> commands = {&TForm1::sbFirstClick,
                                                        &TForm1::sbPreviousClick,
                                                        &TForm1::sbNextClick, &TForm1::sbLastClick};
    for (int i = 0; i < 4; ++i) {
        m_recordButtons[i] = toolButton(QLatin1String(buttons[i].name), buttons[i].icon, QString(),
                                        buttons[i].context);
        connect(m_recordButtons[i], &QToolButton::clicked, this, commands[i]);
        layout->addWidget(m_recordButtons[i]);
    }
    auto* sbWhatsThis =
        toolButton(QStringLiteral("sbWhatsThis"), QStyle::SP_TitleBarContextHelpButton,
                   QStringLiteral("Context-sensitive help"), 320);
    // In this mode a click on a control without a text of its own reaches the window as a
    // WhatsThis event, handled in event().
    connect(sbWhatsThis, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
    layout->addWidget(sbWhatsThis);
    layout->addStretch(1);

    m_bTools = new QPushButton(QStringLiteral("&Tools"));
    m_bTools->setObjectName(QStringLiteral("bTools"));
    SetHelpContext(m_bTools, 360);
    // UpdateToolsMenu refreshes the items' enabled states and the header item's text each time the
    // menu is about to show.
    m_toolsMenu = new QMenu(m_bTools);
    m_mapByName = m_toolsMenu->addAction(QStringLiteral("Map by &Name"));
    m_resetMapping = m_toolsMenu->addAction(QStringLiteral("&Reset This Mapping"));
    // Its text is set by UpdateToolsMenu from the chosen delimiter and layout.
    m_createHeader = m_toolsMenu->addAction(QString());
    connect(m_mapByName, &QAction::triggered, this, [this] {
        if (engine.mapByName)
            engine.mapByName();
    });
    connect(m_resetMapping, &QAction::triggered, this, [this] {
        if (engine.resetMapping)
            engine.resetMapping();
    });
    connect(m_createHeader, &QAction::triggered, this, [this] {
        if (engine.createHeader)
            engine.createHeader();
    });
    connect(m_toolsMenu, &QMenu::aboutToShow, this, &TForm1::UpdateToolsMenu);
    m_bTools->setMenu(m_toolsMenu);
    layout->addWidget(m_bTools);

    // The table writes each new button into its member, so the connects below can use the members.
    const struct
    {
        QPushButton** button;
        const char* name;
        const char* caption;
        int context;
    } pushButtons[] = {{&m_bExecute, "bExecute", "&Execute", 330},
                       {&m_bSaveOutput, "bSaveOutput", "&Save Output", 340},
                       {&m_bHelp, "bHelp", "&Help", 350},
                       {&m_bClose, "bClose", "&Close", 370}};
    for (const auto& b : pushButtons) {
        *b.button = new QPushButton(QLatin1String(b.caption));
        (*b.button)->setObjectName(QLatin1String(b.name));
        SetHelpContext(*b.button, b.context);
        layout->addWidget(*b.button);
    }
    connect(m_bExecute, &QPushButton::clicked, this, [this] {
        // m_executing refuses a second run while one is marked running; SetExecuting also hides
        // this button.
        if (engine.execute && !m_executing)
            engine.execute();
    });
    connect(m_bSaveOutput, &QPushButton::clicked, this, [this] {
        if (engine.saveOutput)
            engine.saveOutput();
    });
    connect(m_bHelp, &QPushButton::clicked, this, [] { ShowHelpContents(QStringLiteral("Help")); });
    connect(m_bClose, &QPushButton::clicked, this, &QWidget::close);
    return bar;
}

QWidget* TForm1::buildSourceTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabSource"));
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    // Enabled by UpdateNavigationButtons only when there are records and a delete callback.
    m_sbDeleteSourceLine = toolButton(QStringLiteral("sbDeleteSourceLine"), QStyle::SP_TrashIcon,
                                      QStringLiteral("Delete specified source record"), 420);
    connect(m_sbDeleteSourceLine, &QToolButton::clicked, this, [this] {
        if (engine.deleteSourceRecord)
            engine.deleteSourceRecord();
    });
    row->addWidget(m_sbDeleteSourceLine);
    row->addWidget(new QLabel(QStringLiteral("Source record :")));
    m_sourceRecordNumber = new QLabel;
    m_sourceRecordNumber->setObjectName(QStringLiteral("lbSourceRecordNumber"));
    m_sourceRecordNumber->setMinimumWidth(40);
    row->addWidget(m_sourceRecordNumber);
    m_edSourceRecord = new QLineEdit;
    m_edSourceRecord->setObjectName(QStringLiteral("edSourceRecord"));
    m_edSourceRecord->setReadOnly(true);
    SetHelpContext(m_edSourceRecord, 470);
    row->addWidget(m_edSourceRecord, 1);
    const char* const names[] = {"sbSourceFirst", "sbSourcePrevious", "sbSourceNext",
                                 "sbSourceLast"};
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward};
    for (int i = 0; i < 4; ++i) {
        // The help contexts work out to 270, 280, 290 and 300, the same as the bottom bar's
        // buttons at the same index.
        m_sourceRecordButtons[i] =
            toolButton(QLatin1String(names[i]), icons[i], QString(), 270 + 10 * i);
        connect(m_sourceRecordButtons[i], &QToolButton::clicked, this,
                [this, i] { m_recordButtons[i]->click(); });
        row->addWidget(m_sourceRecordButtons[i]);
    }
    layout->addLayout(row);
    m_sourceModel = new TLineListModel(this);
    m_reSource = lineView(QStringLiteral("reSource"), m_sourceModel);
    SetHelpContext(m_reSource, 480);
    connect(m_reSource, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Rows count from 0 and records from 1: clicking row 4 shows record 5. The test skips rows
        // past the record count.
        if (m_source && index.row() + 1 <= m_source->recordCount())
            SetCurrentRecord(index.row() + 1);
    });
    layout->addWidget(m_reSource, 1);
    return tab;
}

QWidget* TForm1::buildOutputTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabOutput"));
    m_outputModel = new TLineListModel(this);
    m_reOutput = lineView(QStringLiteral("reOutput"), m_outputModel);
    SetHelpContext(m_reOutput, 500);
    (new QVBoxLayout(tab))->addWidget(m_reOutput);
    return tab;
}

// Keeps only the pointer. The lines and count are shown first, and the field list and record
// number are reset, before the first record is shown. Without records, ShowSourceRecord(0) fails
// its range check and only clears the panes and refreshes the buttons.
void TForm1::setSource(TMapperSource* source)
{
    m_source = source;
    showSourceLines();
    m_lvSource->clear();
    m_currentRecord = 0;
    if (source && source->recordCount() > 0)
        SetCurrentRecord(1);
    else
        ShowSourceRecord(0);
    UpdateCommands();
}

void TForm1::showSourceLines()
{
    // The view asks the source for its lines while the source is this one.
    TMapperSource* source = m_source;
    const int count = source ? source->recordCount() : 0;
    // Row r of the view is record r + 1. A longest record of 0 is the source's way of saying
    // unknown.
    m_sourceModel->setLines([source] { return source ? source->recordCount() : 0; },
                            [source](int row) { return source->recordLine(row + 1); },
                            source ? source->longestRecord() : 0, characterSize(m_reSource));
    // The Source tab shows only while there are records; the record count pane is blank when there
    // are none.
    m_pages->setTabVisible(m_pages->indexOf(m_tabSource), count > 0);
    m_pnRecords->setText(count == 0 ? QString() : QString::number(count));
    m_pnRecords->setToolTip(count == 0 ? QString() : QStringLiteral("Total source records"));
}

void TForm1::setOutput(TLineStore lines)
{
    // The model's lambdas read m_output through this, so they always see the store set here.
    m_output = std::move(lines);
    m_outputModel->setLines([this] { return m_output.size(); },
                            [this](int row) { return m_output.at(row); }, m_output.longestLine(),
                            characterSize(m_reOutput));
    m_pages->setTabVisible(m_pages->indexOf(m_tabOutput), !m_output.isEmpty());
    // Saving output needs lines and a callback.
    m_bSaveOutput->setEnabled(!m_output.isEmpty() && engine.saveOutput);
}

// The save-map button's enabled state doubles as the unsaved-changes flag that closeQuery reads;
// it needs both lists filled as well as a change. Emptying either list also drops the mapping's
// name from the caption.
void TForm1::SetModified(bool modified)
{
    m_modified = modified;
    const bool bothLists =
        m_lvSource->topLevelItemCount() > 0 && m_lvDestination->topLevelItemCount() > 0;
    m_sbSaveMap->setEnabled(modified && bothLists && engine.saveMapping);
    m_sbSaveMap->setToolTip(m_sbSaveMap->isEnabled() ? QStringLiteral("Save the current mapping")
                                                     : QString());
    if (!bothLists)
        SetMappingCaption(QString());
    UpdateCommands();
}

// For a mapping named "Payroll" the title becomes the application title followed by " (Payroll)";
// an empty name leaves the plain title.
void TForm1::SetMappingCaption(const QString& name)
{
    m_mappingName = name;
    setWindowTitle(name.isEmpty()
                       ? applicationTitle()
                       : applicationTitle() + QStringLiteral(" (") + name + QLatin1Char(')'));
}

void TForm1::SetExecuting(bool executing)
{
    // The groups are found by object name, so renaming one leaves its controls enabled during a
    // run.
    m_executing = executing;
    // A run owns the records: nothing that changes the source or the layout stays usable.
    for (const char* group : {"gbTaxForm", "gbSource", "gbDelimiter", "rgHeader"})
        if (auto* box = findChild<QGroupBox*>(QLatin1String(group)))
            for (QWidget* control : box->findChildren<QWidget*>())
                control->setEnabled(!executing);
    for (QWidget* hidden :
         {static_cast<QWidget*>(m_lvSource), static_cast<QWidget*>(m_lvDestination),
          static_cast<QWidget*>(m_bExecute), static_cast<QWidget*>(m_bTools),
          static_cast<QWidget*>(m_bHelp)})
        hidden->setVisible(!executing);
    // Both sets of record buttons hide during a run, so neither the mouse nor the page keys, which
    // click only enabled and hence visible buttons, can move the record.
    for (int i = 0; i < 4; ++i) {
        m_recordButtons[i]->setVisible(!executing);
        m_sourceRecordButtons[i]->setVisible(!executing);
    }
    // Ending a run turns on every control in those groups; UpdateCommands then re-derives the
    // state-dependent ones, such as the open arrow.
    if (!executing)
        UpdateCommands();
}

int TForm1::layoutIndex() const
{
    // -1 while no tax form is chosen.
    return m_coForm->currentIndex();
}

void TForm1::setLayoutIndex(int layout)
{
    // An index outside the list clears the choice to -1. setCurrentIndex does not emit activated,
    // so no schema loads.
    m_coForm->setCurrentIndex(layout >= 0 && layout < m_coForm->count() ? layout : -1);
}

int TForm1::delimiterIndex() const
{
    return m_cbDelimiter->currentIndex();
}

void TForm1::setDelimiterIndex(int index)
{
    // Only the header menu item is refreshed; the source is not reopened and nothing is marked
    // modified.
    m_cbDelimiter->setCurrentIndex(index >= 0 && index < m_cbDelimiter->count() ? index : -1);
    UpdateToolsMenu();
}

bool TForm1::headerSkipped() const
{
    return m_headerSkip->isChecked();
}

void TForm1::setHeaderSkipped(bool skip)
{
    // The blockers keep the toggled handler from reopening the source and marking the mapping
    // modified.
    const QSignalBlocker read(m_headerRead);
    const QSignalBlocker skipped(m_headerSkip);
    (skip ? m_headerSkip : m_headerRead)->setChecked(true);
    UpdateToolsMenu();
}

void TForm1::setDecimalMode(DecimalMode mode)
{
    // Blocked for the same reason: no SetModified and no redisplay of the record.
    const QSignalBlocker normal(m_decimalNormal);
    const QSignalBlocker implied(m_decimalImplied);
    (mode == DecimalMode::Implied ? m_decimalImplied : m_decimalNormal)->setChecked(true);
}

QString TForm1::sourceFileText() const
{
    // Trimmed, unlike the text closeEvent writes to the last session.
    return m_edSourceFile->text().trimmed();
}

void TForm1::setSourceFileText(const QString& path)
{
    m_edSourceFile->setText(path);
}

void TForm1::setSourceSaveVisible(bool visible)
{
    m_saveSource->setVisible(visible);
}

bool TForm1::sourceSaveVisible() const
{
    return m_saveSource->isVisible();
}

QStringList TForm1::outputLines() const
{
    return m_output.toStringList();
}

int TForm1::selectedSourceField() const
{
    // 0 means no field, since field numbers start at 1; a current item that is not selected counts
    // as none.
    const QTreeWidgetItem* item = m_lvSource->currentItem();
    return item && item->isSelected() ? item->text(0).toInt() : 0;
}

void TForm1::selectDestinationRow(int row)
{
    // An out-of-range row gives no item and leaves the selection alone.
    QTreeWidgetItem* item = m_lvDestination->topLevelItem(row);
    if (!item)
        return;
    m_lvDestination->setCurrentItem(item);
    item->setSelected(true);
    m_lvDestination->scrollToItem(item);
    m_lvDestination->setFocus();
}

void TForm1::lvDestinationDblClick(int row)
{
    // Toggles a row: a mapped row is unmapped, and an unmapped row takes the selected source
    // field. mapField returns a refusal text, empty when it accepts the field.
    if (row < 0 || row >= m_mapping.fieldCount())
        return;
    if (m_mapping.fields()[row].sourceField != 0) {
        m_mapping.unmapField(row);
    } else {
        const QTreeWidgetItem* source = m_lvSource->currentItem();
        if (!source || !source->isSelected()) {
            showError(QStringLiteral("A source field has not been selected for assignment"));
            return;
        }
        if (const QString refused = m_mapping.mapField(row, source->text(0).toInt());
            !refused.isEmpty()) {
            showError(refused);
            return;
        }
    }
    // Marked modified and redrawn only once the mapping has changed.
    SetModified(true);
    showDestinationValues();
}

void TForm1::dropOnDestination(int row, int sourceField)
{
    // sourceField comes from selectedSourceField, so a drag without a selected field arrives as 0
    // and is ignored.
    if (row < 0 || row >= m_mapping.fieldCount() || sourceField < 1)
        return;
    if (const QString refused = m_mapping.dropOnField(row, sourceField); !refused.isEmpty()) {
        showError(refused);
        return;
    }
    SetModified(true);
    showDestinationValues();
}

void TForm1::dropOnSource(int dragged, int target)
{
    // Dropping a field onto itself does nothing; the merge itself is left to the engine.
    if (dragged != target && dragged > 0 && target > 0 && engine.mergeSourceFields)
        engine.mergeSourceFields(dragged, target);
}

void TForm1::lvSourceDblClick(int field)
{
    // Field n is row n - 1 of the source list.
    const QTreeWidgetItem* source = m_lvSource->topLevelItem(field - 1);
    if (!source || m_destination.empty())
        return;
    // Extended selection lets every destination row mapped from this field be highlighted at once;
    // the first one becomes current and is scrolled into view.
    m_lvDestination->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvDestination->clearSelection();
    QStringList captions;
    for (int i = 0; i < int(m_destination.size()); ++i) {
        if (m_destination[i].sourceField != field)
            continue;
        QTreeWidgetItem* item = m_lvDestination->topLevelItem(i);
        item->setSelected(true);
        if (captions.isEmpty()) {
            m_lvDestination->setCurrentItem(item, 0, QItemSelectionModel::Select);
            m_lvDestination->scrollToItem(item);
        }
        captions << m_destination[i].caption;
    }
    const QString number = QString::number(field);
    const QString value = source->text(1);
    if (captions.isEmpty()) {
        showError(QStringLiteral("Source field No. ") + number + QStringLiteral(" (") + value +
                  QStringLiteral(")\r\nhas not been mapped"));
        return;
    }
    m_lvDestination->setFocus();
    QString text = QStringLiteral("Source field: ") + value + QStringLiteral("\r\n\r\n");
    // One destination is named plainly. Several are quoted and comma-joined, with inner quotes
    // doubled: captions Box 1 and Box "2" give "Box 1","Box ""2""".
    if (captions.size() == 1) {
        text += QStringLiteral("maps to \r\n\r\nDestination: ") + captions.constFirst();
    } else {
        QStringList quoted;
        for (const QString& caption : captions)
            quoted << QLatin1Char('"') +
                          QString(caption).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        text += QStringLiteral("maps to the following ") + QString::number(captions.size()) +
                QStringLiteral(" destination fields: \r\n\r\n") + quoted.join(QLatin1Char(','));
    }
    Prompt prompt;
    prompt.kind = PromptKind::Information;
    prompt.caption = QStringLiteral("Source Field No. ") + number;
    prompt.text = text;
    prompt.buttons = {IDOK};
    prompt.icon = PromptIcon::Information;
    prompter().show(prompt);
}

void TForm1::lvDestinationConstant(int row)
{
    // The row has to exist both in the shown rows and in the mapping.
    if (row < 0 || row >= int(m_destination.size()) || row >= m_mapping.fieldCount())
        return;
    const TDestinationRow& target = m_destination[row];
    if (target.sourceField != 0) {
        showError(m_mapping.setConstant(row, QString()));
        return;
    }
    QString value = target.value;
    // The prompt starts from the current value. Only a change beyond leading and trailing spaces
    // is stored, so " 100 " after "100" changes nothing.
    if (prompter().input({.caption = target.caption,
                          .label = QStringLiteral("Specify the value to use for this field...")},
                         value) &&
        value.trimmed() != target.value.trimmed()) {
        m_mapping.setConstant(row, value);
        SetModified(true);
    }
    // Redrawn either way, so a cancelled prompt also leaves the list matching the mapping.
    showDestinationValues();
}

DecimalMode TForm1::decimalMode() const
{
    return m_decimalImplied->isChecked() ? DecimalMode::Implied : DecimalMode::Normal;
}

void TForm1::LoadSchema()
{
    // Replaces the mapping's destination fields with the chosen layout's schema. It counts as a
    // change even before anything is mapped.
    m_mapping.loadSchema(m_coForm->currentIndex());
    showDestinationValues();
    SetModified(true);
}

void TForm1::setMapping(const TMapping& mapping)
{
    m_mapping = mapping;
    // Clearing first makes showDestinationRows rebuild every item rather than reuse rows of the
    // old mapping.
    m_lvDestination->clear();
    showDestinationValues();
    UpdateCommands();
}

void TForm1::showDestinationValues()
{
    // The mapping takes the decimal choice before the rows are derived, so the values follow the
    // radio buttons. With a record shown, the rows use its fields.
    m_mapping.decimal = decimalMode();
    m_destination =
        m_recordShown ? m_mapping.rowsForRecord(m_recordFields) : m_mapping.rowsWithoutRecord();
    showDestinationRows();
}

void TForm1::showDestinationRows()
{
    // Items are rebuilt only when the row count changes. Otherwise their texts are rewritten in
    // place, which keeps the current item, selection and scroll position.
    const bool rebuild = m_lvDestination->topLevelItemCount() != int(m_destination.size());
    if (rebuild)
        m_lvDestination->clear();
    for (int i = 0; i < int(m_destination.size()); ++i) {
        const TDestinationRow& row = m_destination[i];
        QTreeWidgetItem* item =
            rebuild ? new QTreeWidgetItem(m_lvDestination) : m_lvDestination->topLevelItem(i);
        item->setText(0, row.caption);
        item->setText(1, row.value);
        item->setText(2, QString::number(row.sourceField));
        item->setText(3, QString(row.code));
    }
}

void TForm1::coFormChange()
{
    LoadSchema();
}

void TForm1::rgDecimalClick()
{
    SetModified(true);
    // Redisplaying the record recomputes the destination values under the new decimal mode.
    if (!m_destination.empty() && m_currentRecord > 0)
        ShowSourceRecord(m_currentRecord);
}

void TForm1::SetCurrentRecord(int n)
{
    m_currentRecord = n;
    ShowSourceRecord(n);
}

void TForm1::ShowSourceRecord(int n)
{
    // The panes and cursors are reset first, so an out-of-range number leaves them blank. The
    // field list and stored fields stay as they were; setSource clears the list itself.
    m_pnRecord->clear();
    m_pnRecord->setToolTip(QString());
    m_pnRecord->setCursor(Qt::ArrowCursor);
    m_recordLabel->setCursor(Qt::ArrowCursor);
    m_sourceRecordNumber->clear();
    const int count = m_source ? m_source->recordCount() : 0;
    if (n < 1 || count < n) {
        UpdateNavigationButtons();
        return;
    }
    // Fields come with merges applied, numbered from 1 in column 0.
    const QStringList fields = m_source->recordFields(n);
    m_lvSource->clear();
    for (int i = 0; i < fields.size(); ++i)
        new QTreeWidgetItem(m_lvSource, {QString::number(i + 1), fields[i]});
    m_pnRecord->setText(QString::number(n));
    m_pnRecord->setToolTip(QStringLiteral("Current source record"));
    // The hand cursor shows that the pane and label are clickable for GoToRecord.
    m_pnRecord->setCursor(Qt::PointingHandCursor);
    m_recordLabel->setCursor(Qt::PointingHandCursor);
    UpdateNavigationButtons();
    // The fields are stored and marked shown before showDestinationValues, which derives the rows
    // from them.
    m_recordFields = fields;
    m_recordShown = true;
    showDestinationValues();
    m_edSourceRecord->setText(m_source->recordLine(n));
    m_sourceRecordNumber->setText(QString::number(n));
    // Selects and reveals the record's line on the Source tab; an index past the model's rows is
    // invalid and skipped.
    const QModelIndex line = m_sourceModel->index(n - 1);
    if (line.isValid()) {
        m_reSource->setCurrentIndex(line);
        m_reSource->scrollTo(line);
    }
    UpdateCommands();
}

void TForm1::UpdateNavigationButtons()
{
    const int count = m_source ? m_source->recordCount() : 0;
    // With 5 records at record 5, back is enabled and forward disabled. With no source, count and
    // record are both 0, so everything is disabled.
    const bool back = m_currentRecord > 1 && count > 0;
    const bool forward = m_currentRecord < count;
    const std::array<bool, 4> enabled = {back, back, forward, forward};
    const std::array<const char*, 4> hints = {"First record", "Previous record", "Next record",
                                              "Last record"};
    for (int i = 0; i < 4; ++i)
        for (QToolButton* button : {m_recordButtons[i], m_sourceRecordButtons[i]}) {
            button->setEnabled(enabled[i]);
            // Without records the hints are blank as well.
            button->setToolTip(count > 0 ? QLatin1String(hints[i]) : QString());
        }
    // Deleting needs records and the callback.
    m_sbDeleteSourceLine->setEnabled(count > 0 && engine.deleteSourceRecord);
}

void TForm1::sbFirstClick()
{
    // Moving between records marks the mapping modified.
    SetCurrentRecord(1);
    SetModified(true);
}

void TForm1::sbPreviousClick()
{
    SetCurrentRecord(m_currentRecord - 1);
    SetModified(true);
}

void TForm1::sbNextClick()
{
    SetCurrentRecord(m_currentRecord + 1);
    SetModified(true);
}

void TForm1::sbLastClick()
{
    // With no source this asks for record 0, which ShowSourceRecord treats as out of range.
    SetCurrentRecord(m_source ? m_source->recordCount() : 0);
    SetModified(true);
}

void TForm1::GoToRecord()
{
    const int count = m_source ? m_source->recordCount() : 0;
    // Going to a record makes sense only with at least two records.
    if (count <= 1)
        return;
    QString value = QString::number(m_currentRecord);
    if (!prompter().input(
            {.caption = QStringLiteral("Go to ..."), .label = QStringLiteral("Record number")},
            value))
        return;
    bool ok = false;
    // The entry is trimmed, so " 7 " is accepted. With 10 records, entering 12 reports the end of
    // file, and 0 or text is refused as not acceptable.
    const int n = value.trimmed().toInt(&ok);
    if (!ok || n < 1)
        showError(QStringLiteral("Value is not acceptable"));
    else if (n > count)
        showError(QStringLiteral("Exceeds end of file"));
    else
        SetCurrentRecord(n);
}

void TForm1::LocateSource()
{
    TTopMostOpenDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Locate your source file, then click \"Open\""));
    dialog.setNameFilters({QStringLiteral("Excel (*.CSV), Text (*.TXT) (*.CSV *.csv *.TXT *.txt)"),
                           QStringLiteral("All Files (*)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(m_sourceStartFolder);
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return;
    // The path is shown with the platform's separators.
    m_edSourceFile->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    // The engine reloads the newly named file when asked; until then nothing of the old shows.
    setSource(nullptr);
    // The hint about the open arrow appears once per window.
    if (!m_sourceHintShown) {
        m_sourceHintShown = true;
        Prompt prompt;
        prompt.kind = PromptKind::Information;
        prompt.caption = QStringLiteral("Source has been selected");
        prompt.text =
            QStringLiteral("To open the selected source file, click the \"open button\" above.");
        prompt.buttons = {IDOK};
        prompt.icon = PromptIcon::Information;
        prompter().show(prompt);
    }
    // The pointer moves onto the open arrow to lead to the next step; an invisible button is
    // skipped.
    if (m_sbOpenSource->isVisible())
        QCursor::setPos(m_sbOpenSource->mapToGlobal(m_sbOpenSource->rect().center()));
    SetModified(true);
}

void TForm1::updateSourceFileControls()
{
    const QString path = m_edSourceFile->text().trimmed();
    // The arrow needs a non-empty trimmed path and an open callback; its hint shows only while it
    // is enabled.
    m_sbOpenSource->setEnabled(!path.isEmpty() && engine.openSource);
    m_sbOpenSource->setToolTip(m_sbOpenSource->isEnabled()
                                   ? QStringLiteral("Click here to open the selected source file")
                                   : QString());
    m_edSourceFile->setToolTip(path.isEmpty() ? BlankSourceHint : path);
}

void TForm1::UpdateCommands()
{
    // Execute needs a record's fields and destination rows listed as well as a callback. Opening a
    // mapping needs only the callback.
    const bool bothLists =
        m_lvSource->topLevelItemCount() > 0 && m_lvDestination->topLevelItemCount() > 0;
    m_sbOpenMap->setEnabled(bool(engine.openMapping));
    m_bExecute->setEnabled(bothLists && engine.execute);
    m_bSaveOutput->setEnabled(!m_output.isEmpty() && engine.saveOutput);
    // The source controls, record buttons and tools menu are refreshed too, so this one call
    // brings every command up to date.
    updateSourceFileControls();
    UpdateNavigationButtons();
    UpdateToolsMenu();
}

void TForm1::UpdateToolsMenu()
{
    const bool bothLists =
        m_lvSource->topLevelItemCount() > 0 && m_lvDestination->topLevelItemCount() > 0;
    // Mapping by name also needs the header read, not skipped.
    m_mapByName->setEnabled(m_headerRead->isChecked() && bothLists && engine.mapByName);
    m_resetMapping->setEnabled(bothLists && engine.resetMapping);
    const int delimiter = m_cbDelimiter->currentIndex();
    const int layout = m_coForm->currentIndex();
    // The delimiter is tested before the tax form. With delimiter 1 and a chosen layout, the item
    // reads "&Create Comma Delimited Header File for " and the layout's name. A delimiter below 0
    // never indexes DelimiterNames.
    if (delimiter < 0)
        m_createHeader->setText(QStringLiteral("Cannot Create Header File (Delimiter Required)"));
    else if (layout < 0)
        m_createHeader->setText(QStringLiteral("Cannot Create Header File (Tax Form Required)"));
    else
        m_createHeader->setText(
            QStringLiteral("&Create ") + QLatin1String(DelimiterNames[delimiter]) +
            QStringLiteral(" Delimited Header File for ") + ImportLayoutName(layout));
    m_createHeader->setEnabled(delimiter >= 0 && layout >= 0 && engine.createHeader);
}

void TForm1::BringToFront()
{
    // A minimised window is restored first, since raising it alone would leave it minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // What opens next must find the window active, so that it opens over this window (a message
    // without an active window has no owner).
    WaitUntilActive(*this);
}

// Polls until the window is active, hidden, or ActivationWait milliseconds have passed: at 5 ms a
// round, about 200 rounds. User input is left queued so no click or key acts during the wait.
void WaitUntilActive(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (window.isVisible() && !window.isActiveWindow() && waited.elapsed() < ActivationWait) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as a restore after minimising, skip FirstShow.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        FirstShow();
    }
}

void TForm1::FirstShow()
{
    // The minimum is the designed size, but no larger than the window is now and never smaller
    // than the layouts need. A window of 600 by 800 gives 600 by 411, raised to the size hint
    // where that is larger.
    setMinimumSize(QSize(673, 411).boundedTo(size()).expandedTo(minimumSizeHint()));
    try {
        MapperSettings::RecordMapperPath(QCoreApplication::applicationFilePath());
    } catch (const std::exception&) {
        // A registry that cannot be written leaves the main program asking where the mapper is.
    }
    const MapperSettings::LastSession last = MapperSettings::ReadLastSession();
    // The last source folder is used only if it still exists as a folder.
    if (!last.sourcePath.isEmpty() && QFileInfo(last.sourcePath).isDir())
        m_sourceStartFolder = last.sourcePath;
    const QString lastMapping = last.lastMapping.trimmed();
    if (lastMapping.isEmpty())
        return;
    // Opening the mapping through the engine replaces what the window shows. Without an engine,
    // the path is only kept.
    if (engine.openMapping) {
        try {
            engine.openMapping(lastMapping);
        } catch (...) {
            // The last mapping is a convenience; its faults stay silent at start.
        }
    } else {
        // Kept, so that closing without the engine does not forget it.
        m_mappingPath = lastMapping;
    }
}

bool TForm1::closeQuery()
{
    // A running job keeps the window open.
    if (m_executing)
        return false;
    // A disabled save button means nothing unsaved, so the window closes without asking.
    if (!m_sbSaveMap->isEnabled())
        return true;
    Prompt prompt;
    prompt.kind = PromptKind::Confirmation;
    prompt.caption = promptKindCaption(PromptKind::Confirmation);
    prompt.text = QStringLiteral("Do you want to save the current mapping?");
    prompt.buttons = {IDYES, IDNO, IDCANCEL};
    prompt.icon = PromptIcon::Question;
    const int answer = prompter().show(prompt);
    if (answer == IDCANCEL)
        return false;
    // The flag is cleared before saving and read after; a true value keeps the window open. No
    // closes without saving, and Yes closes without saving when there is no save callback.
    if (answer == IDYES && engine.saveMapping) {
        m_mappingSaveFailed = false;
        engine.saveMapping();
        if (m_mappingSaveFailed)
            return false;
    }
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    try {
        // The raw text of the source edit is written, untrimmed, with m_mappingPath. A failure is
        // reported but does not stop the close.
        MapperSettings::WriteLastSession(m_mappingPath, m_edSourceFile->text());
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    event->accept();
}

bool TForm1::event(QEvent* event)
{
    // "What's this?" on a control without a text of its own reaches the window.
    if (event->type() == QEvent::WhatsThis) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The event position is relative to the window, and childAt finds the control under it.
        ShowHelpTopic(helpContextOf(childAt(help->pos())));
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // A keyboard request uses the focused control, a mouse request the control under the pointer;
    // the window serves when neither is found.
    QWidget* control = event->reason() == QContextMenuEvent::Keyboard ? QApplication::focusWidget()
                                                                      : childAt(event->pos());
    popupWhatsThis(control ? control : this, event->globalPos());
    event->accept();
}

void TForm1::popupWhatsThis(QWidget* control, const QPoint& globalPos, QMenu* menu)
{
    // The last popup goes once the next is asked for: one deleted as it hides would go while
    // its own click still runs the help's message box.
    delete m_popupHelp.data();
    // A menu that is given gets a separator, so "What's this?" follows its own entries; otherwise
    // a new menu owned by the window is made.
    if (menu)
        menu->addSeparator();
    else
        menu = new QMenu(this);
    m_popupHelp = menu;
    menu->setObjectName(QStringLiteral("popupHelp"));
    QAction* whatsThis = menu->addAction(QStringLiteral("What's this?"));
    whatsThis->setObjectName(QStringLiteral("popupHelpWhatsThis"));
    // The topic is fixed when the menu opens, not when its entry is chosen.
    const int topic = helpContextOf(control);
    connect(whatsThis, &QAction::triggered, this, [topic] { ShowHelpTopic(topic); });
    menu->popup(globalPos);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the lists themselves cast to QTreeWidget; their viewports are plain widgets, so
    // viewport events fall through to the later branches.
    auto* list = qobject_cast<QTreeWidget*>(watched);
    if (list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The list's parent is the panel buildLists made, whose border colour tells which list has
        // the focus.
        if (auto* panel = qobject_cast<QFrame*>(list->parentWidget()))
            panel->setForegroundRole(event->type() == QEvent::FocusIn ? QPalette::Highlight
                                                                      : QPalette::Button);
    } else if (list && event->type() == QEvent::Resize) {
        resizeListColumns();
    } else if ((watched == m_pnRecord || watched == m_recordLabel) &&
               event->type() == QEvent::MouseButtonRelease) {
        // Consumed so the pane and label do nothing else with the click.
        GoToRecord();
        return true;
    } else if ((watched == m_lvSource->viewport() || watched == m_lvDestination->viewport()) &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        QTreeWidget* target = watched == m_lvSource->viewport() ? m_lvSource : m_lvDestination;
        // Only drags from the source list count, and only onto a list with rows. Returning true
        // keeps the list's own drag handling from running.
        if (drop->source() != m_lvSource || target->topLevelItemCount() == 0) {
            drop->ignore();
            return true;
        }
        // A copy action, so nothing is removed from the source list.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop) {
            const int dragged = selectedSourceField();
            // A drop between items lands on no item and does nothing. On a destination row it maps
            // the field; on a source field it merges.
            if (QTreeWidgetItem* item = target->itemAt(drop->position().toPoint())) {
                if (target == m_lvDestination)
                    dropOnDestination(m_lvDestination->indexOfTopLevelItem(item), dragged);
                else
                    dropOnSource(dragged, item->text(0).toInt());
            }
        }
        return true;
    } else if ((watched == m_lvSource->viewport() || watched == m_lvDestination->viewport()) &&
               event->type() == QEvent::ToolTip) {
        // Only the selected row has a hint; elsewhere the hint is withdrawn.
        auto* help = static_cast<QHelpEvent*>(event);
        const bool source = watched == m_lvSource->viewport();
        QTreeWidget* list = source ? m_lvSource : m_lvDestination;
        QTreeWidgetItem* item = list->itemAt(help->pos());
        const QString hint = item && item->isSelected() ? listHint(list, item) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, list->viewport(),
                               list->visualItemRect(item), 15000);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TForm1::listHint(const QTreeWidget* list, QTreeWidgetItem* item) const
{
    QString hint;
    if (list == m_lvSource) {
        // Source rows hint from their value text, destination rows from the shown row of the same
        // index; an index outside the shown rows leaves no hint.
        hint = SourceValueHint(item->text(1));
    } else {
        const int row = m_lvDestination->indexOfTopLevelItem(item);
        if (row >= 0 && row < int(m_destination.size()))
            hint = DestinationRowHint(m_destination[row]);
    }
    // CRLF line ends become LF for the tooltip.
    hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return hint;
}

void TForm1::resizeListColumns()
{
    // A source list 300 pixels wide with a 40-pixel number column gives the field column 235, with
    // 25 pixels held back; it never goes below 40.
    const int sourceWidth = m_lvSource->width() - m_lvSource->columnWidth(0) - 25;
    m_lvSource->setColumnWidth(1, std::max(40, sourceWidth));
    // The two fixed columns and 25 pixels come off first and the rest is shared equally: 400 wide
    // with 40 and 24 gives 155 each.
    const int shared = (m_lvDestination->width() - m_lvDestination->columnWidth(2) -
                        m_lvDestination->columnWidth(3) - 25) /
                       2;
    m_lvDestination->setColumnWidth(0, std::max(40, shared));
    m_lvDestination->setColumnWidth(1, std::max(40, shared));
}

/*
 * Builds and runs the entry window for one information return type from its descriptor: it opens
 * the return table with its calculated fields and hooks, builds the form body, the top strip of
 * check boxes, the payer block and the menus composed from the shared table plus the type's menu
 * facts, and then creates the traits and help objects on the finished screen. Menu actions,
 * buttons and data-source signals go through runCommand. Before a menu opens or a shortcut fires,
 * the enable and visible states of its items are worked out again from the table state, the
 * activities under way and the client's record. Most commands are one call on a command object
 * constructed on the window. The window's menus join the main window's menu bar when it activates,
 * and leave it when another child activates or the window is destroyed.
 */
#include "ReturnEntryWindow.h"

#include "DbControls.h"
#include "ReturnEntryHelp.h"
#include "ReturnEntryTraits.h"
#include "TaxPanel.h"
#include "commands/ReturnFilesCommand.h"
#include "commands/ReturnImportCommand.h"
#include "commands/ReturnReportCommand.h"
#include "commands/ReturnToolsCommand.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/ScopedValue.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "db/KeyExists.h"
#include "forms/ReturnTextImport.h"
#include "platform/Sound.h"
#include "platform/emf/EmfFonts.h"
#include "print/RawPrinter.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace {

// The six check boxes along the top edge of every information return; their places and help
// topics are the type's screen's.
struct TopCheck
{
    // Object name of the check box; Control lookups such as the correction boxes' connections find
    // it by this name.
    const char* name;
    // The & marks the mnemonic letter shown underlined on the box.
    const char* caption;
    // Field of the current return that the box is bound to through the window's data source.
    const char* field;
};
// Position in this array is the index into the screen's topStripHelp and topStrip arrays, so the
// first entry takes the first help topic and the first x position.
const TopCheck kTopChecks[] = {
    {"chVoid", "&VOID", "Void"},
    {"chCorrectedG", "CORR (&G)", "CorrectedG"},
    {"chCorrectedC", "CORR (&C)", "CorrectedC"},
    {"chMag", "&Efile", "Mag"},
    {"chSummary", "&1096", "Summary"},
    {"chPrinted", "&Printed", "Printed"},
};

using Command = void (TReturnEntryWindow::*)();

// The shared menu table that ComposeMenus starts from. An entry with an empty menu is a top-level
// menu, and an entry whose name other entries give as their menu opens a submenu, so a menu's own
// entry must come before its items. The Tools indicator entries have no command and carry a number
// that buildMenus passes to RunIndicatorTool.
const MenuItemSpec kMenuItems[] = {
    {"", "muMainFile", "&File", "", nullptr},
    {"muMainFile", "muMainFileClient", "Client ID + Form", "",
     &TReturnEntryWindow::muMainFileClientClick},
    {"muMainFile", "muMainFileUserInformation", "User Information", "Ctrl+U",
     &TReturnEntryWindow::muMainFileUserInformationClick, true},
    {"muMainFile", "muMainFileNew", "New", "Ins", &TReturnEntryWindow::muMainFileNewClick},
    {"muMainFile", "muMainFileLocate", "Locate...", "F5",
     &TReturnEntryWindow::muMainFileLocateClick},
    {"muMainFile", "muMainFileDelete", "Delete... ", "Ctrl+Del",
     &TReturnEntryWindow::muMainFileDeleteClick},
    {"muMainFile", "muMainFileTotals", "Totals", "F9", &TReturnEntryWindow::muMainFileTotalsClick,
     true},
    {"muMainFile", "muMainFileSaveChanges", "Save", "F8",
     &TReturnEntryWindow::muMainFileSaveChangesClick},
    {"muMainFile", "muMainFileCancelChanges", "Cancel ", "Ctrl+F8",
     &TReturnEntryWindow::muMainFileCancelChangesClick, true},
    {"muMainFile", "muMainFileImport", "Import", "", nullptr},
    {"muMainFileImport", "muMainFileImportText", "ASCII Text File...", "Ctrl+A",
     &TReturnEntryWindow::muMainFileImportTextClick},
    {"muMainFileImport", "muMainFileImportRollForward", "Roll Forward Prior Year...", "",
     &TReturnEntryWindow::muMainFileImportRollForwardClick},
    {"muMainFileImport", "muMainFileImportClient", "Another Client's Returns...", "",
     &TReturnEntryWindow::muMainFileImportClientClick},
    {"muMainFileImport", "muMainFileImportIrstax", "IRSTAX File...", "Ctrl+I",
     &TReturnEntryWindow::muMainFileImportIrstaxClick},
    {"muMainFile", "muMainFileExport", "Export...", "Ctrl+X",
     &TReturnEntryWindow::muMainFileExportClick, true},
    {"muMainFile", "muMainFileBackup", "Backup...", "", &TReturnEntryWindow::muMainFileBackupClick},
    {"muMainFile", "muMainFileRestore", "Restore...", "",
     &TReturnEntryWindow::muMainFileRestoreClick, true},
    {"muMainFile", "muMainFileMagMedia", "Electronic Reporting...", "Ctrl+E",
     &TReturnEntryWindow::muMainFileMagMediaClick, true},
    {"muMainFile", "muMainFileCustomize", "Customize...", "",
     &TReturnEntryWindow::muMainFileCustomizeClick},
    {"muMainFile", "muMainFilePrintForms", "Print Forms...", "Ctrl+F",
     &TReturnEntryWindow::muMainFilePrintFormsClick},
    {"muMainFile", "muMainFilePrintSelectedRecord", "Print Forms for Selected Record...",
     "Ctrl+Alt+F", &TReturnEntryWindow::muMainFilePrintSelectedRecordClick},
    {"muMainFile", "muMainFilePrintandMail", "Print and Mail...", "",
     &TReturnEntryWindow::muMainFilePrintandMailClick, true},
    {"muMainFile", "muMainFilePrintControl", "Control Report", "Ctrl+P",
     &TReturnEntryWindow::muMainFilePrintControlClick},
    {"muMainFile", "muMainFileRegisterListing", "Register Listing", "Ctrl+R",
     &TReturnEntryWindow::muMainFileRegisterListingClick, true},
    {"muMainFile", "muMainFileMissingTINReport", "Missing TIN Register", "Ctrl+T",
     &TReturnEntryWindow::muMainFileMissingTINReportClick},
    {"muMainFile", "muMainFileTINErrorReport", "TIN Matching Error Register", "Ctrl+Alt+T",
     &TReturnEntryWindow::muMainFileTINErrorReportClick, true},
    {"muMainFile", "muMainFileExit", "Exit this Form", "F10",
     &TReturnEntryWindow::muMainFileExitClick},
    // Its entries are each type's (its descriptor's Order By).
    {"", "muMainOrderBy", "&Order By", "", nullptr},
    {"", "muMainSecurity", "&Security", "", nullptr},
    {"muMainSecurity", "muMainSecuritySetPassword", "Set Password...", "",
     &TReturnEntryWindow::muMainSecuritySetPasswordClick},
    {"muMainSecurity", "muMainSecurityClearPassword", "Clear Password...", "",
     &TReturnEntryWindow::muMainSecurityClearPasswordClick},
    {"", "muMainTools", "&Tools", "", nullptr},
    {"muMainTools", "muMainToolsReprintAll", "Clear Print Indicators...", "", nullptr, false,
     nullptr, 0},
    {"muMainTools", "muMainToolsReprintNone", "Set Print Indicators...", "", nullptr, true, nullptr,
     1},
    {"muMainTools", "muMainToolsClear1096Indicators", "Clear 1096 Indicators...", "", nullptr,
     false, nullptr, 2},
    {"muMainTools", "muMainToolsSet1096Indicators", "Set 1096 Indicators...", "", nullptr, true,
     nullptr, 3},
    {"muMainTools", "muMainToolsClearMagIndicators", "Clear Efile Indicators...", "", nullptr,
     false, nullptr, 4},
    {"muMainTools", "muMainToolsSetMagIndicators", "Set Efile Indicators...", "", nullptr, true,
     nullptr, 5},
    {"muMainTools", "muMainToolsClearCorrectedIndicators", "Clear Corrected Indicators...", "",
     nullptr, false, nullptr, 6},
    {"muMainTools", "muMainToolsSetCorrectedGIndicator", "Set Corrected (G) Indicators...", "",
     nullptr, false, nullptr, 7},
    {"muMainTools", "muMainToolsSetCorrectedCIndicator", "Set Corrected (C) Indicators...", "",
     nullptr, true, nullptr, 8},
    {"muMainTools", "muMainToolsPrintWindow", "Print Window...", "",
     &TReturnEntryWindow::muMainToolsPrintWindowClick},
    {"muMainTools", "muMainToolsKillThisFile", "Kill This File...", "",
     &TReturnEntryWindow::muMainToolsKillThisFileClick},
    {"muMainTools", "muMainToolsFilterRecords", "Filtering...", "",
     &TReturnEntryWindow::muMainToolsFilterRecordsClick, true},
    {"muMainTools", "muMainToolsVerify", "Verify...", "Ctrl+V",
     &TReturnEntryWindow::muMainToolsVerifyClick},
    {"muMainTools", "muMainToolsAddressVerification", "Address Verification", "Ctrl+Alt+V",
     &TReturnEntryWindow::muMainToolsAddressVerificationClick, true},
    {"muMainTools", "muMainToolsAssign", "Assign Account Numbers...", "",
     &TReturnEntryWindow::muMainToolsAssignClick},
    {"muMainTools", "muMainToolsUpdateTaxpayerDatabase", "Update Taxpayer Database...", "",
     &TReturnEntryWindow::muMainToolsUpdateTaxpayerDatabaseClick},
};

// Paints the window's mode icon.
class TModePaintBox : public QWidget
{
public:
    // Keeps the window so that each paint asks it for the current icon; after a mode change,
    // calling update() on this box is enough.
    TModePaintBox(TReturnEntryWindow* window, QWidget* parent) : QWidget(parent), m_window(window)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The icon number comes from ModeIcon, so the picture always follows the table state and
        // the password flag at paint time.
        PaintModeIcon(painter, rect(), m_window->ModeIcon());
    }

private:
    TReturnEntryWindow* m_window;
};

} // namespace

// Draws the icon for ModeIcon's values: 14 browse, 15 add, 16 edit and 17 totals, each plus 16 (30
// to 33) for a protected form, which adds a key. Saves and restores the painter, so the caller's
// pen, brush and hints are unchanged.
void PaintModeIcon(QPainter& painter, const QRect& rect, int icon)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves a 2-pixel margin on every side; a 32x32 box gives a 28x28 drawing area.
    const QRectF r = QRectF(rect).adjusted(2, 2, -2, -2);
    // Takes the key offset off again: 32 gives base 16, a pencil with a key; 14 or any unknown
    // value ends in the default branch.
    const int base = icon >= 30 ? icon - 16 : icon;
    switch (base) {
    case 15: { // add: a green plus
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 160, 0));
        // The bars are a quarter of the area's width thick; in a 28-pixel area each bar is 7
        // pixels wide.
        const qreal t = r.width() / 4;
        painter.drawRect(QRectF(r.center().x() - t / 2, r.top() + 2, t, r.height() - 4));
        painter.drawRect(QRectF(r.left() + 2, r.center().y() - t / 2, r.width() - 4, t));
        break;
    }
    case 16: { // edit: a pencil
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(255, 200, 0));
        QPainterPath pencil;
        pencil.moveTo(r.left() + 4, r.bottom() - 4);
        pencil.lineTo(r.right() - 8, r.top() + 2);
        pencil.lineTo(r.right() - 2, r.top() + 8);
        pencil.lineTo(r.left() + 10, r.bottom() - 2);
        pencil.closeSubpath();
        painter.drawPath(pencil);
        break;
    }
    case 17: { // totals: a sigma
        QFont font(QStringLiteral("Liberation Serif"));
        // Pixel size equal to the area's height, so the sigma fills the box.
        font.setPixelSize(int(r.height()));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 160));
        painter.drawText(r, Qt::AlignCenter, QString(QChar(0x03A3)));
        break;
    }
    default: { // browse: a magnifying glass
        painter.setPen(QPen(QColor(60, 60, 60), 3));
        painter.setBrush(QColor(200, 230, 255));
        // The lens takes the top-left 60% of the area and the handle runs from its lower right to
        // the area's bottom-right corner.
        const QRectF lens(r.left() + 2, r.top() + 2, r.width() * 0.6, r.height() * 0.6);
        painter.drawEllipse(lens);
        painter.drawLine(lens.center() + QPointF(lens.width() / 2.8, lens.height() / 2.8),
                         QPointF(r.right() - 2, r.bottom() - 2));
        break;
    }
    }
    // Drawn after the base picture so the key lies on top of it in the bottom-right corner.
    if (icon >= 30) { // the key of a protected form
        painter.setPen(QPen(QColor(150, 110, 0), 2));
        painter.setBrush(QColor(230, 190, 40));
        const QRectF bow(r.right() - 12, r.bottom() - 12, 7, 7);
        painter.drawEllipse(bow);
        painter.drawLine(QPointF(bow.left(), bow.center().y()),
                         QPointF(r.right() - 22, bow.center().y()));
    }
    painter.restore();
}

// The shared table as it stands, without any type's removals, Order By entries or moves.
std::span<const MenuItemSpec> TReturnEntryWindow::InformationReturnMenus()
{
    return kMenuItems;
}

// Composes a type's menu list in fixed steps: the shared entries minus facts.removed, then the
// Order By entries placed after the Order By heading, then each item fact applied in turn, then
// the type's own commands bound by name. Because the steps run in this order, a fact can move or
// rename an item and own commands still find it under its final name.
std::vector<MenuItemSpec> TReturnEntryWindow::ComposeMenus(const TMenuFacts& facts,
                                                           std::span<const TMenuCommand> own)
{
    // Names are compared by content with strcmp, because the same name can come from different
    // string literals in the shared table and in a type's facts.
    const auto same = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    std::vector<MenuItemSpec> list;
    for (const MenuItemSpec& spec : kMenuItems)
        if (std::none_of(facts.removed.begin(), facts.removed.end(),
                         [&](const char* gone) { return same(gone, spec.name); }))
            list.push_back(spec);
    const auto find = [&](const char* name) {
        return std::find_if(list.begin(), list.end(),
                            [&](const MenuItemSpec& spec) { return same(spec.name, name); });
    };
    // Runs only when the Order By heading survived the removals; insert returns the new element,
    // so the +1 keeps the facts' order, and entries A then B end up as heading, A, B.
    if (auto at = find("muMainOrderBy"); at != list.end()) {
        ++at;
        for (const TOrderByFacts& entry : facts.orderBy)
            at = list.insert(at, MenuItemSpec{.menu = "muMainOrderBy",
                                              .name = entry.name,
                                              .caption = entry.caption,
                                              .shortcut = "",
                                              .command = nullptr,
                                              .orderIndex = entry.index,
                                              .radio = !entry.checkMark}) +
                 1;
    }
    for (const TMenuItemFacts& item : facts.items) {
        // The default for an item the shared table lacks: the fact's own texts and no command,
        // until an own command or the memo rule below binds one.
        MenuItemSpec spec{.menu = item.menu,
                          .name = item.name,
                          .caption = item.caption,
                          .shortcut = item.shortcut,
                          .command = nullptr};
        const auto shared = find(item.name);
        const bool isShared = shared != list.end();
        if (isShared) {
            // A shared item keeps its command, separator and other settings; an empty caption or
            // shortcut in the fact keeps the shared one.
            spec = *shared;
            if (*item.caption)
                spec.caption = item.caption;
            if (*item.shortcut)
                spec.shortcut = item.shortcut;
        }
        // Only a fact that gives the flag changes the separator; an absent value keeps the shared
        // item's.
        if (item.separatorAfter)
            spec.separatorAfter = *item.separatorAfter;
        // The rename is applied after find(item.name), so the fact names the item by its old name,
        // while later facts and own commands must use the new one.
        if (*item.newName)
            spec.name = item.newName;
        // Without an after name, a shared item is changed where it stands.
        if (!*item.after) {
            if (isShared)
                *shared = spec;
            continue;
        }
        // A moved item is erased first and then inserted just below the item named by after, which
        // is looked up again in the list as it is after the erase.
        if (isShared)
            list.erase(shared);
        list.insert(find(item.after) + 1, spec);
    }
    // Own commands are bound after all renames and moves; a command whose item is not in the list
    // is ignored.
    for (const TMenuCommand& command : own)
        if (const auto spec = find(command.item); spec != list.end())
            spec->command = command.command;
    // The item of a type's memo of the client, which a type's facts add.
    if (const auto memo = find("muMainFileClientMemo"); memo != list.end() && !memo->command)
        memo->command = &TReturnEntryWindow::muMainFileClientMemoClick;
    return list;
}

// Adds the descriptor's rules on top of the facts' composition: account items are hidden when the
// table has no account, and the IRSTAX import item takes the descriptor's caption.
std::vector<MenuItemSpec> TReturnEntryWindow::ComposeMenus(const TFormDescriptor& descriptor,
                                                           std::span<const TMenuCommand> own)
{
    std::vector<MenuItemSpec> list = ComposeMenus(descriptor.menu, own);
    for (MenuItemSpec& spec : list) {
        const QLatin1String name(spec.name);
        // A table without account numbers has no order by them and nothing to number.
        if (!descriptor.hasAccount && (name == QLatin1String("muMainOrderByAccount") ||
                                       name == QLatin1String("muMainToolsAssign")))
            spec.hidden = true;
        if (descriptor.irsImport && name == QLatin1String("muMainFileImportIrstax"))
            spec.caption = descriptor.irsImport->menuCaption;
    }
    return list;
}

// Delegates with no own commands, so the type's menu items run only the shared commands.
TReturnEntryWindow::TReturnEntryWindow(const TFormDescriptor& descriptor, QWidget* parent)
    : TReturnEntryWindow(descriptor, std::span<const TMenuCommand>(), parent)
{
}

// Order matters here: calculated fields and table hooks are set first, then OpenFormTable opens
// the table, and only then is the screen built, since the form body's controls are bound to
// m_source.
TReturnEntryWindow::TReturnEntryWindow(const TFormDescriptor& descriptor,
                                       std::span<const TMenuCommand> ownCommands, QWidget* parent)
    : TTaxChild(descriptor, parent), m_table(CurrentYearDatabase())
{
    // Declared before OpenFormTable opens the table; txFormCalcFields fills them through
    // onCalcFields.
    m_table.addCalculatedField(QStringLiteral("TaxpayerID"), FieldType::Text, 11);
    m_table.addCalculatedField(QStringLiteral("ZipCode"), FieldType::Text, 9);
    // One text field of 15 characters for each payer state hint, named by the hint's calcField.
    for (const TPayerStateHint& state : Descriptor().payerStates)
        m_table.addCalculatedField(state.calcField, FieldType::Text, 15);
    for (const TCalculatedField& field : Descriptor().calculatedFields)
        m_table.addCalculatedField(field.name, field.type, field.size);
    m_table.onCalcFields = [this](Table& table) { txFormCalcFields(table); };
    m_table.onNewRecord = [this](Table& table) { txFormAfterInsert(table); };
    // An insert asked for while a locate is under way is stopped by throwing EAbort, so no new
    // return starts in the middle of a locate.
    m_table.beforeInsert = [this](Table&) {
        if (isActive(Activity::Locating))
            throw EAbort();
    };
    m_table.beforePost = [this](Table& table) { txFormBeforePost(table); };
    m_table.afterPost = [this](Table& table) { txFormAfterPost(table); };

    OpenFormTable(m_table, m_source);
    buildScreen(ComposeMenus(Descriptor(), ownCommands));
    // Traits and help are created after buildScreen, because they work on the controls the screen
    // built.
    m_traits = std::make_unique<TReturnEntryTraits>(*this);
    m_help = std::make_unique<TReturnEntryHelp>(*this);
    // Nothing is remembered for an empty table.
    if (!m_table.isEmpty()) {
        // The next new return starts from the address of the last one entered.
        const QString order = m_table.indexName();
        // Switches to IX_DEFAULT to reach the last return by that index, then puts the user's
        // order back so the browse order is unchanged.
        m_table.setIndexName(QStringLiteral("IX_DEFAULT"));
        m_table.last();
        RememberLastAddress();
        m_table.setIndexName(order);
    }
    // Runs after m_traits exists, so payerBlockRefreshed reaches the traits on the first refresh
    // too.
    RefreshPayerBlock();
    m_table.first();
    // Both signal handlers go through runCommand, like the menu actions.
    connect(&m_source, &TDataSource::stateChange, this,
            [this] { runCommand([this] { DataSourceStateChange(); }); });
    connect(&m_source, &TDataSource::dataChange, this,
            [this] { runCommand([this] { DataSourceDataChange(); }); });
    // Called once directly, so the menus, label and icon reflect the opening state before any
    // signal arrives.
    DataSourceStateChange();
    DataSourceDataChange();
}

// Takes the menus off the main window's bar before deleting them; the top-level menus were created
// without a parent, so the window deletes them itself.
TReturnEntryWindow::~TReturnEntryWindow()
{
    mergeMenus(false);
    DestroyFromDestructor();
    qDeleteAll(m_menus);
}

// Finds a widget by object name anywhere below the window; returns nullptr when none has that
// name.
QWidget* TReturnEntryWindow::ControlWidget(const QString& name) const
{
    return findChild<QWidget*>(name);
}

// Walks the descriptor's boxes in order and returns the first control bound to the field; nullptr
// when no control is bound to it or its widget is not found.
QWidget* TReturnEntryWindow::ControlOfField(const QString& field) const
{
    for (const TFormBox& box : Descriptor().boxes)
        for (const TBoxControl& control : box.controls)
            if (control.field == field)
                return ControlWidget(control.name);
    return nullptr;
}

// Looks up the actions registered by buildMenus and addBatchCommands; nullptr for a name that is
// not among them.
QAction* TReturnEntryWindow::MenuItem(const QString& name) const
{
    return m_items.value(name);
}

// Throws EQyError when the data module is not open, so callers get a row or an exception, never
// null.
Table& TReturnEntryWindow::ClientRow() const
{
    TQYDM* dm = dataModule();
    if (!dm)
        throw EQyError(QStringLiteral("The data module is not open"));
    return dm->Client;
}

TRuleContext TReturnEntryWindow::RuleContext() const
{
    // Importing takes precedence over verifying, and plain entry is the default.
    const auto run = isActive(Activity::Importing) ? TRuleContext::Run::Importing
                     : m_verifying                 ? TRuleContext::Run::Verifying
                                                   : TRuleContext::Run::Entry;
    TQYDM* dm = dataModule();
    // Without a data module the context carries the run kind only, with nothing taken from a
    // client.
    if (!dm) {
        TRuleContext context;
        context.run = run;
        return context;
    }
    return TRuleContext::ofClient(dm->Client, run);
}

// False when the client table is closed or empty; otherwise the client's CorrectedReturns flag.
bool TReturnEntryWindow::ClientCorrected() const
{
    Table& client = ClientRow();
    return client.isActive() && !client.isEmpty() &&
           client.fieldByName(QStringLiteral("CorrectedReturns")).asBool();
}

// --- the screen --------------------------------------------------------------------------------

void TReturnEntryWindow::buildScreen(std::span<const MenuItemSpec> menus)
{
    // The white container placed at (4, 0) with the descriptor's size holds the whole form body;
    // the window itself gets a fixed size.
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("pnMasterContainer"));
    m_container->setAutoFillBackground(true);
    QPalette white = m_container->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(white);
    const TScreenLayout& layout = Descriptor().screen;
    m_container->setGeometry(QRect(QPoint(4, 0), layout.containerSize));
    // Creates the type's controls inside the container, bound to m_source.
    BuildFormBody(m_container, m_source);
    setAutoFillBackground(true);
    setPalette(white);
    setFixedSize(layout.clientSize);

    // The strip and payer block look up panels the form body created, so they follow
    // BuildFormBody; hookControls comes after them so its event filter reaches their widgets too.
    buildTopStrip();
    buildPayerBlock();
    buildMenus(menus);
    hookControls();
    // Records the design widths of the city edit and its panel as they come from the form body.
    if (auto* city = Control<TDBEdit>(QStringLiteral("edCity"))) {
        m_savedCityEditWidth = city->width();
    }
    if (auto* panel = Control<TTaxPanel>(QStringLiteral("pnCity"))) {
        m_savedCityPanelWidth = panel->width();
    }
    const TScreenLayout& screen = Descriptor().screen;
    // openControl wins when the descriptor gives one; otherwise firstControl gets the focus.
    focusControl(screen.openControl.isEmpty() ? screen.firstControl : screen.openControl);
}

void TReturnEntryWindow::buildTopStrip()
{
    // A 17x17 button at the descriptor's filersButton position.
    m_bLocateFilers = new QToolButton(m_container);
    m_bLocateFilers->setObjectName(QStringLiteral("bLocateFilers"));
    m_bLocateFilers->setGeometry(QRect(Descriptor().screen.filersButton, QSize(17, 17)));
    m_bLocateFilers->setText(QStringLiteral("?"));
    SetHint(m_bLocateFilers,
            QStringLiteral("Find all filers who issued a return to this recipient|"));
    connect(m_bLocateFilers, &QToolButton::clicked, this, [this] {
        runCommand([this] {
            // Passes the current return's TIN, or an empty string when the table is closed.
            LocateFilers(m_table.isActive()
                             ? m_table.fieldByName(Descriptor().screen.tinField).asString()
                             : QString());
        });
    });

    // The text stays only until ShowRecordNumber sets the label.
    m_lbRecNo = new QLabel(QStringLiteral("(FILE IS CLOSED)"), m_container);
    m_lbRecNo->setObjectName(QStringLiteral("lbRecNo"));
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPixelSize(12);
    m_lbRecNo->setFont(labelFont);
    m_lbRecNo->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    m_lbRecNo->setGeometry(Descriptor().screen.recordLabel);

    QFont checkFont(QStringLiteral("Liberation Sans"));
    checkFont.setPixelSize(11);
    // With topChecks off no box is created, and the correction lookups below find nothing to
    // connect.
    for (const TopCheck& spec : kTopChecks) {
        if (!Descriptor().screen.topChecks)
            break;
        auto* box = new TDBCheckBox(&m_source, QString::fromLatin1(spec.field), m_container);
        box->setObjectName(QString::fromLatin1(spec.name));
        box->setText(QString::fromLatin1(spec.caption));
        box->setFont(checkFont);
        // Correction boxes become tab stops later in RefreshPayerBlock, for a client that files
        // corrections.
        box->setFocusPolicy(Qt::ClickFocus); // not a tab stop; a click gives it the focus
        // The box's index in kTopChecks picks its help topic and its x position in the descriptor.
        box->setProperty("HelpContext", Descriptor().screen.topStripHelp[&spec - kTopChecks]);
        // Every box is 88x17 at y 4.
        box->setGeometry(Descriptor().screen.topStrip[&spec - kTopChecks], 4, 88, 17);
        box->reload();
    }
    // CorrectionClick gets true for the (G) box and false for the (C) box.
    if (auto* payerCorrection = Control<TDBCheckBox>(QStringLiteral("chCorrectedG")))
        connect(payerCorrection, &QCheckBox::clicked, this,
                [this] { runCommand([this] { CorrectionClick(true); }); });
    if (auto* recipientCorrection = Control<TDBCheckBox>(QStringLiteral("chCorrectedC")))
        connect(recipientCorrection, &QCheckBox::clicked, this,
                [this] { runCommand([this] { CorrectionClick(false); }); });

    // The 32x32 mode icon, painted from ModeIcon each time it is updated.
    m_paintBox = new TModePaintBox(this, m_container);
    m_paintBox->setObjectName(QStringLiteral("PaintBox"));
    m_paintBox->setGeometry(QRect(Descriptor().screen.modeIcon, QSize(32, 32)));

    // Hidden at first; UpdateLocator shows it only under the conditions it checks.
    m_locator = new QLabel(m_container);
    m_locator->setObjectName(QStringLiteral("Locator"));
    m_locator->setGeometry(QRect(Descriptor().screen.locator, QSize(16, 16)));
    m_locator->setCursor(Qt::PointingHandCursor);
    m_locator->setText(QStringLiteral("\u261E"));
    m_locator->hide();
}

// Each part is built only when the form body has its panel.
void TReturnEntryWindow::buildPayerBlock()
{
    if (auto* payer = Control<TTaxPanel>(QStringLiteral("pnPayerInformation"))) {
        // A read-only memo without frame or scroll bars, inset 3 pixels at the sides, 24 pixels at
        // the top and 20 pixels at the bottom.
        m_memo = new QPlainTextEdit(payer);
        m_memo->setObjectName(QStringLiteral("memoClientInformation"));
        m_memo->setReadOnly(true);
        m_memo->setFrameShape(QFrame::NoFrame);
        m_memo->setFocusPolicy(Qt::ClickFocus);
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_memo->setGeometry(3, 24, payer->width() - 6, payer->height() - 44);
        QFont memoFont(substituteFontFamily(QStringLiteral("Courier New")));
        memoFont.setPointSize(10);
        m_memo->setFont(memoFont);
        // Filters both the viewport, which receives the mouse events of a scroll area, and the
        // memo itself, so the window's event filter sees clicks and keys reaching the memo.
        m_memo->viewport()->installEventFilter(this);
        m_memo->installEventFilter(this);
        // The memo covers its box, so it carries the box's hint (whom a click edits).
        SetHint(m_memo, payer->property("hint").toString());
        // The telephone line runs along the bottom 20 pixels, below the memo.
        m_lbTelephone = new QLabel(payer);
        m_lbTelephone->setObjectName(QStringLiteral("lbTelephone"));
        m_lbTelephone->setGeometry(6, payer->height() - 20, payer->width() - 12, 16);
        // A short box squeezes the layout: the memo starts at y 13 and stops at the telephone
        // line, which sits 17 pixels from the bottom.
        if (Descriptor().screen.shortPayerBox) {
            payer->SetBroadcastFontSize(false); // the telephone line keeps the memo's size
            m_lbTelephone->setGeometry(6, payer->height() - 17, payer->width() - 12, 15);
            m_memo->document()->setDocumentMargin(1);
            m_memo->setGeometry(3, 13, payer->width() - 6, m_lbTelephone->y() - 13);
        }
        m_lbTelephone->installEventFilter(this);
        payer->installEventFilter(this);
    }
    // The federal id panel keeps its own font size; the id label uses 13-pixel monospace text.
    if (auto* id = Control<TTaxPanel>(QStringLiteral("pnPayerFederalId"))) {
        id->SetBroadcastFontSize(false);
        m_lbPayerFederalId = new QLabel(id);
        m_lbPayerFederalId->setObjectName(QStringLiteral("lbPayerFederalId"));
        QFont font(substituteFontFamily(QStringLiteral("Courier New")));
        font.setPixelSize(13);
        m_lbPayerFederalId->setFont(font);
        m_lbPayerFederalId->setGeometry(6, 16, id->width() - 10, 18);
    }
    // The year and type labels are placed inside the OMB panel; RefreshPayerBlock sets the year
    // text.
    if (auto* omb = Control<TTaxPanel>(QStringLiteral("pnOMBInformation"))) {
        omb->SetBroadcastFontSize(false); // the badge keeps its large year
        m_lbTaxYear = new QLabel(QStringLiteral("2010"), omb);
        m_lbTaxYear->setObjectName(QStringLiteral("lbTaxYear"));
        QFont year(QStringLiteral("Liberation Sans"));
        year.setPixelSize(27);
        year.setBold(true);
        m_lbTaxYear->setFont(year);
        m_lbTaxYear->setGeometry(8, 18, omb->width() - 12, 34);
        // The type label shows the descriptor's type name.
        m_lbFormType = new QLabel(Descriptor().typeName(), omb);
        m_lbFormType->setObjectName(QStringLiteral("lbFormType"));
        QFont type(QStringLiteral("Liberation Sans"));
        type.setPixelSize(13);
        type.setBold(true);
        m_lbFormType->setFont(type);
        m_lbFormType->setGeometry(8, 56, omb->width() - 12, 18);
    }
}

// Turns the composed list into QMenus and QActions and registers each under its name in m_items;
// top-level menus go to m_menus in list order.
void TReturnEntryWindow::buildMenus(std::span<const MenuItemSpec> specs)
{
    // An item that other items name as their menu opens a submenu of its own.
    QSet<QString> opensMenu;
    // Every name used as a parent marks that entry as opening a menu.
    for (const MenuItemSpec& spec : specs)
        opensMenu.insert(QString::fromLatin1(spec.menu));
    QHash<QString, QMenu*> menus;
    // Order By's radio items: checking one unchecks the others, and the style draws a bullet.
    QActionGroup* orderGroup = nullptr;
    for (const MenuItemSpec& spec : specs) {
        const QString name = QString::fromLatin1(spec.name);
        const QString caption = QString::fromLatin1(spec.caption);
        // The parent is found by name among menus built so far, so a menu's entry must precede its
        // items; top-level entries get nullptr.
        QMenu* current = menus.value(QString::fromLatin1(spec.menu));
        // Top-level menus are created without a parent and kept in m_menus; a submenu is added to
        // its parent, with a separator below it when asked.
        if (!*spec.menu || opensMenu.contains(name)) {
            auto* menu = current ? current->addMenu(caption) : new QMenu(caption);
            menu->setObjectName(name);
            if (!current)
                m_menus << menu;
            else if (spec.separatorAfter)
                current->addSeparator();
            menus.insert(name, menu);
            m_items.insert(name, menu->menuAction());
            continue;
        }
        // A leaf entry becomes an action in its parent menu, registered under its name; hidden
        // entries exist but are invisible.
        QAction* action = current->addAction(caption);
        action->setObjectName(name);
        if (*spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        action->setVisible(!spec.hidden);
        m_items.insert(name, action);
        // Order By entries carry their index name as data and all go to m_orderItems; only radio
        // entries join the one exclusive group.
        if (spec.orderIndex) {
            action->setCheckable(true);
            if (spec.radio) {
                if (!orderGroup) {
                    orderGroup = new QActionGroup(this);
                    orderGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
                }
                orderGroup->addAction(action);
            }
            const QString index = QString::fromLatin1(spec.orderIndex);
            action->setData(index);
            m_orderItems << action;
            connect(action, &QAction::triggered, this,
                    [this, index] { runCommand([this, index] { SetOrder(index); }); });
            continue;
        }
        const Command command = spec.command;
        // Entries without an indicator tool carry a negative tool number, so only tool entries
        // reach RunIndicatorTool.
        const int tool = spec.indicatorTool;
        // A command still to come leaves its key to the edits (Ctrl+X cuts meanwhile).
        action->setProperty("awaited", !command && tool < 0);
        connect(action, &QAction::triggered, this, [this, action, command, caption, tool] {
            runCommand([this, action, command, caption, tool] {
                // A shortcut reaches the command without the menu opening: the menu's rules
                // decide first.
                updateMenuStates();
                // The states just computed decide: a disabled or hidden item does nothing, even
                // through its shortcut.
                if (!action->isEnabled() || !action->isVisible())
                    return;
                // Dispatch order: a bound member command first, then the indicator tool, else the
                // not-available notice with the item's caption.
                if (command)
                    (this->*command)();
                else if (tool >= 0)
                    RunIndicatorTool(tool);
                else
                    ShowNotAvailable(caption);
            });
        });
        if (spec.separatorAfter)
            current->addSeparator();
    }
    // A type without a roll forward keeps the item, disabled for good.
    if (QAction* roll = m_items.value(QStringLiteral("muMainFileImportRollForward"));
        roll && !Descriptor().rollForward)
        roll->setEnabled(false);
    // The Exit item alone is drawn in bold.
    if (QAction* exit = m_items.value(QStringLiteral("muMainFileExit")))
        exit->setFont([] {
            QFont bold;
            bold.setBold(true);
            return bold;
        }());
    // The first top-level menu (File in the shared table) works out its states each time it opens;
    // m_menus must hold at least one menu here.
    connect(m_menus.at(0), &QMenu::aboutToShow, this,
            [this] { runCommand([this] { muMainFileClick(); }); });
    // The other top-level menus are told apart by object name, so a type that renames one of them
    // loses its state update.
    for (QMenu* menu : m_menus) {
        if (menu->objectName() == QLatin1String("muMainTools"))
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { runCommand([this] { muMainToolsClick(); }); });
        else if (menu->objectName() == QLatin1String("muMainOrderBy"))
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { runCommand([this] { muMainOrderByClick(); }); });
        else if (menu->objectName() == QLatin1String("muMainSecurity"))
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { runCommand([this] { muMainSecurityClick(); }); });
    }
    // The Import submenu is found in the local hash, since m_menus holds top-level menus only.
    if (QMenu* import = menus.value(QStringLiteral("muMainFileImport")))
        connect(import, &QMenu::aboutToShow, this,
                [this] { runCommand([this] { muMainFileImportClick(); }); });
    // Batch commands come last, so the items they are placed after are already in m_items.
    addBatchCommands();
}

// Adds each of the descriptor's batch commands after the item named by its after field, in that
// item's menu; without such an item it goes at the end of the first top-level menu, and with no
// menus at all it is skipped.
void TReturnEntryWindow::addBatchCommands()
{
    const std::vector<TBatchCommand>& commands = Descriptor().batchCommands;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const TBatchCommand& command = commands[i];
        QAction* after = m_items.value(QString::fromLatin1(command.after));
        // An action made by QMenu::addAction has the menu as its parent, which gives the menu to
        // insert into.
        QMenu* menu = after ? qobject_cast<QMenu*>(after->parent()) : nullptr;
        if (!menu && !m_menus.isEmpty())
            menu = m_menus.at(0);
        if (!menu)
            continue;
        auto* action = new QAction(QString::fromLatin1(command.caption), menu);
        action->setObjectName(QString::fromLatin1(command.item));
        if (*command.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        const QList<QAction*> actions = menu->actions();
        // Inserts before the action that follows after; if after is the last action or is not
        // found, the command is appended.
        const qsizetype at = after ? actions.indexOf(after) : -1;
        if (at >= 0 && at + 1 < actions.size())
            menu->insertAction(actions.at(at + 1), action);
        else
            menu->addAction(action);
        m_items.insert(action->objectName(), action);
        // Captures the index, not a reference, and reads Descriptor().batchCommands[i] when
        // triggered.
        connect(action, &QAction::triggered, this, [this, action, i] {
            runCommand([this, action, i] {
                // muMainFileClick enables a batch item only when a new return could start, returns
                // exist and the command's offered rule allows it.
                updateMenuStates();
                if (action->isEnabled())
                    TReturnToolsCommand(*this).batchCommand(Descriptor().batchCommands[i]);
            });
        });
    }
}

// Runs as the Import submenu opens; names that a type does not have are ignored by EnableItem.
void TReturnEntryWindow::muMainFileImportClick()
{
    // An import adds returns that a correcting client cannot file as they come.
    const bool ready =
        m_table.isActive() && m_table.state() == TableState::Browse && !ClientCorrected();
    for (const char* name :
         {"muMainFileImportText", "muMainFileImportClient", "muMainFileImportIrstax",
          "muMainFileImportW2Report", "muMainFileImportAnotherClientsW2CReturns"})
        EnableItem(name, ready);
}

// Filters the children that exist now; a widget created later is not filtered by this loop.
void TReturnEntryWindow::hookControls()
{
    // Key preview: the window sees the keys of its controls first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The pointer leaves the edit being typed in, so that its hint does not cover what is typed.
    InstallEntryKeys(this, PointerOnKey::MovesOffEdit);

    if (auto* foreign = Control<TDBCheckBox>(QStringLiteral("chForeign"))) {
        connect(foreign, &QCheckBox::clicked, this,
                [this] { runCommand([this] { chForeignClick(); }); });
    }
    // The type's state boxes and the CFSP box share one handler for a code that is not in the
    // list.
    for (const QString& name : Descriptor().stateBoxes + QStringList{QStringLiteral("coCFSP")}) {
        if (auto* box = Control<TDBComboBox>(name))
            box->onNotInList = [this](TDBComboBox& b, const QString& code) {
                coStateNotInList(b, code);
            };
    }
    // The state box's text changes are watched only for types with CFSP.
    if (Descriptor().cfsp)
        if (auto* state = Control<TDBComboBox>(QStringLiteral("coState")))
            connect(state, &QComboBox::editTextChanged, this, [this](const QString& text) {
                runCommand([this, text] { coStateChange(text); });
            });
    // Mouse tracking delivers moves without a pressed button, so the hovered state boxes and the
    // TIN type panel report the pointer through the window's event filter.
    for (const TPayerStateHint& state : Descriptor().payerStates)
        if (QWidget* box = ControlWidget(state.control))
            box->setMouseTracking(true);
    if (QWidget* panel = ControlWidget(QStringLiteral("pnTINType")))
        panel->setMouseTracking(true);
}

// --- life ----------------------------------------------------------------------------------

void TReturnEntryWindow::BindToolbar()
{
    // Handlers hold a QPointer, so one left bound after the window is destroyed does nothing;
    // unlike menu actions they call the member directly, without runCommand or the menu's state
    // check.
    QPointer<TReturnEntryWindow> self(this);
    const auto command = [self](Command member) {
        return [self, member] {
            if (self)
                (self.data()->*member)();
        };
    };
    SetToolbarHandler(0, command(&TReturnEntryWindow::muMainFileNewClick));
    SetToolbarHandler(1, command(&TReturnEntryWindow::muMainFileLocateClick));
    SetToolbarHandler(2, command(&TReturnEntryWindow::muMainFileDeleteClick));
    SetToolbarHandler(3, command(&TReturnEntryWindow::muMainFileTotalsClick));
    SetToolbarHandler(4, command(&TReturnEntryWindow::muMainFilePrintControlClick));
    SetToolbarHandler(5, command(&TReturnEntryWindow::muMainFilePrintFormsClick));
    SetToolbarHandler(6, command(&TReturnEntryWindow::muMainFileMagMediaClick));
    SetToolbarHandler(7, command(&TReturnEntryWindow::muMainFileSaveChangesClick));
    // Slot 8 runs CancelChanges itself, not the Cancel menu item's handler.
    SetToolbarHandler(8, command(&TReturnEntryWindow::CancelChanges));
    TTaxChild::BindToolbar();
}

void TReturnEntryWindow::FormShow()
{
    TTaxChild::FormShow();
}

// Activation rebinds the toolbar, merges the menus and brings the state, payer block, auto-select
// preference and record label up to date.
void TReturnEntryWindow::FormActivate()
{
    TTaxChild::FormActivate();
    BindToolbar();
    mergeMenus(true);
    DataSourceStateChange();
    RefreshPayerBlock();
    SetEditsAutoSelect(this, ctx().prefs.AutoSelect);
    ShowRecordNumber();
    // The refresh runs only while browsing, so an edit or insert in progress is left untouched.
    if (m_table.isActive() && m_table.state() == TableState::Browse)
        m_table.refresh();
}

bool TReturnEntryWindow::FormCloseQuery()
{
    // The window refuses to close while an import, batch run, print or totals computation is under
    // way.
    if (isActive(Activity::Importing) || isActive(Activity::RunningBatch) ||
        isActive(Activity::Printing) || isActive(Activity::ComputingTotals))
        return false;
    return TTaxChild::FormCloseQuery();
}

// Scope guards run in reverse order: after the base FormDestroy the table is closed first, then
// the menus, toolbar and return count are cleared, even if the base call throws.
void TReturnEntryWindow::FormDestroy()
{
    const auto finish = qScopeGuard([this] {
        mergeMenus(false);
        UnbindToolbar();
        if (TqyMain* main = mainWindow())
            main->SetReturnCount(0);
    });
    const auto closeTable = qScopeGuard([this] {
        // The exception is caught because one leaving a scope guard's destructor would call
        // std::terminate.
        try {
            CloseFormTable(m_table);
        } catch (const std::exception&) {
            // The window goes all the same; its orders are written again next time.
        }
    });
    TTaxChild::FormDestroy();
}

// Does nothing without a main window or when the menus are already in the asked state, so repeated
// calls are harmless.
void TReturnEntryWindow::mergeMenus(bool merge)
{
    TqyMain* main = mainWindow();
    if (!main || merge == m_menusMerged)
        return;
    QMenuBar* bar = main->menuBar();
    if (merge) {
        // Inserts before the Window menu when there is one; with a null before the menus are
        // appended.
        QAction* before = main->windowMenu() ? main->windowMenu()->menuAction() : nullptr;
        for (QMenu* menu : m_menus)
            bar->insertAction(before, menu->menuAction());
        // Another child's activation takes the menus away again; a message box or another
        // program taking the focus (no child active) leaves them, with their keys.
        QMdiSubWindow* sub = subWindow();
        // Connects once per window, guarded by m_watchingActivation, so activations do not pile up
        // connections.
        if (sub && sub->mdiArea() && !m_watchingActivation) {
            m_watchingActivation = true;
            connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                    [this](QMdiSubWindow* window) {
                        // A null window (no child active) leaves the menus and their shortcuts in
                        // place.
                        if (window && window != subWindow())
                            mergeMenus(false);
                    });
        }
    } else {
        for (QMenu* menu : m_menus)
            bar->removeAction(menu->menuAction());
    }
    m_menusMerged = merge;
}

// --- payer block, record label, menu states ----------------------------------------------------

void TReturnEntryWindow::RefreshPayerBlock()
{
    // Returns early while the client table is closed; ClientRow throws when there is no data
    // module.
    Table& client = ClientRow();
    if (!client.isActive())
        return;
    // Positions the client table on the current client by the CLIENT index before any field is
    // read.
    client.setIndexName(QStringLiteral("CLIENT"));
    client.findKey({ctx().CurrentClientId});
    const auto text = [&client](const char* name) {
        return client.fieldByName(QString::fromLatin1(name)).asString();
    };
    const auto flag = [&client](const char* name) {
        return client.fieldByName(QString::fromLatin1(name)).asBool();
    };
    setWindowTitle(formName() + QStringLiteral(" - ") + text("Id"));
    if (m_lbPayerFederalId)
        m_lbPayerFederalId->setText(
            FormatTIN(text("TINType"), text("TIN"), ctx().prefs.SuppressDashes));

    // The program year is the last four characters of the year name.
    const QString year = AppContext::yearName().right(4);
    auto* omb = Control<TTaxPanel>(QStringLiteral("pnOMBInformation"));
    if (m_lbTaxYear && omb) {
        // A client whose TaxYear differs from the program year gets its own year on a yellow badge
        // with a hint; otherwise the badge is white, with no hint.
        if (text("TaxYear") != year) {
            m_lbTaxYear->setText(text("TaxYear"));
            omb->setColor(Qt::yellow);
            SetHint(omb, LoadStr(113));
        } else {
            m_lbTaxYear->setText(year);
            omb->setColor(Qt::white);
            SetHint(omb, QString());
        }
    }

    if (m_memo) {
        // Starts with a blank top line, then the non-blank names and streets, then Street3 for a
        // foreign client or the city line otherwise.
        QStringList lines{QString()};
        for (const char* name : {"Name1", "Name2", "Street1", "Street2"})
            if (IsNotBlank(text(name)))
                lines << text(name);
        if (flag("Foreign"))
            lines << text("Street3");
        else
            lines << CityStateZip40(text("City"), text("State"), text("Zip"), text("ZipExt"));
        // Example: Name1, Street1 and a city line make four lines and keep the blank top; two
        // names and two streets make six, cut to five.
        if (lines.size() > 4)
            lines.removeFirst();
        m_memo->setPlainText(lines.join(QLatin1Char('\n')));
        QFont font = m_memo->font();
        font.setFamily(substituteFontFamily(QStringLiteral("Courier New")));
        const int longPoints = Descriptor().screen.payerMemoLongPoints;
        // With longPoints 0 the size is always 10; otherwise three or four lines use 10, five or
        // six use longPoints, and fewer than three keep the current size.
        if (longPoints == 0 || (lines.size() >= 3 && lines.size() <= 4))
            font.setPointSize(10);
        else if (lines.size() > 4)
            font.setPointSize(longPoints);
        m_memo->setFont(font);
        // The telephone line takes the memo's font, so both change size together.
        if (m_lbTelephone) {
            m_lbTelephone->setText(FilerTelephone());
            m_lbTelephone->setFont(font);
        }
    }

    // The correction boxes are enabled and become tab stops only for a client with
    // CorrectedReturns set.
    const bool corrected = flag("CorrectedReturns");
    for (const char* name : {"chCorrectedG", "chCorrectedC"})
        if (auto* box = Control<TDBCheckBox>(QString::fromLatin1(name))) {
            box->setEnabled(corrected);
            box->setFocusPolicy(corrected ? Qt::StrongFocus : Qt::ClickFocus);
        }
    if (auto* cfsp = Control<TDBComboBox>(QStringLiteral("coCFSP")))
        SetTabStop(cfsp, flag("CFSP"));

    SetHint(m_locator, LoadStr(1047) + QLatin1Char('|'));
    UpdateLocator();

    if (m_lbPayerFederalId) {
        QFont font = m_lbPayerFederalId->font();
        // When CorporateApplies, the id turns bold red with a hint naming the corporate owner;
        // otherwise it is plain black with no hint.
        if (flag("CorporateApplies")) {
            font.setBold(true);
            m_lbPayerFederalId->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
            // The hint starts with the box's caption, which names the filer as the form does.
            const auto* box = Control<TTaxPanel>(QStringLiteral("pnPayerFederalId"));
            SetHint(m_lbPayerFederalId,
                    (box ? box->caption() : QStringLiteral("PAYER'S Federal ID Number")) +
                        QStringLiteral(" is owned by \r\n") + text("CorporateName1") +
                        QLatin1Char('|'));
        } else {
            font.setBold(false);
            m_lbPayerFederalId->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
            SetHint(m_lbPayerFederalId, QString());
        }
        m_lbPayerFederalId->setFont(font);
    }
    // Runs last, with the client row positioned and the block filled.
    if (m_traits)
        m_traits->payerBlockRefreshed(client);
}

// The locator shows only while a return is being inserted for a client with a non-blank SourceId
// and CorrectedReturns set.
void TReturnEntryWindow::UpdateLocator()
{
    if (!m_locator)
        return;
    bool visible = m_table.isActive() && m_table.state() == TableState::Insert;
    if (visible) {
        Table& client = ClientRow();
        visible = client.isActive() && !client.isEmpty() &&
                  IsNotBlank(client.fieldByName(QStringLiteral("SourceId")).asString()) &&
                  client.fieldByName(QStringLiteral("CorrectedReturns")).asBool();
    }
    m_locator->setVisible(visible);
}

// Sets the record count and the label: the current return's Counter when it is nonzero, otherwise
// a loaded text, which is blank while totals are computed.
void TReturnEntryWindow::ShowRecordNumber()
{
    const int count = m_table.isActive() ? m_table.recordCount() : 0;
    SetRecordCount(count);
    SetHint(m_lbRecNo, QString());
    TqyMain* main = mainWindow();
    if (count > 0) {
        const qint64 counter = m_table.fieldByName(QStringLiteral("Counter")).asInteger();
        if (counter != 0)
            m_lbRecNo->setText(FormatText(LoadStr(143), {counter}));
        else
            m_lbRecNo->setText(isActive(Activity::ComputingTotals) ? QString() : LoadStr(590));
        SetHint(m_lbRecNo, QStringLiteral("System assigned ID~(Natural Order)|See \"Natural "
                                          "Order\" on the \"Order By\" menu"));
        // The main window's count is updated only outside an insert and while the table's controls
        // are enabled.
        if (main && m_table.state() != TableState::Insert && !m_table.controlsDisabled())
            main->SetReturnCount(count);
    } else {
        // With no returns the label depends on whether an insert is under way, and the main
        // window's count is reset to 0.
        m_lbRecNo->setText(m_table.state() == TableState::Insert ? LoadStr(590) : LoadStr(515));
        if (main)
            main->SetReturnCount(0);
    }
}

int TReturnEntryWindow::ModeIcon() const
{
    // 14 browse, 16 edit, 15 insert, 17 insert while computing totals; a protected form adds 16,
    // so editing a protected form gives 32.
    int icon = 14;
    switch (m_table.state()) {
    case TableState::Edit:
        icon = 16;
        break;
    case TableState::Insert:
        icon = isActive(Activity::ComputingTotals) ? 17 : 15;
        break;
    default:
        break;
    }
    return passwordProtected() ? icon + 16 : icon;
}

// Covers the File, Tools and Security rules only; Order By and Import work out their states as
// they open.
void TReturnEntryWindow::updateMenuStates()
{
    muMainFileClick();
    muMainToolsClick();
    muMainSecurityClick();
}

void TReturnEntryWindow::muMainFileClick()
{
    // Shared conditions: idle means no import, batch run or print, and modifiable needs an open
    // table that can be modified.
    const TableState state = m_table.state();
    const bool browsing = state == TableState::Browse;
    const bool idle = !isActive(Activity::Importing) && !isActive(Activity::RunningBatch) &&
                      !isActive(Activity::Printing);
    const bool modifiable = m_table.isActive() && m_table.canModify();
    const bool hasReturns = RecordCount() > 0;
    const bool open = m_table.isActive();
    const auto set = [this](const char* name, bool enabled) { EnableItem(name, enabled); };
    // Customize keeps the client's choice of the copy that replaces Copy B's instructions; a
    // type without that choice has no Customize.
    if (QAction* customize = MenuItem(QStringLiteral("muMainFileCustomize")))
        customize->setVisible(Descriptor().instructionsSwap.has_value() &&
                              ctx().prefs.ConfigLGD.left(1).toUpper() == QLatin1String("G"));
    // The client item's caption names the current client id each time the File menu opens.
    QAction* client = MenuItem(QStringLiteral("muMainFileClient"));
    client->setText(QStringLiteral("Edit Filer \"") + ctx().CurrentClientId + QStringLiteral("\""));
    SetHint(client, LoadStr(533));
    // User Information shows only when there are returns.
    MenuItem(QStringLiteral("muMainFileUserInformation"))->setVisible(hasReturns);
    // The memo of the client prints on the plain-paper copies only.
    if (QAction* memo = MenuItem(QStringLiteral("muMainFileClientMemo"))) {
        // The memo item shows only under the same first-letter G configuration as Customize,
        // compared case-insensitively.
        memo->setVisible(ctx().prefs.ConfigLGD.left(1).toUpper() == QLatin1String("G"));
        if (const auto& wrapped = Descriptor().traits.wrappedClientText)
            SetHint(memo, wrapped->menuHint);
    }
    // A new return needs browsing, idle and a modifiable table; Delete adds the need for returns.
    const bool canNew = browsing && idle && modifiable;
    set("muMainFileNew", canNew);
    // Save and Cancel are both enabled only while editing or inserting and idle.
    const bool canSave = (state == TableState::Edit || state == TableState::Insert) && idle;
    set("muMainFileSaveChanges", canSave);
    set("muMainFileCancelChanges", canSave);
    set("muMainFileLocate", browsing && hasReturns);
    set("muMainFileDelete", canNew && hasReturns && modifiable);
    SetHint(MenuItem(QStringLiteral("muMainFileDelete")),
            ctx().prefs.ConfirmDeletes ? QStringLiteral("(with confirmation)")
                                       : QStringLiteral("(without confirmation)"));
    set("muMainFileImport", browsing && modifiable);
    set("muMainFileExport", browsing && hasReturns);
    set("muMainFilePrintForms", browsing && hasReturns);
    set("muMainFilePrintSelectedRecord", browsing && hasReturns);
    set("muMainFileTotals", browsing && hasReturns && modifiable);
    set("muMainFileMagMedia", browsing && hasReturns);
    set("muMainFilePrintControl", open);
    set("muMainFileRegisterListing", open);
    set("muMainFilePrintandMail", browsing && hasReturns);
    set("muMainFileBackup", browsing && hasReturns);
    set("muMainFileRestore", browsing);
    // The rule context is built once for all batch items; a command without an offered rule is
    // offered whenever the base conditions hold.
    if (!Descriptor().batchCommands.empty()) {
        const TRuleContext context = RuleContext();
        for (const TBatchCommand& command : Descriptor().batchCommands)
            set(command.item,
                canNew && hasReturns && (!command.offered || command.offered(context)));
    }
}

// Tools items need browsing, idle and a modifiable table with returns; filtering, clearing
// corrected flags and numbering also need a client that does not correct, and setting correction
// flags needs one that does.
void TReturnEntryWindow::muMainToolsClick()
{
    const bool ready = m_table.state() == TableState::Browse && !isActive(Activity::Importing) &&
                       !isActive(Activity::RunningBatch) && !isActive(Activity::Printing) &&
                       m_table.canModify();
    const bool hasReturns = RecordCount() > 0;
    const bool corrected = ClientCorrected();
    for (const char* name :
         {"muMainToolsReprintAll", "muMainToolsReprintNone", "muMainToolsKillThisFile",
          "muMainToolsVerify", "muMainToolsUpdateTaxpayerDatabase", "muMainToolsSetMagIndicators",
          "muMainToolsClearMagIndicators", "muMainToolsSet1096Indicators",
          "muMainToolsClear1096Indicators"})
        EnableItem(name, ready && hasReturns);
    for (const char* name :
         {"muMainToolsFilterRecords", "muMainToolsClearCorrectedIndicators", "muMainToolsAssign"})
        EnableItem(name, ready && hasReturns && !corrected);
    for (const char* name :
         {"muMainToolsSetCorrectedGIndicator", "muMainToolsSetCorrectedCIndicator"})
        EnableItem(name, ready && hasReturns && corrected);
}

// A name with no registered action is ignored, so rules may name items a type does not have.
void TReturnEntryWindow::EnableItem(const char* name, bool enabled) const
{
    if (QAction* action = MenuItem(QString::fromLatin1(name)))
        action->setEnabled(enabled);
}

// Both items stay disabled unless the table is open, modifiable and browsing; then Set is enabled
// for a blank password field and Clear for a filled one.
void TReturnEntryWindow::muMainSecurityClick()
{
    QAction* set = MenuItem(QStringLiteral("muMainSecuritySetPassword"));
    QAction* clear = MenuItem(QStringLiteral("muMainSecurityClearPassword"));
    set->setEnabled(false);
    clear->setEnabled(false);
    if (m_table.isActive() && m_table.canModify() && m_table.state() == TableState::Browse) {
        const bool blank =
            !IsNotBlank(ClientRow().fieldByName(Descriptor().passwordField).asString());
        set->setEnabled(blank);
        clear->setEnabled(!blank);
    }
}

void TReturnEntryWindow::muMainSecuritySetPasswordClick()
{
    // Positions the client row on the current client first, since SetPassword and the guard read
    // it.
    RefreshPayerBlock();
    // The guard updates the protected flag and repaints the mode icon even if SetPassword throws;
    // the inner try keeps a read failure from escaping the guard's destructor.
    const auto finish = qScopeGuard([this] {
        try {
            if (m_table.isActive())
                SetPasswordProtected(PasswordHash::isProtected(
                    ClientRow().fieldByName(Descriptor().passwordField).asString()));
        } catch (const std::exception&) {
            // The key of the mode icon follows at the next activation.
        }
        m_paintBox->update();
    });
    SetPassword();
}

void TReturnEntryWindow::muMainSecurityClearPasswordClick()
{
    RefreshPayerBlock();
    // Unlike Set, there is no guard: if ClearPassword throws, the flag and icon keep their state.
    ClearPassword();
    if (m_table.isActive())
        SetPasswordProtected(PasswordHash::isProtected(
            ClientRow().fieldByName(Descriptor().passwordField).asString()));
    m_paintBox->update();
}

void TReturnEntryWindow::muMainFileClientClick()
{
    // After the client is edited, the payer state ids of the returns are computed again.
    EditClient();
    // Only the payer's state ids come from the client's record; a form without payer states
    // keeps its returns as they are.
    if (!Descriptor().payerStates.empty()) {
        // Browsing re-reads the current return; while editing or inserting the fields are computed
        // again directly, so the values being typed are kept.
        if (m_table.state() == TableState::Browse)
            m_table.refresh();
        else if (m_table.state() == TableState::Edit || m_table.state() == TableState::Insert)
            txFormCalcFields(m_table);
    }
    // The payer block is refreshed last, showing the edited client.
    RefreshPayerBlock();
}

// --- the commands bound to the menu items ------------------------------------------------------

void TReturnEntryWindow::muMainFilePrintControlClick()
{
    // Each command object is constructed on the window for the one call and then discarded.
    TReturnReportCommand(*this).controlReport();
}

void TReturnEntryWindow::muMainFileRegisterListingClick()
{
    TReturnReportCommand(*this).registerListing(TReturnReportCommand::RegisterVariant::All);
}

void TReturnEntryWindow::muMainFileMissingTINReportClick()
{
    TReturnReportCommand(*this).registerListing(TReturnReportCommand::RegisterVariant::MissingTin);
}

void TReturnEntryWindow::muMainFileTINErrorReportClick()
{
    TReturnReportCommand(*this).registerListing(TReturnReportCommand::RegisterVariant::TinErrors);
}

// The number is the tool entry's value from the menu table, passed on as it stands.
void TReturnEntryWindow::RunIndicatorTool(int tool)
{
    TReturnToolsCommand(*this).indicatorTool(tool);
}

void TReturnEntryWindow::muMainToolsFilterRecordsClick()
{
    TReturnToolsCommand(*this).filterRecords();
}

void TReturnEntryWindow::muMainToolsKillThisFileClick()
{
    TReturnToolsCommand(*this).killThisFile();
}

void TReturnEntryWindow::muMainToolsAssignClick()
{
    // Numbers the Account field, passing Name1 as a second field and the word used in its
    // messages.
    TReturnToolsCommand(*this).assignNumbers(QStringLiteral("Account"), QStringLiteral("Name1"),
                                             QStringLiteral("account"));
}

void TReturnEntryWindow::muMainToolsUpdateTaxpayerDatabaseClick()
{
    TReturnToolsCommand(*this).updateTaxpayerDatabase();
}

void TReturnEntryWindow::muMainToolsVerifyClick()
{
    TReturnToolsCommand(*this).verify();
}

void TReturnEntryWindow::muMainToolsAddressVerificationClick()
{
    TReturnToolsCommand(*this).addressVerification();
}

void TReturnEntryWindow::muMainToolsPrintWindowClick()
{
    PrintWindow();
}

void TReturnEntryWindow::muMainFileUserInformationClick()
{
    TReturnToolsCommand(*this).userInformation();
}

// The main window holds the form's name while the client is being edited; the guard clears it even
// if the edit throws.
void TReturnEntryWindow::muMainFileClientMemoClick()
{
    if (TqyMain* main = mainWindow())
        main->SetShowClient1098TInstructions(formName());
    const auto forget = qScopeGuard([this] {
        if (TqyMain* main = mainWindow())
            main->SetShowClient1098TInstructions(QString());
    });
    muMainFileClientClick();
}

void TReturnEntryWindow::muMainFileExportClick()
{
    TReturnFilesCommand(*this).exportReturns();
}

void TReturnEntryWindow::muMainFilePrintandMailClick()
{
    TReturnFilesCommand(*this).printAndMail();
}

void TReturnEntryWindow::muMainFileBackupClick()
{
    TReturnFilesCommand(*this).backup();
}

void TReturnEntryWindow::muMainFileRestoreClick()
{
    TReturnFilesCommand(*this).restore();
}

// Returns nullptr for a type without text import; the reader receives the descriptor and the rule
// context as they are when it is created.
std::unique_ptr<TTextImportReader> TReturnEntryWindow::TextImportReader()
{
    if (!Descriptor().textImport)
        return nullptr;
    return std::make_unique<TReturnTextImport>(Descriptor(), RuleContext());
}

// The file dialog's filter for agency files: names starting with IRSTAX.
QString TReturnEntryWindow::AgencyFileFilter() const
{
    return QStringLiteral("IRSTAX files (IRSTAX*)");
}

// Each import item delegates to one method of a command object constructed on the window.
void TReturnEntryWindow::muMainFileImportTextClick()
{
    TReturnImportCommand(*this).textFile();
}

void TReturnEntryWindow::muMainFileImportClientClick()
{
    TReturnImportCommand(*this).anotherClient();
}

void TReturnEntryWindow::muMainFileImportRollForwardClick()
{
    TReturnImportCommand(*this).rollForward();
}

void TReturnEntryWindow::muMainFileImportIrstaxClick()
{
    TReturnImportCommand(*this).irstax();
}

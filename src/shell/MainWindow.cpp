/*
 * Builds and runs the main window: a multi-document area for tax-form windows, a menu bar
 * generated from a row table, a vertical tool bar, a status bar of named label panes and a tray
 * icon. Menu items and tool buttons do not call code directly; they look up a handler name in a
 * command map that setCommand fills, and user-started work goes through runCommand. The active
 * form window binds the record buttons with bindRecordButton and releases them with
 * unbindRecordButtons. A one-second timer refreshes the date, client pane and enabled states, and
 * drives the one-time start-up steps. The constructor's order matters: menus, tool bar, status bar
 * and tray must exist before FormCreate, which uses panes and actions by name.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "DatabaseInfoDialog.h"
#include "FormsDivisionDialog.h"
#include "HelpMenu.h"
#include "Hints.h"
#include "LoggedUsersDialog.h"
#include "MainMenu.h"
#include "OutsidePrograms.h"
#include "PreferencesDialog.h"
#include "ServiceMail.h"
#include "Shortcuts.h"
#include "common/DialogRunner.h"
#include "common/SystemIcons.h"
#include "common/TopMostDialogs.h"
#include "controls/FocusColor.h"
#include "controls/Meter.h"
#include "controls/Tips.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/FileHelpers.h"
#include "core/FormTypeTable.h"
#include "core/IntelligentMailBarcode.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "core/Version.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "platform/Http.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Sound.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QUuid>
#include <QVersionNumber>

namespace {

// Flat menu description that buildMenus reads in order. Each row's level gives its depth, so a
// group row (level 0) must come before its items, and a row becomes a submenu only because a
// deeper row follows it.
const MainMenuRow kMenuRows[] = {
#include "MainMenuData.inc"
};

// The constructor sets this, and the destructor clears it only if it still points at the dying
// window. So instance() returns null before construction and after teardown, and a second TqyMain
// takes the pointer over.
TqyMain* g_main = nullptr;

// Limit for muMainFormsClick. Once this many tax-form windows are open, form items whose type is
// not yet open are disabled. Items for forms that are already open stay enabled so those windows
// can still be reached.
constexpr int kMaxMenuWindows = 5;

// Used as the caption that ConfirmExit receives when the window closes.
QString productName()
{
    return QString::fromLatin1(ProductName);
}

// The tool bar's buttons, top to bottom; the record buttons are bound by the active window.
struct ToolButtonSpec
{
    // Object name for the button; the status-bar and tool-bar code find widgets by these names.
    const char* name;
    const char* caption;
    // Hint in the "short|long" form used by the hint strings in this file, with '|' between the
    // two parts.
    const char* hint;
};

// Indexed by RecordButton value: entry i becomes m_recordButtons[i] in buildToolBar. The order
// must therefore match the enumerators that ApplySettings uses, such as sbDeleteRecipient and
// sbNewRecipient.
const ToolButtonSpec kRecordButtons[TqyMain::RecordButtonCount] = {
    {"sbNewRecipient", "New", "New|Add a new return"},
    {"sbLocateRecipient", "Locate", "Locate|Locate a return"},
    {"sbDeleteRecipient", "Delete", "Delete|Delete the selected return"},
    {"sbTotals", "Totals", "Totals|Tally the returns"},
    {"sbFirst", "First", "First|First return"},
    {"sbPrior", "Prior", "Prior|Prior return"},
    {"sbNext", "Next", "Next|Next return"},
    {"sbLast", "Last", "Last|Last return"},
    {"sbPrint", "Print", "Print|Print reports"},
    {"sbPrintForms", "Forms", "Print Forms|Print the forms"},
    {"sbMagMedia", "E-File", "Electronic Reporting|Write the electronic file"},
    {"sbOK", "OK", "Save|Save the changes (F8)"},
    {"sbCancel", "Cancel", "Cancel|Cancel the changes (Esc)"},
};

// Builds a label style sheet from the #rrggbb names of the two colours. The Messages and
// return-count panes use it to replace the palette's fill and text colours.
QString rgbStyle(const QColor& fill, const QColor& font)
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; }")
        .arg(fill.name(), font.name());
}

} // namespace

// Picks the tray icon from words in either string, ignoring case, and errors outrank warnings.
// Example: title "Warning" with text "Error reading file" gives Error, because the ERROR test runs
// first. Text with neither word gives Information.
BalloonIcon BalloonIconFor(const QString& title, const QString& text)
{
    const QString upperTitle = title.toUpper();
    const QString upperText = text.toUpper();
    if (upperTitle.contains(QLatin1String("ERROR")) || upperText.contains(QLatin1String("ERROR")))
        return BalloonIcon::Error;
    if (upperTitle.contains(QLatin1String("WARNING")) ||
        upperText.contains(QLatin1String("WARNING")))
        return BalloonIcon::Warning;
    return BalloonIcon::Information;
}

// Maps a TIN matching state to a pane glyph and hint in one of three ways. If matching does not
// apply, it uses glyph 79 and a fixed hint. A control number of -1 only clears changesEnabled and
// keeps TinStatus's defaults. Otherwise the trimmed code picks the glyph. Example: code " 2 " with
// control 1234 gives glyph 77 and the hint "TIN Matching Result = 2", then "~" and the result text
// if there is one, then "|Bulk TIN Control # 1234".
TinStatus TinStatusFor(bool applies, const QString& code, int controlNumber)
{
    TinStatus status;
    if (!applies) {
        status.glyph = 79;
        status.hint = QStringLiteral("TIN Matching does not apply|");
        return status;
    }
    // With changesEnabled false, ShowTINStatus leaves the pane's enabled state as it was.
    if (controlNumber == -1) {
        status.changesEnabled = false;
        return status;
    }
    const QString trimmed = TrimText(code);
    QString result;
    if (!trimmed.isEmpty()) {
        result = QStringLiteral("TIN Matching Result = ") + trimmed;
        const QString text = TINMatchingResultText(trimmed);
        if (!text.isEmpty())
            result += QLatin1Char('~') + text;
    }
    // An empty code and code "5" share the ready-for-testing state. That branch discards the
    // result text built above, but the control-number suffix is still appended below.
    if (trimmed.isEmpty() || trimmed == QLatin1String("5")) {
        status.glyph = 78;
        status.hint = QStringLiteral("TIN is ready for testing against IRS records");
    } else if (trimmed == QLatin1String("0")) {
        status.glyph = 76;
        status.hint = result;
    } else {
        status.glyph = 77;
        status.hint = result;
    }
    // Added after '|', so the control number always lands in the long part of the hint in the
    // three coded cases.
    status.hint += QStringLiteral("|Bulk TIN Control # ") + QString::number(controlNumber);
    return status;
}

// Sets the replaceable hooks first, then builds the widgets, then registers with the application
// context and runs FormCreate. FormCreate dereferences panes such as pnCurrentUser and pnMessages,
// so it must stay after the build calls.
TqyMain::TqyMain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("qyMain"));
    // Hooks are held as std::function so they can be replaced. The defaults here ask the window's
    // screen, then the primary screen, and fall back to 1024x768 when neither is known.
    screenSize = [this] {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(1024, 768);
    };
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    httpGet = [](const QUrl& url) { return HttpGet(url); };
    // Because this reports no splash, the first timer tick already runs the one-time
    // forms-division and tip-of-the-day checks in Timer1Timer.
    splashShowing = [] { return false; };
    m_tips = new TTips(this);
    SetupQuillaryTips(*m_tips);
    // The tips header gets the tax year appended after a single space.
    m_tips->setHeader(TrimText(m_tips->header()) + QLatin1Char(' ') + AppContext::taxYear());
    tipsShowAtStart = [this] { return m_tips->readSettings(); };
    showTipOfTheDay = [this] { m_tips->execute(this); };
    fontDpi = [this] { return logicalDpiY(); };
    m_focusColor = new TFocusColor(this);
    m_hints = new THintDisplay(this);
    // The long part of a hint goes to the Messages pane only while hints are enabled in the
    // preferences. Otherwise the pane is cleared.
    connect(m_hints, &THintDisplay::longHint, this, [this](const QString& text) {
        if (QLabel* messages = pane(QStringLiteral("pnMessages")))
            messages->setText(ctx().prefs.HintsEnabled ? text : QString());
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Back in the program, a top-most file or print dialog comes up again above the
                // rest.
                if (state == Qt::ApplicationActive && !RaiseOpenCommonDialog() && isVisible())
                    activateWindow();
            });
    // Runs the forms-division window modally. Timer1Timer stops the timer around this call.
    showFormsDivision = [this] {
        TfmFormsDivision window(this);
        runDialog(window);
    };
    // Sets m_endNow before close(), so closeEvent accepts at once and skips the confirmation, form
    // closing and backup steps in FormCloseQuery. It then asks the event loop to exit.
    endProgram = [this] {
        m_endNow = true;
        close();
        QCoreApplication::exit(0);
    };
    // The default opener only reports that the form's window is missing. Form menu items call it
    // with the form type only while a client is active.
    formOpener = [](int formType) {
        ShowInfoAt(QStringLiteral("The ") + FormTypeName(formType) +
                   QStringLiteral(" window is not available yet."));
    };

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QBrush(QColor(0x2F, 0x4F, 0x7F)));
    setCentralWidget(m_mdi);

    // Ticks every second once startTimer is called. Like a user command, each tick runs through
    // runCommand.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { runCommand([this] { Timer1Timer(); }); });

    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildTray();
    // The context gets this window as its shell before FormCreate runs. The destructor removes it
    // again.
    ctx().setShell(this);
    FormCreate();
}

// Runs FormDestroy first. It then clears the context's shell and the global pointer only if they
// still name this window, so a newer main window that registered itself keeps its place.
TqyMain::~TqyMain()
{
    FormDestroy();
    if (&ctx().shell() == this)
        ctx().setShell(nullptr);
    if (g_main == this)
        g_main = nullptr;
}

TqyMain* TqyMain::instance()
{
    return g_main;
}

// Walks kMenuRows once and keeps, in menus[], the last menu opened at each level; a level-n row is
// placed in menus[n-1]. Group rows start a new top-level menu and are matched by name to the five
// menu pointers used later. Each leaf action is stored in m_actions under its handler name. When
// triggered, it looks that name up in m_commands at that moment, so commands registered after this
// loop, here or by the Install calls, still take effect.
void TqyMain::buildMenus()
{
    // Row levels must fit the eight slots: an item at level n reads menus[n-1], and a submenu at
    // level n writes menus[n].
    QMenu* menus[8] = {};
    QMenuBar* bar = menuBar();
    for (const MainMenuRow& row : kMenuRows) {
        const QString caption = QString::fromLatin1(row.caption);
        const QString name = QString::fromLatin1(row.name);
        if (row.level == 0) {
            menus[0] = bar->addMenu(caption);
            menus[0]->setObjectName(name);
            if (name == QLatin1String("muMainModule"))
                m_moduleMenu = menus[0];
            else if (name == QLatin1String("muMainPreferences"))
                m_preferencesMenu = menus[0];
            else if (name == QLatin1String("muMainForms"))
                m_formsMenu = menus[0];
            else if (name == QLatin1String("muMainWindow"))
                m_windowMenu = menus[0];
            else if (name == QLatin1String("muMainHelp"))
                m_helpMenu = menus[0];
            // Opening any top-level menu first hides the tray balloon and closes a visible about
            // box.
            connect(menus[0], &QMenu::aboutToShow, this, [this] { HideBalloonAndAbout(); });
            continue;
        }
        // Slots are not reset when a new group starts, so a deeper row reads the last submenu made
        // at the level above. A null slot, where no parent exists yet, makes the row be skipped.
        QMenu* parentMenu = menus[row.level - 1];
        if (!parentMenu)
            continue;
        if (caption == QLatin1String("-")) {
            parentMenu->addSeparator();
            continue;
        }
        // A row followed by deeper rows opens a submenu.
        const MainMenuRow* next = &row + 1;
        // Example: a level-1 row followed by a level-2 row becomes a submenu stored in menus[1],
        // and the following level-2 rows are added to it.
        const bool isSubmenu = next < std::end(kMenuRows) && next->level > row.level;
        if (isSubmenu) {
            menus[row.level] = parentMenu->addMenu(caption);
            menus[row.level]->setObjectName(name);
            continue;
        }
        QAction* action = parentMenu->addAction(caption);
        action->setObjectName(name);
        if (row.shortcut && *row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.hint && *row.hint)
            SetHint(action, QString::fromLatin1(row.hint));
        m_actions.insert(name, action);
        // Only items under the Forms menu can be form openers. Their caption, with '&' access
        // marks removed, must name a known form type, which makes the item checkable and sends it
        // to formOpener instead of the command map.
        const int formType = name.startsWith(QLatin1String("muMainForms"))
                                 ? FormTypeIndexOfName(QString(caption).remove(QLatin1Char('&')))
                                 : -1;
        if (formType >= 0)
            action->setCheckable(true);
        // name, caption and formType are captured by value, so each action keeps its own copies
        // after the loop moves on.
        connect(action, &QAction::triggered, this, [this, name, caption, formType] {
            runCommand([&] {
                if (formType >= 0) {
                    // With no active client, a form item does nothing. Otherwise formOpener
                    // receives its form type.
                    if (!ctx().CurrentClientId.isEmpty())
                        formOpener(formType);
                    return;
                }
                auto command = m_commands.constFind(name);
                // Commands that two items share tell them apart by the caption.
                m_commandCaption = caption;
                // A missing or empty entry falls back to ShowNotAvailable with the item's caption.
                if (command != m_commands.constEnd() && *command)
                    (*command)();
                else
                    ShowNotAvailable(caption);
            });
        });
    }
    if (m_formsMenu) {
        connect(m_formsMenu, &QMenu::aboutToShow, this, [this] { muMainFormsClick(); });
        // The pop-up shares the Forms menu's items, so their checks and states are the same.
        m_formsPopup = new QMenu(this);
        m_formsPopup->setObjectName(QStringLiteral("popupForms"));
        // The pop-up's own first item runs the ActionActiveFormsExecute command, which is also
        // looked up only when clicked.
        QAction* activeForms = m_formsPopup->addAction(QStringLiteral("Active Forms..."));
        activeForms->setObjectName(QStringLiteral("ActionActiveFormsExecute"));
        connect(activeForms, &QAction::triggered, this, [this] {
            runCommand([this] {
                auto command = m_commands.constFind(QStringLiteral("ActionActiveFormsExecute"));
                if (command != m_commands.constEnd() && *command)
                    (*command)();
                else
                    ShowNotAvailable(QStringLiteral("Active Forms"));
            });
        });
        m_formsPopup->addSeparator();
        // The pop-up is filled once here, so form items added to the Forms menu later do not
        // appear in it.
        for (QAction* item : m_formsMenu->actions())
            if (FormTypeIndexOfName(item->text().remove(QLatin1Char('&'))) >= 0)
                m_formsPopup->addAction(item);
        // Both the Forms menu and its pop-up refresh checks and enabled states just before they
        // open.
        connect(m_formsPopup, &QMenu::aboutToShow, this, [this] { muMainFormsClick(); });
    }
    if (m_helpMenu) {
        connect(m_helpMenu, &QMenu::aboutToShow, this, [this] { muMainHelpClick(); });
        // Alt+F1 belongs to every form window, whatever the menu last showed: a hidden item's
        // key would be dead, so the item is hidden only while the menu is open.
        connect(m_helpMenu, &QMenu::aboutToHide, this, [this] {
            // Made visible and enabled again when the menu closes. muMainHelpClick may have hidden
            // and disabled it while the menu was open.
            if (QAction* instructions = menuAction(QStringLiteral("pnInformationClick"))) {
                instructions->setVisible(true);
                instructions->setEnabled(true);
            }
        });
    }
    if (m_windowMenu) {
        // Separator after the fixed Window items. muMainWindowClick adds the list of open windows
        // below it.
        m_windowMenu->addSeparator();
        connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { muMainWindowClick(); });
    }
    // Built-in commands are registered after the actions exist. Because actions look up commands
    // when triggered, the order of registration does not matter.
    setCommand(QStringLiteral("muMainWindowCascadeClick"), [this] { muMainWindowCascadeClick(); });
    setCommand(QStringLiteral("muMainWindowStackClick"), [this] { muMainWindowStackClick(); });
    setCommand(QStringLiteral("muMainModuleExitClick"), [this] { close(); });
    setCommand(QStringLiteral("pnInformationClick"), [this] { pnInformationClick(); });
    // A handler's position in this array is the page number passed to OpenPreferences: 0 for
    // Desktop through 4 for USPS. The loop count below must match the array's five entries.
    const char* const preferencePages[] = {
        "muMainPreferencesDesktopClick", "muMainPreferencesFocusColorsClick",
        "muMainPreferencesPrintersClick", "muMainPreferencesLaserOffsetsClick",
        "muMainPreferencesUSPSClick"};
    for (int page = 0; page < 5; ++page)
        setCommand(QLatin1String(preferencePages[page]), [this, page] { OpenPreferences(page); });
    // An about box that is already visible is raised instead of opening a second one. A new box is
    // shown modeless and without a parent.
    setCommand(QStringLiteral("muMainHelpAboutQYClick"), [this] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("qyAboutBox") && widget->isVisible()) {
                widget->raise();
                widget->activateWindow();
                return;
            }
        auto* about = new TqyAbout(TqyAbout::Mode::AboutBox);
        about->show();
        about->raise();
        about->activateWindow();
    });
    setCommand(QStringLiteral("muMainModuleIRSEFileServiceClick"),
               [] { SendServiceMail(MailService::IrsEfile); });
    // One handler serves two menu items: a caption containing "W2C" selects the W2C e-file
    // service, and any other caption selects the W2 service.
    setCommand(QStringLiteral("muMainModuleSSAW2EFileServiceClick"), [this] {
        SendServiceMail(m_commandCaption.contains(QLatin1String("W2C")) ? MailService::SsaW2cEfile
                                                                        : MailService::SsaW2Efile);
    });
    setCommand(QStringLiteral("muMainModuleIRSTINTestingServiceClick"),
               [] { SendServiceMail(MailService::TinMatching); });
    setCommand(QStringLiteral("muMainModulePrintandMailServiceClick"),
               [] { SendServiceMail(MailService::PrintAndMail); });
    setCommand(QStringLiteral("muMainHelpEMailTechnicalSupportClick"),
               [] { SendServiceMail(MailService::Support); });
    // Passes the current-year database only when the data module exists and is connected, and null
    // otherwise, together with the current database file name.
    setCommand(QStringLiteral("muMainHelpAboutDBClick"), [this] {
        TQYDM* data = TQYDM::instance();
        Database* database = data && data->isConnected() ? &data->CurrentYear() : nullptr;
        TAboutQuillaryDB window(database, ctx().CurrentDatabaseFile, this);
        runDialog(window);
    });
    setCommand(QStringLiteral("muMainModuleLoggedUsersClick"), [this] {
        TQYDM* data = TQYDM::instance();
        if (!data || !data->isConnected() || !data->ActiveUsers.isActive())
            ShowError(QStringLiteral("You are not connected to the database"));
        TfmLoggedUsers window(data->CurrentYear(), data->ActiveUsers, ctx().SessionGuid, this);
        runDialog(window);
    });
    setCommand(QStringLiteral("muMainPreferencesCheckForUpdatesClick"),
               [this] { muMainPreferencesCheckForUpdatesClick(); });
    // Checkable so the Preferences menu can show the stored choice. The check mark is set from the
    // preferences each time that menu opens, not by the click.
    if (QAction* check = menuAction(QStringLiteral("muMainPreferencesCheckForUpdatesClick")))
        check->setCheckable(true);
    if (m_preferencesMenu)
        connect(m_preferencesMenu, &QMenu::aboutToShow, this, [this] {
            if (QAction* check =
                    menuAction(QStringLiteral("muMainPreferencesCheckForUpdatesClick")))
                check->setChecked(ctx().prefs.CheckForUpdates);
        });
    // Reads the tip settings before showing the tips, the same way tipsShowAtStart does at
    // start-up.
    setCommand(QStringLiteral("muMainHelpTipoftheDayClick"), [this] {
        m_tips->readSettings();
        m_tips->execute(this);
    });
    // These installers receive the window after its menu actions and built-in commands exist.
    InstallOutsidePrograms(*this);
    InstallHelpMenu(*this);
    InstallShortcutCommands(*this);
}

// Inserting under a name that is already present replaces the earlier command, so the last
// registration wins.
void TqyMain::setCommand(const QString& handlerName, std::function<void()> command)
{
    m_commands.insert(handlerName, std::move(command));
}

// Returns null for a name that has no menu item, so callers check the result before using it.
QAction* TqyMain::menuAction(const QString& handlerName) const
{
    return m_actions.value(handlerName);
}

// Builds a fixed vertical tool bar on the right with text-only buttons, in this order: Clients,
// Forms, the record buttons in kRecordButtons order, then Exit. The record buttons start disabled.
// A click calls m_recordHandlers[i] only when a handler is set, so with nothing bound a click does
// nothing.
void TqyMain::buildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Tools"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::RightToolBarArea, m_toolBar);
    const auto addButton = [this](const QString& name, const QString& caption,
                                  const QString& hint) {
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(name);
        button->setText(caption);
        button->setAutoRaise(true);
        button->setMinimumSize(25, 25);
        SetHint(button, hint);
        m_toolBar->addWidget(button);
        return button;
    };
    m_sbClientManagement =
        addButton(QStringLiteral("sbClientManagement"), QStringLiteral("Clients"),
                  QStringLiteral("Client (filer) management"));
    // Clients triggers the menu item instead of holding its own handler, so both share one
    // command. The action's own slot already goes through runCommand. If the item is missing, the
    // button does nothing.
    connect(m_sbClientManagement, &QToolButton::clicked, this, [this] {
        if (QAction* action = menuAction(QStringLiteral("muMainModuleClientManagementClick")))
            action->trigger();
    });
    m_sbForms = addButton(QStringLiteral("sbForms"), QStringLiteral("Forms"), QString());
    connect(m_sbForms, &QToolButton::clicked, this,
            [this] { runCommand([this] { sbFormsClick(); }); });
    for (int i = 0; i < RecordButtonCount; ++i) {
        m_recordButtons[i] = addButton(QString::fromLatin1(kRecordButtons[i].name),
                                       QString::fromLatin1(kRecordButtons[i].caption),
                                       QString::fromLatin1(kRecordButtons[i].hint));
        m_recordButtons[i]->setEnabled(false);
        connect(m_recordButtons[i], &QToolButton::clicked, this, [this, i] {
            if (m_recordHandlers[i])
                runCommand(m_recordHandlers[i]);
        });
    }
    m_sbExit = addButton(QStringLiteral("sbExit"), QStringLiteral("Exit"),
                         QStringLiteral("Exit Quillary"));
    // Watched by eventFilter so its hint can name the window a click would close.
    m_sbExit->installEventFilter(this);
    connect(m_sbExit, &QToolButton::clicked, this,
            [this] { runCommand([this] { sbExitClick(); }); });
}

// Each pane is a sunken label stored in m_panes by name and watched by eventFilter, which sets
// hints and handles clicks by that name. Panes appear left to right in the order added. Only
// Messages stretches. The meter sits just before it and stays hidden until startMeter.
void TqyMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    const auto addPane = [this, bar](const QString& name, const QString& text, bool bold,
                                     int stretch) {
        auto* label = new QLabel(text, bar);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        label->installEventFilter(this);
        bar->addPermanentWidget(label, stretch);
        m_panes.insert(name, label);
        return label;
    };
    addPane(QStringLiteral("pnDateTime"), QString(), false, 0)
        ->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99/99/9999XX")));
    addPane(QStringLiteral("pnClientOnLine"), QString(), true, 0);
    addPane(QStringLiteral("pnCapsLock"), QStringLiteral("CAPS"), false, 0)->setEnabled(false);
    addPane(QStringLiteral("pnNumLock"), QStringLiteral("NUM"), false, 0)->setEnabled(false);
    QLabel* tin = addPane(QStringLiteral("pnTINStatus"), QString(), false, 0);
    tin->setMinimumWidth(24);
    tin->setEnabled(false);
    SetHint(addPane(QStringLiteral("pnFacebook"), QStringLiteral("f"), false, 0),
            QStringLiteral("Follow Quillary on facebook|"));
    // Information and Order Forms start disabled. UpdateShellState enables Information once a tax
    // form is open, and Timer1Timer enables Order Forms on each tick. eventFilter ignores clicks
    // on them while they are disabled.
    QLabel* info = addPane(QStringLiteral("pnInformation"), QStringLiteral("i"), false, 0);
    info->setCursor(Qt::PointingHandCursor);
    info->setEnabled(false);
    QLabel* order = addPane(QStringLiteral("pnOrderForms"), QStringLiteral("Order Forms"), true, 0);
    order->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    order->setCursor(Qt::PointingHandCursor);
    order->setEnabled(false);
    SetHint(order, QStringLiteral("Quillary Forms Division~(requires an Internet connection)|"
                                  "Order tax forms and envelopes online"));
    addPane(QStringLiteral("pnReturnCount"), QString(), true, 0);
    addPane(QStringLiteral("pnCurrentUser"), QString(), false, 0);
    m_meter = new TNeatoMeter(bar);
    m_meter->setObjectName(QStringLiteral("Meter"));
    m_meter->setFixedWidth(100);
    m_meter->hide();
    bar->addPermanentWidget(m_meter);
    QLabel* messages = addPane(QStringLiteral("pnMessages"), QString(), false, 1);
    messages->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messages->setMinimumWidth(120);
    // The Messages pane's default look. ClearMessage restores this same style, and SetMessageColor
    // replaces it.
    messages->setStyleSheet(rgbStyle(palette().color(QPalette::Button), Qt::black));
}

// The tray icon is created hidden; ShowBalloon shows it the first time it has a message to
// display. A single click on it restores and activates the window.
void TqyMain::buildTray()
{
    m_tray = new QSystemTrayIcon(this);
    // buildTray runs before FormCreate sets the program icon. This therefore takes the window's
    // current icon if there is one, otherwise SystemIcon(0).
    m_tray->setIcon(windowIcon().isNull() ? SystemIcon(0) : windowIcon());
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    showNormal();
                    activateWindow();
                }
            });
}

// Returns null for an unknown name. Most callers here dereference the result, so names must match
// those added in buildStatusBar.
QLabel* TqyMain::pane(const QString& name) const
{
    return m_panes.value(name);
}

// Runs the start-up steps in order: session id and user pane, database caption, US locale, cleared
// panes, folders, default database file, settings, database file resolution, icon, then the
// screen-size and first-run notices. If the default database file cannot be created, it reports
// the error, sets m_startFailed and returns before any settings are loaded.
void TqyMain::FormCreate()
{
    AppContext& context = ctx();
    m_meter->hide();
    context.acceptedPasswords.clear();
    m_exportFields.clear();

    // A new upper-case GUID with braces identifies this session. It appears in the user pane's
    // hint and is passed to the logged-users dialog.
    context.SessionGuid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    context.UserName = GetWindowsUserName();
    QLabel* user = pane(QStringLiteral("pnCurrentUser"));
    user->setText(context.UserName);
    // Sized for one more 'W' than the name has characters, so the name fits with a margin in a
    // proportional font.
    user->setMinimumWidth(
        fontMetrics().horizontalAdvance(QString(context.UserName.size() + 1, QLatin1Char('W'))));
    SetHint(user, QStringLiteral("Session ID = ") + context.SessionGuid +
                      QStringLiteral("|Logged User: ") + context.UserName);

    if (QAction* database = menuAction(QStringLiteral("muMainModuleReallocateDatabaseClick"))) {
        // mid(2, 4) takes four characters starting at the third; for example "AB1234" gives
        // "1234".
        const QString caption = QStringLiteral("Quillary's ") + AppContext::yearName().mid(2, 4) +
                                QStringLiteral(" Database");
        database->setText(caption);
        SetHint(database, QStringLiteral("Specify a new folder for ") + caption);
    }

    // Reset here and set again only by resolveDatabaseFiles when no stored database path is
    // usable. That case brings up the welcome notice and the maximised window below.
    m_firstRun = false;
    context.SoftFontsPending = true;
    // Numbers, amounts and dates follow the fixed US formats for the whole run, whatever the
    // station's regional settings are or become.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ClearMessage();
    SetReturnCount(0);
    setClientPane(QString(), QString());

    // The program's name stands in the main window's caption only: as the display name the
    // platform would append it to every dialog's caption and cut the dialog's own text.
    setWindowTitle(LoadStr(100));

    // Folders are derived from the program folder, and each one is created if missing before any
    // file in it is used.
    context.folders = AppFolders::under(ProgramFolder::path());
    for (const QString& folder : context.folders.folderSet())
        EnsureFolder(folder);

    // The default database file exists before the data module looks for it.
    const QString defaultFile = context.folders.DataFolder + QStringLiteral("/QY2010.abs");
    // Opening with createIfMissing creates the file. The exists check after the try also catches
    // an open that raised no error but left no file.
    if (!QFileInfo::exists(defaultFile)) {
        QString failure;
        try {
            Database create;
            DatabaseOptions options;
            options.createIfMissing = true;
            create.open(defaultFile, options);
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        if (!failure.isEmpty() || !QFileInfo::exists(defaultFile)) {
            // The error is reported through runCommand, the same way user commands report theirs.
            runCommand(
                [&] { ShowError(QStringLiteral("Unable to create database ") + defaultFile); });
            m_startFailed = true;
            return;
        }
    }

    // Settings are loaded here because the notices below read TaskBarMessage8X6 from the
    // preferences and save them again.
    LoadSettings();
    resolveDatabaseFiles();

    setWindowIcon(LoadProgramIcon(2, 1));

    const QSize screen = screenSize();
    // Example: a 640x480 screen triggers the notice and 800x600 does not. The flag is then stored
    // in the Desktop group, so the notice appears only once.
    if (screen.width() <= 640 && screen.height() <= 480 && !context.prefs.TaskBarMessage8X6) {
        Sound::play(Sound::Kind::Default);
        ShowInfoAt(
            QStringLiteral("Quillary is best run on a screen resolution of 800 X 600 pixels.\r\n"
                           "Refer to the Display Settings on your system's Control Panel."));
        context.prefs.TaskBarMessage8X6 = true;
        SaveSettings(QStringLiteral("Desktop"));
    }
    if (m_firstRun) {
        Sound::play(Sound::Kind::Default);
        ShowInfoAt(QStringLiteral("Welcome to \r\n\r\n") + LoadStr(100) +
                   QStringLiteral(
                       "\r\n\r\nUser manuals are available in PDF format on the \"Help\" menu."));
        m_firstRun = false;
        // A first run also opens the main window maximised.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    m_tray->setToolTip(windowTitle());
}

// Reads this year's database path from the databases group of DBLOC.INI, keyed by the year name. A
// stored path whose file is gone is reported in two top-most boxes and then dropped. An empty path
// becomes the default file, is written back and marks a first run. The prior-year path is taken
// from the INI only if that file exists; otherwise the context keeps the value it already had.
void TqyMain::resolveDatabaseFiles()
{
    AppContext& context = ctx();
    const QString defaultFile = context.folders.DataFolder + QStringLiteral("/QY2010.abs");
    QSettings dbloc(context.folders.AppFolder + QStringLiteral("/DBLOC.INI"), QSettings::IniFormat);
    dbloc.beginGroup(QStringLiteral("databases"));
    context.CurrentDatabaseFile = dbloc.value(AppContext::yearName()).toString();
    if (!context.CurrentDatabaseFile.isEmpty() && !QFileInfo::exists(context.CurrentDatabaseFile)) {
        MessageBoxTopmost(QStringLiteral("QY2010: ") + context.CurrentDatabaseFile,
                          QStringLiteral("Database Not Found"), 1, 0, 3);
        MessageBoxTopmost(
            defaultFile +
                QStringLiteral("\r\n(see the \"Re-allocate\" selection on the \"Module\" menu)"),
            QStringLiteral("Re-allocating Database"), 1, 0, 2);
        context.CurrentDatabaseFile.clear();
    }
    if (context.CurrentDatabaseFile.isEmpty()) {
        context.CurrentDatabaseFile = defaultFile;
        m_firstRun = true;
        dbloc.setValue(AppContext::yearName(), defaultFile);
    }
    const QString priorInFile = TrimText(dbloc.value(AppContext::priorYearName()).toString());
    if (!priorInFile.isEmpty() && QFileInfo::exists(priorInFile))
        context.PriorYearDatabaseFile = priorInFile;
    // Trimming the context value as well lets the comparison below ignore stray spaces from either
    // source.
    context.PriorYearDatabaseFile = TrimText(context.PriorYearDatabaseFile);
    // Example: the INI names a missing file and the context holds path P. The context keeps P and
    // the INI entry is replaced with P.
    if (!context.PriorYearDatabaseFile.isEmpty() && context.PriorYearDatabaseFile != priorInFile)
        dbloc.setValue(AppContext::priorYearName(), context.PriorYearDatabaseFile);
    dbloc.endGroup();
    // sync() writes the changes to the file at this point rather than leaving it to dbloc's
    // destruction.
    dbloc.sync();
}

// Resets the PDF driver's registry values and forgets the cached passwords and export fields. A
// non-empty download-folder preference is then copied into the Download Directory registry value.
// Registry failures are swallowed, because nothing can be shown during teardown.
void TqyMain::FormDestroy()
{
    ResetPDFDriverSettings();
    ctx().acceptedPasswords.clear();
    m_exportFields.clear();
    const QString download = ctx().prefs.IEDownloadDirectory;
    if (!download.isEmpty()) {
        try {
            Registry(QStringLiteral("Software\\Microsoft"))
                .writeString(QStringLiteral("Internet Explorer"),
                             QStringLiteral("Download Directory"), download);
        } catch (...) {
            // Nothing can be reported while the window goes.
        }
    }
}

// The scope guard runs ApplySettings when the function leaves, even if LoadPreferences throws, so
// the widgets match whatever preferences the context then holds.
void TqyMain::LoadSettings()
{
    const auto apply = qScopeGuard([this] { ApplySettings(); });
    LoadPreferences(ctx());
}

// The last form stored is m_lastFormAtExit while FormCloseQuery has it set, otherwise the Tag of
// the newest tax-form window, otherwise -1. The windowsSettings hook may add to the record before
// SavePreferences writes the named group. ApplySettings then runs even if the save fails.
void TqyMain::SaveSettings(const QString& group)
{
    WindowsSettings windows;
    const QList<QMdiSubWindow*> forms = taxFormWindows();
    windows.lastForm = m_lastFormAtExit  ? *m_lastFormAtExit
                       : forms.isEmpty() ? -1
                                         : forms.last()->widget()->property("Tag").toInt();
    if (windowsSettings)
        windowsSettings(windows);
    const auto apply = qScopeGuard([this] { ApplySettings(); });
    SavePreferences(ctx(), group, windows);
}

// The indicia table is passed only while it is active. After the dialog, whatever its result and
// even if it throws, the settings are reloaded and the data module reloads its indicia.
void TqyMain::OpenPreferences(int page)
{
    TQYDM* data = TQYDM::instance();
    Table* indicia = data && data->Indicia.isActive() ? &data->Indicia : nullptr;
    const auto reload = qScopeGuard([this, data] {
        LoadSettings();
        if (data)
            data->LoadIndicia();
    });
    TqyPreferences dialog(indicia, this);
    dialog.setPage(page);
    runDialog(dialog);
}

// Stores true only for a Yes answer and false for any other, then saves the Desktop group, which
// also runs ApplySettings.
void TqyMain::muMainPreferencesCheckForUpdatesClick()
{
    Sound::play(Sound::Kind::Default);
    ctx().prefs.CheckForUpdates =
        MessageBoxTopmost(QStringLiteral("Should Quillary check for updates at startup?"),
                          QStringLiteral("Check for Updates"), 4, 1, 4) == IDYES;
    SaveSettings(QStringLiteral("Desktop"));
}

// Pushes the preferences into the hint display, the focus colours and the record-button captions.
// It then posts SettingsChangedEvent to the active tax form, which receives it after the current
// event finishes.
void TqyMain::ApplySettings()
{
    const Preferences& p = ctx().prefs;
    if (m_hints)
        m_hints->apply(p);
    if (m_focusColor) {
        // Stored colours are packed with red in the low byte, then green, then blue. Example:
        // 0x0000FF gives pure red and 0xFF0000 gives pure blue.
        const auto colour = [](qint64 bgr) {
            return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
        };
        m_focusColor->setBackgroundColor(colour(p.FocusBGColor));
        m_focusColor->setForegroundColor(colour(p.FocusFGColor));
        m_focusColor->setActive(p.FocusActive);
    }
    // The caption shows the mode: "Delete!" when deletes are not confirmed, and "New+" when
    // auto-insert is on.
    m_recordButtons[sbDeleteRecipient]->setText(p.ConfirmDeletes ? QStringLiteral("Delete")
                                                                 : QStringLiteral("Delete!"));
    m_recordButtons[sbNewRecipient]->setText(p.AutoInsert ? QStringLiteral("New+")
                                                          : QStringLiteral("New"));
    if (QWidget* active = activeTaxForm())
        QCoreApplication::postEvent(active, new QEvent(SettingsChangedEvent));
}

void TqyMain::SetMessage(const QString& text)
{
    pane(QStringLiteral("pnMessages"))->setText(text);
    // Processing events repaints the pane during long work while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqyMain::ClearMessage()
{
    QLabel* messages = pane(QStringLiteral("pnMessages"));
    messages->clear();
    // Resetting the "fill" property as well means the next SetMessageColor call applies its colour
    // even if it matches the last one used.
    messages->setStyleSheet(rgbStyle(palette().color(QPalette::Button), Qt::black));
    messages->setProperty("fill", QVariant());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The current fill is kept in a dynamic property, so a repeated call with the same colour skips
// rebuilding the style sheet. Text on a coloured fill is always white.
void TqyMain::SetMessageColor(const QColor& colour)
{
    QLabel* messages = pane(QStringLiteral("pnMessages"));
    if (messages->property("fill").value<QColor>() == colour)
        return;
    messages->setProperty("fill", colour);
    messages->setStyleSheet(rgbStyle(colour, Qt::white));
}

// An empty title or text means hide. It clears the stored icon, replaces any tray message with an
// empty 1 ms one, and clears the Messages pane when there is no tray. Otherwise the title is cut
// to 63 and the text to 255 characters. They are shown as a tray message for 15 s, or 60 s while
// the forms-division window is visible. Without tray message support, the full uncut text goes to
// the Messages pane instead.
void TqyMain::ShowBalloon(const QString& title, const QString& text)
{
    bool formsDivisionOpen = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        formsDivisionOpen =
            formsDivisionOpen ||
            (widget->objectName() == QLatin1String("fmFormsDivision") && widget->isVisible());
    const int seconds = formsDivisionOpen ? 60 : 15;
    // On screens 800 pixels wide or less, hiding also clears the pane where ShowProgressBalloon
    // has put its title.
    if (screenSize().width() <= 800 && (title.isEmpty() || text.isEmpty()))
        ClearMessage();
    m_lastBalloonTitle = title.left(63);
    m_lastBalloonText = text.left(255);
    m_lastBalloonSeconds = seconds;
    if (title.isEmpty() || text.isEmpty()) {
        m_lastBalloonIcon = BalloonIcon::None;
        // Showing an empty message with a 1 ms timeout replaces the current balloon, which is how
        // it is dismissed.
        if (m_tray && m_tray->isVisible())
            m_tray->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 1);
        if (!trayAvailable())
            ClearMessage();
        return;
    }
    m_lastBalloonIcon = BalloonIconFor(title, text);
    if (trayAvailable() && QSystemTrayIcon::supportsMessages()) {
        if (!m_tray->isVisible())
            m_tray->show();
        const QSystemTrayIcon::MessageIcon icon =
            m_lastBalloonIcon == BalloonIcon::Error     ? QSystemTrayIcon::Critical
            : m_lastBalloonIcon == BalloonIcon::Warning ? QSystemTrayIcon::Warning
                                                        : QSystemTrayIcon::Information;
        m_tray->showMessage(m_lastBalloonTitle, m_lastBalloonText, icon, seconds * 1000);
    } else {
        SetMessage(text);
    }
}

// Shows nothing until count reaches threshold; for example, with threshold 100 the first 99 calls
// stay quiet. On screens 800 pixels wide or less, the title goes to the Messages pane instead of a
// balloon. Events are processed in every case so the screen keeps up.
void TqyMain::ShowProgressBalloon(const QString& title, const QString& text, int threshold,
                                  int count)
{
    if (count >= threshold) {
        if (screenSize().width() <= 800) {
            ShowBalloon(QString(), QString());
            SetMessage(title);
        } else {
            ShowBalloon(title, text);
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Called as menus open and at close, so a balloon or about box does not stay over them. It closes
// every visible about box, not just the first.
void TqyMain::HideBalloonAndAbout()
{
    ShowBalloon(QString(), QString());
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qyAboutBox") && widget->isVisible())
            widget->close();
    }
}

// Zero clears the pane in button colours. Any other count is shown in tool-tip colours, for
// example "1 Return" or "3 Returns".
void TqyMain::SetReturnCount(int count)
{
    QLabel* label = pane(QStringLiteral("pnReturnCount"));
    if (count == 0) {
        label->clear();
        label->setStyleSheet(
            rgbStyle(palette().color(QPalette::Button), palette().color(QPalette::ButtonText)));
    } else {
        label->setText(QString::number(count) + QLatin1Char(' ') +
                       (count == 1 ? QStringLiteral("Return") : QStringLiteral("Returns")));
        label->setStyleSheet(rgbStyle(palette().color(QPalette::ToolTipBase),
                                      palette().color(QPalette::ToolTipText)));
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Stores the glyph as a property and shows a short text for it: 76 gives "OK", 77 "!", 78 "?", any
// other non-negative value "-", and a negative value nothing. This method only ever enables the
// pane; UpdateShellState disables it when no tax form is open.
void TqyMain::ShowTINStatus(bool applies, const QString& code, int controlNumber)
{
    const TinStatus status = TinStatusFor(applies, code, controlNumber);
    QLabel* label = pane(QStringLiteral("pnTINStatus"));
    label->setProperty("glyph", status.glyph);
    SetHint(label, status.hint);
    label->setText(status.glyph < 0     ? QString()
                   : status.glyph == 76 ? QStringLiteral("OK")
                   : status.glyph == 77 ? QStringLiteral("!")
                   : status.glyph == 78 ? QStringLiteral("?")
                                        : QStringLiteral("-"));
    if (status.changesEnabled)
        label->setEnabled(true);
}

// Called from FormDestroy. Both values are written while one Registry::Batch object is alive.
void TqyMain::ResetPDFDriverSettings()
{
    try {
        Registry software(QStringLiteral("Software"));
        Registry::Batch batch;
        software.writeString(QStringLiteral("ZORVPDF"), QStringLiteral("BypassSaveAs"),
                             QStringLiteral("0"));
        software.writeString(QStringLiteral("ZORVPDF"), QStringLiteral("OutputFile"), QString());
    } catch (...) {
        // The driver asks for a file name anyway when its values cannot be written.
    }
}

void TqyMain::CopyTextToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Takes the barcode, service type and mailer ids from the context's IndiciaIMBIds and adds the
// given address parts.
QString TqyMain::ComposeIMBarcode(const QString& zip, const QString& zipExt,
                                  const QString& deliveryPoint, bool foreign) const
{
    const TIndiciaIMBIds& ids = ctx().IndiciaIMBIds;
    return ::ComposeIMBarcode(ids.BarcodeId, ids.ServiceTypeId, ids.MailerId, zip, zipExt,
                              deliveryPoint, foreign);
}

QString TqyMain::GetPlatformName() const
{
    return ::GetPlatformName();
}

int TqyMain::GetWindowsMajorVersion() const
{
    return 6;
}

void TqyMain::startTimer()
{
    m_timer->start();
}

void TqyMain::stopTimer()
{
    m_timer->stop();
}

// Resets progress to 0 of total and shows the meter. moveMeter sets absolute progress and may
// change the total midway. stepMeter adds one without showing the meter. hideMeter hides it.
void TqyMain::startMeter(int total)
{
    m_meter->setTotal(total);
    m_meter->setCompleted(0);
    m_meter->show();
}

void TqyMain::moveMeter(int completed, int total)
{
    if (m_meter->total() != total)
        m_meter->setTotal(total);
    m_meter->setCompleted(completed);
    m_meter->show();
}

void TqyMain::stepMeter()
{
    m_meter->setCompleted(m_meter->completed() + 1);
}

void TqyMain::hideMeter()
{
    m_meter->hide();
}

void TqyMain::popupFormsMenu(const QPoint& globalPos)
{
    if (m_formsPopup)
        m_formsPopup->popup(globalPos);
}

bool TqyMain::timerActive() const
{
    return m_timer->isActive();
}

// A sub-window counts as a tax form only when its widget has a valid Tag property, which the menus
// read as the form type. The list is in creation order, so last() is the newest form.
QList<QMdiSubWindow*> TqyMain::taxFormWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (window->widget() && window->widget()->property("Tag").isValid())
            windows << window;
    return windows;
}

// When no sub-window is active, it falls back to the newest tax form. An active sub-window that is
// not a tax form gives null instead of that fallback.
QWidget* TqyMain::activeTaxForm() const
{
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (!active) {
        const QList<QMdiSubWindow*> windows = taxFormWindows();
        active = windows.isEmpty() ? nullptr : windows.last();
    }
    return active && active->widget() && active->widget()->property("Tag").isValid()
               ? active->widget()
               : nullptr;
}

// Wraps the widget in a sub-window unless it already has one, sizes it and centres it in the
// viewport; a side larger than the viewport is placed at 0. Example: 400x300 in a 1000x700
// viewport goes to (300, 200). The client-management hook hides that window before the new one is
// shown and made active.
void TqyMain::ShowChildCentered(QWidget* window)
{
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub)
        sub = m_mdi->addSubWindow(window);
    sub->adjustSize();
    const QSize area = m_mdi->viewport()->size();
    int left = 0;
    int top = 0;
    if (sub->width() < area.width())
        left = (area.width() - sub->width()) / 2;
    if (sub->height() < area.height())
        top = (area.height() - sub->height()) / 2;
    sub->move(left, top);
    if (hideClientManagement)
        hideClientManagement();
    sub->show();
    m_mdi->setActiveSubWindow(sub);
}

// The button is enabled only when asked and when a handler is present, so passing an empty handler
// disables it.
void TqyMain::bindRecordButton(RecordButton button, std::function<void()> handler, bool enabled)
{
    m_recordHandlers[button] = std::move(handler);
    m_recordButtons[button]->setEnabled(enabled && m_recordHandlers[button]);
}

void TqyMain::unbindRecordButtons()
{
    // Clears every handler and disables every record button. UpdateShellState also disables any
    // button without a handler on each tick.
    for (int i = 0; i < RecordButtonCount; ++i) {
        m_recordHandlers[i] = nullptr;
        m_recordButtons[i]->setEnabled(false);
    }
}

void TqyMain::setClientPane(const QString& text, const QString& hint)
{
    QLabel* client = pane(QStringLiteral("pnClientOnLine"));
    client->setText(text);
    SetHint(client, hint);
    // The minimum width is the text plus two 'X' widths, so the pane neither clips the text nor
    // stays wide after a shorter text.
    client->setMinimumWidth(client->fontMetrics().horizontalAdvance(text + QStringLiteral("XX")));
}

// Called on each timer tick. It shows the client id with its hint, or "NO CLIENT" when the id is
// empty.
void TqyMain::ShowActiveClient()
{
    const QString id = ctx().CurrentClientId;
    if (!id.isEmpty())
        setClientPane(id, QStringLiteral("Active Client = ") + id +
                              QStringLiteral("|Client on line: ") + id);
    else
        setClientPane(QStringLiteral("NO CLIENT"),
                      QStringLiteral("NO CLIENT ACTIVE|No client on line"));
}

// Runs on each timer tick. The Forms menu and button follow whether a client is active, and
// releasing the client is offered only when a client is active and no tax form is open. While
// forms are open, the menu titles move their access keys to r, u and e, so Alt+F, Alt+M and Alt+P
// no longer open these menus.
void TqyMain::UpdateShellState()
{
    const QString id = ctx().CurrentClientId;
    const bool clientActive = !id.isEmpty();
    const bool anyForm = !taxFormWindows().isEmpty();
    if (m_formsMenu)
        m_formsMenu->setEnabled(clientActive);
    m_sbForms->setEnabled(clientActive);
    SetHint(m_sbForms, clientActive ? QStringLiteral("Open a form for client \"") + id +
                                          QStringLiteral("\"|Open a form")
                                    : QString());
    const bool release = clientActive && !anyForm;
    if (setReleaseButton)
        setReleaseButton(release,
                         release ? QStringLiteral("Release client \"") + id + QStringLiteral("\"|")
                                 : QString());
    QLabel* tin = pane(QStringLiteral("pnTINStatus"));
    QLabel* info = pane(QStringLiteral("pnInformation"));
    if (!anyForm) {
        tin->setEnabled(false);
        tin->clear();
        SetHint(tin, QString());
        info->setEnabled(false);
        SetHint(info, QString());
        // Accepted passwords are kept only while at least one tax form is open, and are cleared
        // here otherwise.
        ctx().acceptedPasswords.clear();
        if (m_formsMenu)
            m_formsMenu->setTitle(QStringLiteral("&Forms"));
        if (m_moduleMenu)
            m_moduleMenu->setTitle(QStringLiteral("&Module"));
        if (m_preferencesMenu)
            m_preferencesMenu->setTitle(QStringLiteral("&Preferences"));
        // The client-management hook is refreshed on each tick while no tax form is open.
        if (refreshClientManagement)
            refreshClientManagement();
    } else {
        if (m_formsMenu)
            m_formsMenu->setTitle(QStringLiteral("Fo&rms"));
        if (m_moduleMenu)
            m_moduleMenu->setTitle(QStringLiteral("Mod&ule"));
        if (m_preferencesMenu)
            m_preferencesMenu->setTitle(QStringLiteral("Pr&eferences"));
        info->setEnabled(true);
    }
    // A button whose handler was cleared ends up disabled, whatever enabled it in the meantime.
    for (int i = 0; i < RecordButtonCount; ++i)
        if (!m_recordHandlers[i])
            m_recordButtons[i]->setEnabled(false);
}

// On each tick it updates the date pane, the client pane and the shell state. The update check
// runs on the fifth tick counted while CheckForUpdates is on, and only once, because
// runUpdateCheck sets m_updateCheckDone. The forms-division window and the tip of the day each run
// at most once, on the first tick without a splash.
void TqyMain::Timer1Timer()
{
    pane(QStringLiteral("pnDateTime"))
        ->setText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    ShowActiveClient();
    UpdateShellState();
    if (ctx().prefs.CheckForUpdates && !m_updateCheckDone) {
        ++m_updateTicks;
        if (m_updateTicks >= 5)
            runUpdateCheck();
    }
    const bool splash = splashShowing();
    if (!splash && !m_formsDivisionShown) {
        m_formsDivisionShown = true;
        if (ctx().prefs.FormsDivision2010 && showFormsDivision) {
            // The timer is stopped while the modal window runs its own event loop, so ticks cannot
            // re-enter this method. The guard restarts it even if the window throws.
            m_timer->stop();
            const auto restart = qScopeGuard([this] { m_timer->start(); });
            Sound::play(Sound::Kind::Default);
            showFormsDivision();
            SaveSettings(QStringLiteral("Desktop"));
        }
    }
    // Order Forms is enabled from the first tick on; until then eventFilter ignores clicks on it.
    pane(QStringLiteral("pnOrderForms"))->setEnabled(true);
    if (!splash && !m_tipShown) {
        m_tipShown = true;
        if (tipsShowAtStart() && showTipOfTheDay)
            showTipOfTheDay();
    }
}

// Stops the timer during the blocking HTTP request. The guard then marks the check done, restarts
// the timer only if it had been running, and clears the message, even if the request throws. The
// reply is compared with the product version followed by the service pack only after that, and
// only a reply classified as Newer brings up a balloon.
void TqyMain::runUpdateCheck()
{
    const bool wasActive = m_timer->isActive();
    m_timer->stop();
    const QString ownVersion =
        QString::fromLatin1(ProductVersion) + QString::fromLatin1(ServicePack);
    QString response;
    {
        const auto finish = qScopeGuard([this, wasActive] {
            m_updateCheckDone = true;
            if (wasActive)
                m_timer->start();
            ClearMessage();
        });
        ScopedCursor busy(Qt::BusyCursor);
        SetMessage(QStringLiteral("Checking for updates..."));
        const QUrl url = UpdateCheckUrl(ctx().prefs.MakerWebSite, AppContext::yearName());
        // An empty result leaves response empty, and that empty reply still goes to
        // ClassifyUpdateReply.
        if (const auto body = httpGet(url))
            response = QString::fromLatin1(*body).trimmed();
    }
    if (ownVersion.isEmpty() || ClassifyUpdateReply(response, ownVersion) != UpdateReply::Newer)
        return;
    // The offer of a download follows the about box's check, which compares the versions.
    Sound::play(Sound::Kind::Information);
    ShowBalloon(QStringLiteral("A new version (") + response + QStringLiteral(") is available!"),
                QStringLiteral("(see \"About Quillary\" on the 'Help' menu)"));
}

void TqyMain::sbFormsClick()
{
    // Opens the pop-up 5 pixels left of the button's top-left corner.
    if ((m_sbForms->isEnabled() || !ctx().CurrentClientId.isEmpty()) && m_formsPopup)
        m_formsPopup->popup(m_sbForms->mapToGlobal(QPoint(-5, 0)));
}

// Checks each form item whose type has an open window. Example: with five forms open, only the
// items for those five types stay enabled, because of kMaxMenuWindows.
void TqyMain::muMainFormsClick()
{
    HideBalloonAndAbout();
    const QList<QMdiSubWindow*> open = taxFormWindows();
    QSet<int> openTypes;
    for (QMdiSubWindow* window : open)
        openTypes.insert(window->widget()->property("Tag").toInt());
    for (QAction* action : m_formsMenu->actions()) {
        const int formType = FormTypeIndexOfName(action->text().remove(QLatin1Char('&')));
        if (formType < 0)
            continue;
        const bool isOpen = openTypes.contains(formType);
        action->setChecked(isOpen);
        action->setEnabled(isOpen || open.size() < kMaxMenuWindows);
    }
}

// Builds the path from the application folder, the INSTRUCTIONS subfolder and the active form
// type's name with ".PDF", then opens the file with the desktop's handler for it.
void TqyMain::pnInformationClick()
{
    // Only while a tax-form window is open: the key reaches here from every window.
    QWidget* form = activeTaxForm();
    if (!form)
        return;
    const QString file = ctx().folders.AppFolder + QStringLiteral("/INSTRUCTIONS/2010/") +
                         FormTypeName(form->property("Tag").toInt()) + QStringLiteral(".PDF");
    if (!QFileInfo::exists(file))
        ShowError(QStringLiteral("File not found: \r\n") + file);
    if (!OpenWithDesktop(QUrl::fromLocalFile(file)))
        ShowError(
            QStringLiteral("Requires Acrobat Reader!\r\n\r\nSee \"Get Acrobat Reader\" on the "
                           "\"User Manuals\" selection of the Help menu."));
}

// Refreshes item captions, hints and visibility just before the Help menu opens. Its aboutToHide
// handler undoes the hiding of the instructions item.
void TqyMain::muMainHelpClick()
{
    // IRS Instructions follows the information pane: only while a tax-form window is open.
    if (QAction* instructions = menuAction(QStringLiteral("pnInformationClick"))) {
        const bool enabled = pane(QStringLiteral("pnInformation"))->isEnabled();
        instructions->setEnabled(enabled);
        instructions->setVisible(enabled);
        QString caption = QStringLiteral("IRS Instructions");
        if (QWidget* form = activeTaxForm())
            caption += QStringLiteral(" for Form ") + form->property("FormName").toString();
        instructions->setText(caption);
    }
    if (QAction* home = menuAction(QStringLiteral("muMainHelpZORVHomePageClick")))
        SetHint(home, ctx().prefs.MakerWebSite);
    if (QAction* mail = menuAction(QStringLiteral("muMainHelpEMailTechnicalSupportClick")))
        SetHint(mail, ctx().prefs.SupportEMail);
    if (QAction* database = menuAction(QStringLiteral("muMainHelpAboutDBClick")))
        database->setText(QStringLiteral("About Quillary's Database (") +
                          AppContext::yearName().mid(2, 4) + QLatin1Char(')'));
    if (QAction* prior = menuAction(QStringLiteral("muMainHelpLocatePriorYearClick")))
        prior->setText(QStringLiteral("Locate Prior Year Database (") +
                       AppContext::priorYearName().mid(2, 4) + QLatin1Char(')'));
}

// Rebuilds the open-window list each time the menu opens. Items marked with openWindow are deleted
// and added again in creation order, and the item for the active window is checked. Each item
// holds a QPointer, so a window closed after the menu was built is ignored when its item is
// chosen.
void TqyMain::muMainWindowClick()
{
    HideBalloonAndAbout();
    const QList<QMdiSubWindow*> windows = taxFormWindows();
    if (QAction* cascade = menuAction(QStringLiteral("muMainWindowCascadeClick")))
        cascade->setEnabled(!windows.isEmpty());
    if (QAction* stack = menuAction(QStringLiteral("muMainWindowStackClick")))
        stack->setEnabled(!windows.isEmpty());
    // actions() returns a copy of the list, so deleting items does not disturb the loop.
    for (QAction* item : m_windowMenu->actions())
        if (item->property("openWindow").toBool())
            delete item;
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        // The first nine take their number as access key, as window lists have them.
        const QString prefix =
            number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
        QString title = window->widget()->windowTitle();
        QAction* item =
            m_windowMenu->addAction(prefix + title.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setProperty("openWindow", true);
        item->setCheckable(true);
        item->setChecked(window == active);
        const QPointer<QMdiSubWindow> chosen(window);
        connect(item, &QAction::triggered, this, [this, chosen] {
            if (!chosen)
                return;
            if (chosen->isMinimized())
                chosen->showNormal();
            m_mdi->setActiveSubWindow(chosen);
        });
    }
}

// The other forms step 15 pixels right and one title-bar height down each, in creation order, and
// the active window goes last, on top. Example with forms A, B, C, where B is active and the title
// bar is 20 high: A lands at (0,0), C at (15,20) and B at (30,40).
void TqyMain::muMainWindowCascadeClick()
{
    const QList<QMdiSubWindow*> windows = taxFormWindows();
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    int n = 0;
    for (QMdiSubWindow* window : windows) {
        if (window == active)
            continue;
        window->move(n * 15, n * step);
        window->raise();
        ++n;
    }
    if (active) {
        active->move(n * 15, n * step);
        active->raise();
    }
}

// Moves every tax-form window to the top-left corner, so they lie on top of one another.
void TqyMain::muMainWindowStackClick()
{
    for (QMdiSubWindow* window : taxFormWindows())
        window->move(0, 0);
}

void TqyMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// With a tax form open, Exit closes the active sub-window; otherwise it closes the main window,
// which goes through closeEvent.
void TqyMain::sbExitClick()
{
    if (QMdiSubWindow* active = m_mdi->activeSubWindow(); active && !taxFormWindows().isEmpty())
        active->close();
    else
        close();
}

// Runs these steps in order: confirm, record the last form, then close each tax form; any refusal
// cancels the exit and shows the window again. It then saves the Windows and Import groups. If
// connected, it notifies client management, stops the timer, and offers a backup when none was
// done this run, reminders are on, this is the only logged user and at most one form was open.
bool TqyMain::FormCloseQuery()
{
    HideBalloonAndAbout();
    if (!ConfirmExit(productName())) {
        show();
        return false;
    }
    // The last form and the count of open forms are what the user left open, read before the
    // windows close below.
    const QList<QMdiSubWindow*> openForms = taxFormWindows();
    const int formsOpen = int(openForms.size());
    // m_lastFormAtExit lives only for this call. SaveSettings reads it, and the guard resets it on
    // every return path so later saves use the open windows again.
    const auto forgetLastForm = qScopeGuard([this] { m_lastFormAtExit.reset(); });
    m_lastFormAtExit =
        openForms.isEmpty() ? -1 : openForms.last()->widget()->property("Tag").toInt();
    // Each tax-form window has its say first: unsaved changes, or a long command still running.
    for (QMdiSubWindow* window : openForms) {
        // QMdiSubWindow::close returns false when the form ignores its close event.
        if (!window->close()) {
            show();
            return false;
        }
    }
    SaveSettings(QStringLiteral("Windows"));
    SaveSettings(QStringLiteral("Import"));
    DataModuleServices* data = ctx().dataModule;
    if (!data || !data->isConnected())
        return true;
    if (clientManagementClosing)
        clientManagementClosing();
    m_timer->stop();
    // From here the program closes: a failure in the backup reminder does not keep it up without
    // its timer or, once the databases are closed, without data.
    try {
        if (!ctx().BackupDoneThisRun && ctx().prefs.BackupReminder &&
            data->countLoggedUsers() == 1 && formsOpen <= 1) {
            const QString question =
                QStringLiteral("BACKUP REMINDER!\r\n\r\nDo you want to backup your ") +
                AppContext::taxYear() + QStringLiteral(" database?");
            if (MessageBoxTopmost(question, promptKindCaption(PromptKind::Confirmation), 4, 0, 4) ==
                IDYES) {
                ScopedCursor hourglass;
                const QString backupFolder = ctx().prefs.BackupDirectory;
                data->endSession();
                data->closeYearDatabases();
                if (openBackupWindow)
                    openBackupWindow();
                else
                    ShowNotAvailable(QStringLiteral("Backup/Restore"));
                // Saved again only when the backup window changed the backup folder.
                if (ctx().prefs.BackupDirectory != backupFolder)
                    SaveSettings(QStringLiteral("Import"));
            }
        }
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        // EAbort is dropped silently, and other standard exceptions are shown. Either way the
        // method returns true and the window closes.
        ShowErrorDialog(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

// m_endNow skips the checks. Otherwise FormCloseQuery runs inside runCommand, and canClose starts
// false, so anything but a true result from it leaves the window open.
void TqyMain::closeEvent(QCloseEvent* event)
{
    if (m_endNow) {
        event->accept();
        return;
    }
    bool canClose = false;
    runCommand([&] { canClose = FormCloseQuery(); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// Minimising while a tray is available shows one notice balloon per run. Restoring from minimised
// with no tax form open triggers client management. The base class handles the event in both
// cases.
void TqyMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized() && trayAvailable()) {
            if (!m_trayNoticeShown) {
                m_trayNoticeShown = true;
                ShowBalloon(LoadStr(100),
                            QStringLiteral("To restore Quillary, click the flag icon below."));
            }
        } else if (!isMinimized() &&
                   static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) {
            if (taxFormWindows().isEmpty()) {
                if (QAction* action =
                        menuAction(QStringLiteral("muMainModuleClientManagementClick")))
                    action->trigger();
            }
        }
    }
    QMainWindow::changeEvent(event);
}

// Checks the font DPI once, on the first show that the program itself requested. Example: 120 dpi
// gives a warning and 96 does not.
void TqyMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_largeFontsChecked || event->spontaneous())
        return;
    m_largeFontsChecked = true;
    const int dpi = fontDpi();
    if (dpi <= 96)
        return;
    runCommand([dpi] {
        MessageBoxTopmost(
            QStringLiteral("This application runs best for fonts sized at 96 dots per inch "
                           "(dpi).\r\nFonts are currently sized at ") +
                QString::number(dpi) +
                QStringLiteral(" dpi.\r\n\r\nRefer to your system's Display properties on your "
                               "system's Control Panel.  You can change the Font size by clicking "
                               "the \"Advanced\" button on the \"Settings\" page of your Display "
                               "properties."),
            QStringLiteral("Large Fonts Detected"), 1, 0, 3);
    });
}

bool TqyMain::event(QEvent* event)
{
    // The hint display has put the long part of the hint into the Messages pane; the status
    // bar shows no second copy of it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

// Handles the watched panes and the Exit button by object name. On enter or mouse move it rebuilds
// the hint from current state, so the date, message, active form or active window is up to date;
// other names keep their hint. A mouse release acts as a click; Information and Order Forms
// respond only while enabled. The base result is returned, so the event is not consumed here.
bool TqyMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const QString name = watched->objectName();
        QString hint;
        bool known = true;
        if (name == QLatin1String("pnDateTime")) {
            // The leading '|' leaves the short part empty, so only the long date appears, in the
            // long part of the hint.
            hint = QStringLiteral("|") +
                   QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        } else if (name == QLatin1String("pnMessages")) {
            const QString text = pane(name)->text();
            hint = text.isEmpty()
                       ? QStringLiteral("Message Panel:~Helpful hints and messages display here|")
                       : text + QLatin1Char('|');
        } else if (name == QLatin1String("pnInformation")) {
            if (QWidget* form = activeTaxForm()) {
                const QString formName = FormTypeName(form->property("Tag").toInt());
                hint = formName +
                       QStringLiteral(
                           " Instructions~(Acrobat reader required)|IRS Instructions for Form ") +
                       formName + QStringLiteral(" (Alt + F1)");
            }
        } else if (name == QLatin1String("pnReturnCount")) {
            if (!pane(name)->text().isEmpty()) {
                hint = QStringLiteral("Total ");
                if (QWidget* form = activeTaxForm())
                    hint += FormTypeName(form->property("Tag").toInt()) + QLatin1Char(' ');
                hint += QStringLiteral("returns recorded for client \"") + ctx().CurrentClientId +
                        QStringLiteral("\"|");
            }
        } else if (name == QLatin1String("sbExit")) {
            QMdiSubWindow* active = m_mdi->activeSubWindow();
            // Matches what sbExitClick will do: name the active window when a tax form is open,
            // otherwise exit the program.
            hint = active && !taxFormWindows().isEmpty()
                       ? QStringLiteral("Close ") + active->windowTitle() +
                             QStringLiteral(" (F10)|Close (F10)")
                       : QStringLiteral("Exit Quillary");
        } else {
            known = false;
        }
        if (known)
            SetHint(static_cast<QWidget*>(watched), hint);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QString name = watched->objectName();
        if (name == QLatin1String("pnClientOnLine")) {
            // With an active client, a click opens the forms pop-up; otherwise it triggers client
            // management.
            runCommand([this] {
                if (!ctx().CurrentClientId.isEmpty())
                    sbFormsClick();
                else if (QAction* action =
                             menuAction(QStringLiteral("muMainModuleClientManagementClick")))
                    action->trigger();
            });
        } else if (name == QLatin1String("pnInformation") && pane(name)->isEnabled()) {
            runCommand([this] { pnInformationClick(); });
        } else if (name == QLatin1String("pnOrderForms") && pane(name)->isEnabled()) {
            if (QAction* action = menuAction(QStringLiteral("muMainHelpZORVFormsClick")))
                action->trigger();
        } else if (name == QLatin1String("pnCurrentUser")) {
            if (QAction* action = menuAction(QStringLiteral("muMainModuleLoggedUsersClick")))
                action->trigger();
        } else if (name == QLatin1String("pnFacebook")) {
            if (QAction* action = menuAction(QStringLiteral("muMainHelpFacebookClick")))
                action->trigger();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TqyMain::SetToolbarEnabled(bool enabled)
{
    // A null tool bar is ignored here, and toolbarEnabled reports false for it.
    if (m_toolBar)
        m_toolBar->setEnabled(enabled);
}

bool TqyMain::toolbarEnabled() const
{
    return m_toolBar && m_toolBar->isEnabled();
}

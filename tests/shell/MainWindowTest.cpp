/*
 * Checks TqyMain, the main window, from its first start through its periodic timer work to the
 * exit. makeMain builds the window while answering the first-start greeting, then swaps its
 * environment hooks for lambdas: tray, screen size, font DPI, start-up windows and HTTP GET. This
 * lets tests drive and observe timer ticks, notices and the update check without the real desktop
 * or network. Program-wide state such as the current client, the preferences, the data module and
 * the registry sits in ctx() and is shared by the window and the test. Tax-form windows are plain
 * widgets tagged with a form type and shown through ShowChildCentered. Many tests call Timer1Timer
 * by hand to make the window refresh its panes, menus and buttons.
 */
#include "shell/MainWindow.h"
#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "core/FormTypeTable.h"
#include "core/StringTable.h"
#include "core/Version.h"
#include "platform/Registry.h"
#include "shell/ColorGrid.h"
#include "shell/FormsDivisionDialog.h"
#include "shell/PreferencesDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The same greeting as in the Help menu tests; a fresh program folder shows it during the first
// construction.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

// Implements DataModuleServices with fixed answers: the number of logged users decides the backup
// reminder, and sessionsEnded counts endSession calls so a test can see whether the session was
// ended.
class FakeDataModule : public DataModuleServices
{
public:
    bool connected = true;
    int loggedUsers = 1;
    int sessionsEnded = 0;
    bool isConnected() const override { return connected; }
    int countLoggedUsers() override { return loggedUsers; }
    void endSession() override { ++sessionsEnded; }
    void closeYearDatabases() override {}
};

// A main window on a fresh program folder; the first start greets the user once.
class MainWindowTest : public QyTest
{
protected:
    // expectWelcome is false for each later start within one test, because the folder made by the
    // first start brings no second greeting.
    std::unique_ptr<TqyMain> makeMain(bool expectWelcome = true)
    {
        ScriptedPrompter prompts;
        if (expectWelcome)
            prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        // The hooks below are set after the constructor returns, so they govern later work such as
        // ticks, showing and closing, not the start itself.
        auto main = std::make_unique<TqyMain>();
        main->trayAvailable = [] { return false; };
        main->screenSize = [] { return QSize(1024, 768); };
        main->fontDpi = [] { return 96; };
        // Null here; tests that need the start-up window install their own hook.
        main->showFormsDivision = nullptr;
        main->tipsShowAtStart = [] { return false; };
        // Each request is recorded; returning answer, which may be std::nullopt, lets a test play
        // a server that replies, replies oddly or does not reply.
        main->httpGet = [this](const QUrl& url) -> std::optional<QByteArray> {
            requests << url;
            return answer;
        };
        return main;
    }

    // The Tag property carries the form type and the title carries the form's name; the Forms and
    // Window menu tests below read both back.
    QWidget* openTaxForm(TqyMain& main, int formType)
    {
        auto* form = new QWidget;
        form->setProperty("Tag", formType);
        form->setWindowTitle(FormTypeName(formType));
        form->resize(200, 100);
        main.ShowChildCentered(form);
        return form;
    }

    QList<QUrl> requests;
    std::optional<QByteArray> answer;
};

TEST_F(MainWindowTest, FirstStartMakesFoldersDatabaseAndDbloc)
{
    auto main = makeMain();
    ASSERT_FALSE(main->startFailed());
    const AppFolders& f = ctx().folders;
    // folderSet lists the folders a start must make.
    for (const QString& folder : f.folderSet())
        EXPECT_TRUE(QDir(folder).exists()) << folder;
    // The folder of the sample text-import files, where the imports start.
    EXPECT_TRUE(QDir(f.AppFolder + "/SCHEMA/2010").exists());
    // The text-import directory ends in a slash, unlike the folder paths.
    EXPECT_EQ(f.AppFolder + "/SCHEMA/2010/", ctx().prefs.TextDirectory);
    const QString defaultFile = f.DataFolder + "/QY2010.abs";
    EXPECT_TRUE(QFile::exists(defaultFile));
    EXPECT_EQ(defaultFile, ctx().CurrentDatabaseFile);
    QSettings dbloc(f.AppFolder + "/DBLOC.INI", QSettings::IniFormat);
    // DBLOC.INI maps each database alias to its file; QY2010 is the alias of the current year.
    EXPECT_EQ(defaultFile, dbloc.value("databases/QY2010").toString());
    // 38 characters is the text form of a GUID in braces: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(38, ctx().SessionGuid.size());
    EXPECT_EQ(QStringLiteral("tester"), main->pane("pnCurrentUser")->text());
    EXPECT_EQ(LoadStr(100), main->windowTitle());
    // The first window is destroyed before the second start, so the two never coexist.
    main.reset();

    // The next start finds everything in place and does not greet again.
    auto again = makeMain(false);
    EXPECT_EQ(defaultFile, ctx().CurrentDatabaseFile);
}

TEST_F(MainWindowTest, MissingDatabaseFileIsReallocated)
{
    {
        // The inner block destroys the QSettings object, which writes the entries to disk before
        // TqyMain reads them.
        QSettings dbloc(env.programFolder() + "/DBLOC.INI", QSettings::IniFormat);
        dbloc.setValue("databases/QY2010", "/nowhere/QY2010.abs");
        dbloc.setValue("databases/QY2009", "/nowhere/QY2009.abs");
    }
    // The registry names an existing file for the prior year, while DBLOC.INI names a missing one.
    Registry(QStringLiteral("QUILLARY")).writeString("Database", "QY2009", env.path("prior.abs"));
    QFile prior(env.path("prior.abs"));
    ASSERT_TRUE(prior.open(QIODevice::WriteOnly));
    prior.close();

    ScriptedPrompter prompts;
    // The missing current-year file is reported first, then its re-allocation to the default file,
    // then the greeting of the fresh folder.
    prompts.expect("Database Not Found", "QY2010: /nowhere/QY2010.abs", {IDOK}, IDOK)
        .expectContaining("Re-allocating Database",
                          "(see the \"Re-allocate\" selection on the \"Module\" menu)", IDOK)
        .expect("Information", kWelcome, {IDOK}, IDOK);
    // Built directly rather than through makeMain, so the prompts raised during construction are
    // exactly those scripted above.
    TqyMain main;
    EXPECT_EQ(ctx().folders.DataFolder + "/QY2010.abs", ctx().CurrentDatabaseFile);
    // The first prompt must stay on top and carry the exclamation icon.
    EXPECT_TRUE(prompts.shown.at(0).topmost);
    EXPECT_EQ(PromptIcon::Exclamation, prompts.shown.at(0).icon);
    // The prior-year entry names a missing file: the registry's file is used and written back.
    EXPECT_EQ(env.path("prior.abs"), ctx().PriorYearDatabaseFile);
    QSettings dbloc(env.programFolder() + "/DBLOC.INI", QSettings::IniFormat);
    EXPECT_EQ(env.path("prior.abs"), dbloc.value("databases/QY2009").toString());
}

TEST_F(MainWindowTest, TimerShowsClientAndEnablesForms)
{
    auto main = makeMain();
    // One tick with no client on line.
    main->Timer1Timer();
    EXPECT_EQ(QStringLiteral("NO CLIENT"), main->pane("pnClientOnLine")->text());
    EXPECT_EQ(QStringLiteral("NO CLIENT ACTIVE|No client on line"),
              main->pane("pnClientOnLine")->property("hint").toString());
    EXPECT_FALSE(main->formsMenu()->isEnabled());
    EXPECT_FALSE(main->formsButton()->isEnabled());
    EXPECT_TRUE(main->formsButton()->property("hint").toString().isEmpty());

    // The sentinel text shows whether the timer called the hook: after a tick with a client it
    // holds that client's release hint.
    QString releaseHint = "unset";
    bool releaseEnabled = true;
    main->setReleaseButton = [&](bool enabled, const QString& hint) {
        releaseEnabled = enabled;
        releaseHint = hint;
    };
    ctx().CurrentClientId = "ACME";
    main->Timer1Timer();
    EXPECT_EQ(QStringLiteral("ACME"), main->pane("pnClientOnLine")->text());
    EXPECT_TRUE(main->formsMenu()->isEnabled());
    // Hints take the short|long form; the release hint below has an empty long part.
    EXPECT_EQ(QStringLiteral("Open a form for client \"ACME\"|Open a form"),
              main->formsButton()->property("hint").toString());
    EXPECT_TRUE(releaseEnabled);
    EXPECT_EQ(QStringLiteral("Release client \"ACME\"|"), releaseHint);

    // An open form plus an accepted password for it: the release button turns off, and the cache
    // survives while the window stays open.
    openTaxForm(*main, ftMISC);
    ctx().acceptedPasswords.accept("ACME", ftMISC);
    main->Timer1Timer();
    EXPECT_FALSE(releaseEnabled) << "no release while a tax-form window is open";
    EXPECT_TRUE(ctx().acceptedPasswords.accepted("ACME", ftMISC));
    // The accelerator moves from F to r while a form is open.
    EXPECT_EQ(QStringLiteral("Fo&rms"), main->formsMenu()->title());
    EXPECT_TRUE(main->pane("pnInformation")->isEnabled());

    // Deleting the sub-windows directly removes every tax form without going through close.
    for (QMdiSubWindow* window : main->taxFormWindows())
        delete window;
    main->Timer1Timer();
    EXPECT_FALSE(ctx().acceptedPasswords.accepted("ACME", ftMISC))
        << "cache emptied when no window is open";
    EXPECT_EQ(QStringLiteral("&Forms"), main->formsMenu()->title());
    EXPECT_FALSE(main->pane("pnInformation")->isEnabled());
    EXPECT_FALSE(main->pane("pnTINStatus")->isEnabled());
}

TEST_F(MainWindowTest, TheStatusBarMeterIsHiddenUntilAJobUsesIt)
{
    auto main = makeMain();
    auto* meter = main->findChild<TNeatoMeter*>(QStringLiteral("Meter"));
    ASSERT_NE(nullptr, meter);
    EXPECT_EQ(meter, main->Meter());
    // Hidden at start, with its width already fixed at 100 both before and after it is shown.
    EXPECT_TRUE(meter->isHidden());
    EXPECT_EQ(100, meter->width());
    main->show();
    meter->setTotal(8);
    meter->setCompleted(2);
    meter->show();
    // 2 completed out of 8 gives 25 percent.
    EXPECT_EQ(25, meter->percent());
    EXPECT_EQ(100, meter->width());
    EXPECT_GE(meter->height(), meter->fontMetrics().height()) << "the percentage stays readable";
}

TEST_F(MainWindowTest, RecordButtonsWithoutHandlerAreDisabled)
{
    auto main = makeMain();
    int calls = 0;
    // sbNext is bound with a handler and stays enabled after the tick; sbPrior has no handler, so
    // the tick disables it even though it was enabled by hand.
    main->bindRecordButton(
        TqyMain::sbNext, [&] { ++calls; }, true);
    main->recordButton(TqyMain::sbPrior)->setEnabled(true);
    main->Timer1Timer();
    EXPECT_TRUE(main->recordButton(TqyMain::sbNext)->isEnabled());
    EXPECT_FALSE(main->recordButton(TqyMain::sbPrior)->isEnabled());
    main->recordButton(TqyMain::sbNext)->click();
    EXPECT_EQ(1, calls);
    // Unbinding disables the buttons at once, without waiting for a tick.
    main->unbindRecordButtons();
    EXPECT_FALSE(main->recordButton(TqyMain::sbNext)->isEnabled());
}

TEST_F(MainWindowTest, UpdateCheckRunsOnceOnTheFifthTick)
{
    struct Case
    {
        const char* name;
        bool checkOn;
        std::optional<QByteArray> answer;
        bool notice;
    };
    // The program's own version text, formed by joining the version and the service pack; an
    // answer equal to it offers nothing.
    const QByteArray own = QByteArray(ProductVersion) + QByteArray(ServicePack);
    // Only an answer that reads as a version number newer than the program's own is expected to
    // raise a notice; a blank, a question mark, no reply, an older number and markup all stay
    // silent.
    const Case cases[] = {
        {"setting off", false, QByteArray("9.9"), false},
        {"same version", true, own, false},
        {"empty answer", true, QByteArray(), false},
        {"question mark", true, QByteArray("?"), false},
        {"server down", true, std::nullopt, false},
        {"older version is not offered", true, QByteArray("2009.5"), false},
        {"no version number", true, QByteArray("<html>"), false},
        {"newer version", true, QByteArray("2010.2"), true},
    };
    bool first = true;
    for (const auto& c : cases) {
        auto main = makeMain(first);
        first = false;
        requests.clear();
        answer = c.answer;
        ctx().prefs.CheckForUpdates = c.checkOn;
        // Keeps the ticks from asking for the start-up Forms Division window, whose hook is null
        // here.
        ctx().prefs.FormsDivision2010 = false;
        main->startTimer();
        // Ticks one to four send nothing; the fifth sends the request and the sixth must not send
        // it again, which gives one request in all when the setting is on.
        for (int tick = 1; tick <= 4; ++tick)
            main->Timer1Timer();
        EXPECT_TRUE(requests.isEmpty()) << c.name;
        main->Timer1Timer();
        main->Timer1Timer();
        EXPECT_EQ(c.checkOn ? 1 : 0, requests.size()) << c.name;
        if (!requests.isEmpty()) {
            // The request goes to /CheckVersion.php with the database alias as its query.
            EXPECT_EQ(QStringLiteral("/CheckVersion.php"), requests.first().path()) << c.name;
            EXPECT_EQ(QStringLiteral("Alias=QY2010"), requests.first().query()) << c.name;
            EXPECT_TRUE(main->timerActive()) << "timer restarted: " << c.name;
        }
        if (c.notice) {
            EXPECT_EQ(QStringLiteral("A new version (") + QString::fromLatin1(*c.answer) +
                          QStringLiteral(") is available!"),
                      main->lastBalloonTitle())
                << c.name;
        } else {
            EXPECT_FALSE(main->lastBalloonTitle().startsWith("A new version")) << c.name;
        }
    }
}

TEST_F(MainWindowTest, OnceAfterStartJobs)
{
    auto main = makeMain();
    int formsShown = 0;
    int tipsShown = 0;
    bool splash = true;
    // While splashShowing returns true, the once-after-start jobs wait.
    main->splashShowing = [&] { return splash; };
    main->showFormsDivision = [&] {
        ++formsShown;
        // The hook clears the preference as unticking the window's box would, and the test then
        // expects that choice saved as "0".
        ctx().prefs.FormsDivision2010 = false;
    };
    main->tipsShowAtStart = [] { return true; };
    main->showTipOfTheDay = [&] { ++tipsShown; };
    main->Timer1Timer();
    EXPECT_EQ(0, formsShown) << "waits for the splash screen";
    EXPECT_TRUE(main->pane("pnOrderForms")->isEnabled());
    splash = false;
    // Two ticks once the splash is gone, yet each job runs only once.
    main->Timer1Timer();
    main->Timer1Timer();
    EXPECT_EQ(1, formsShown);
    EXPECT_EQ(1, tipsShown);
    EXPECT_EQ(QStringLiteral("0"),
              Registry("QUILLARY").readString("Desktop", "FormsDivision2010", {}))
        << "the window's choice is saved";
}

TEST_F(MainWindowTest, Notices)
{
    auto main = makeMain();
    struct Case
    {
        const char* title;
        const char* text;
        BalloonIcon icon;
    };
    // These pairs fix the icon choice: "Data Warning" with harmless text gives a warning,
    // "WARNING" with "an error occurred" gives an error, ordinary text gives information, and
    // empty strings give no icon.
    const Case cases[] = {
        {"Data Warning", "all fine", BalloonIcon::Warning},
        {"WARNING", "an error occurred", BalloonIcon::Error},
        {"Saved", "3 returns", BalloonIcon::Information},
        {"", "", BalloonIcon::None},
    };
    for (const auto& c : cases) {
        main->ShowBalloon(c.title, c.text);
        EXPECT_EQ(c.icon, main->lastBalloonIcon()) << c.title;
    }
    // With no tray, the notice's text goes to the Messages pane, and the notice asks for 15
    // seconds.
    main->ShowBalloon("Title", "shown in the pane without a tray");
    EXPECT_EQ(QStringLiteral("shown in the pane without a tray"), main->pane("pnMessages")->text());
    EXPECT_EQ(15, main->lastBalloonSeconds());
    // An 80-character title is cut to 63 characters and a 300-character text to 255.
    main->ShowBalloon(QString(40, 'T') + QString(40, 'T'), QString(300, 'x'));
    EXPECT_EQ(63, main->lastBalloonTitle().size());
    EXPECT_EQ(255, main->lastBalloonText().size());

    main->screenSize = [] { return QSize(800, 600); };
    // The progress notice appears only for a large enough job: 250 against 200 puts its title in
    // the pane, while 199 leaves the pane empty.
    main->ShowProgressBalloon("Importing...", "1099-MISC returns", 200, 250);
    EXPECT_EQ(QStringLiteral("Importing..."), main->pane("pnMessages")->text());
    main->ClearMessage();
    main->ShowProgressBalloon("Importing...", "small job", 200, 199);
    EXPECT_EQ(QString(), main->pane("pnMessages")->text());

    // Singular for one return, plural above one, and an empty pane for zero.
    main->SetReturnCount(1);
    EXPECT_EQ(QStringLiteral("1 Return"), main->pane("pnReturnCount")->text());
    main->SetReturnCount(2);
    EXPECT_EQ(QStringLiteral("2 Returns"), main->pane("pnReturnCount")->text());
    main->SetReturnCount(0);
    EXPECT_EQ(QString(), main->pane("pnReturnCount")->text());

    main->SetShowClientRTN(true);
    // TakeShowClientRTN reads the flag and clears it.
    EXPECT_TRUE(main->TakeShowClientRTN());
    EXPECT_FALSE(main->TakeShowClientRTN()) << "honoured once";

    // Resetting writes BypassSaveAs as "0" and makes sure an OutputFile value exists under the PDF
    // driver's key.
    main->ResetPDFDriverSettings();
    EXPECT_EQ(QStringLiteral("0"), Registry("Software").readString("ZORVPDF", "BypassSaveAs", "x"));
    EXPECT_TRUE(Registry("Software").valueExists("ZORVPDF", "OutputFile"));
}

TEST(TinStatus, GlyphsAndHints)
{
    struct Case
    {
        const char* name;
        bool applies;
        const char* code;
        int control;
        int glyph;
        const char* hint;
    };
    // When TIN matching does not apply, the glyph is the same whatever the code. A control number
    // of -1 gives no glyph (-1) and an empty hint. An empty code and code 5 both count as ready
    // for testing, and code 0 matches. The code is trimmed, so " 3 " reads as 3, and an unknown
    // code is shown as it stands, with the mismatch glyph.
    const Case cases[] = {
        {"not applicable", false, "0", 5, 79, "TIN Matching does not apply|"},
        {"no control number", true, "0", -1, -1, ""},
        {"not tested", true, "", 7, 78,
         "TIN is ready for testing against IRS records|Bulk TIN Control # 7"},
        {"duplicate", true, "5", 7, 78,
         "TIN is ready for testing against IRS records|Bulk TIN Control # 7"},
        {"match", true, "0", 8, 76,
         "TIN Matching Result = 0~TIN and Name combination matches IRS records|Bulk TIN Control # "
         "8"},
        {"mismatch", true, " 3 ", 42, 77,
         "TIN Matching Result = 3~TIN and Name combination does not match IRS records|Bulk TIN "
         "Control # 42"},
        {"unknown code", true, "X", 1, 77, "TIN Matching Result = X|Bulk TIN Control # 1"},
    };
    for (const auto& c : cases) {
        const TinStatus status = TinStatusFor(c.applies, c.code, c.control);
        EXPECT_EQ(c.glyph, status.glyph) << c.name;
        EXPECT_EQ(QString::fromLatin1(c.hint), status.hint) << c.name;
    }
}

TEST_F(MainWindowTest, FormsMenuAllowsFiveWindows)
{
    auto main = makeMain();
    ctx().CurrentClientId = "ACME";
    // Five open forms, the most the menu allows.
    for (int type : {ftMISC, ftDIV, ftINT, ftOID, ftPATR})
        openTaxForm(*main, type);
    emit main->formsMenu()->aboutToShow();
    int enabled = 0;
    for (QAction* action : main->formsMenu()->actions()) {
        // Removing & drops the accelerator mark so the text matches a form name; separators and
        // other items give a negative index and are skipped.
        const int type = FormTypeIndexOfName(action->text().remove('&'));
        if (type < 0)
            continue;
        const bool open =
            type == ftMISC || type == ftDIV || type == ftINT || type == ftOID || type == ftPATR;
        EXPECT_EQ(open, action->isChecked()) << action->text().toStdString();
        EXPECT_EQ(open, action->isEnabled()) << action->text().toStdString();
        enabled += action->isEnabled();
    }
    // With five windows open only their own entries stay enabled, so exactly five are enabled.
    EXPECT_EQ(5, enabled);
}

// The Forms pop-up runs client management's Active Forms command, then offers the Forms menu's
// own items, checked and enabled as there.
TEST_F(MainWindowTest, FormsPopupBeginsWithActiveForms)
{
    auto main = makeMain();
    int activeForms = 0;
    main->setCommand("ActionActiveFormsExecute", [&] { ++activeForms; });
    const QList<QAction*> items = main->formsPopup()->actions();
    // Active Forms, a separator, then one item per form type; the joined list below has 28 names,
    // so both checks pass only with ReturnTypeCount at 28.
    ASSERT_EQ(2 + ReturnTypeCount, items.size());
    EXPECT_EQ(QStringLiteral("Active Forms..."), items[0]->text());
    EXPECT_TRUE(items[1]->isSeparator());
    QStringList names;
    for (QAction* item : items.mid(2))
        names << item->text();
    EXPECT_EQ(QStringLiteral("1098,1098-C,1098-E,1098-T,1099-A,1099-B,1099-C,1099-CAP,1099-DIV,"
                             "1099-G,1099-H,1099-INT,1099-LTC,1099-MISC,1099-OID,1099-PATR,1099-Q,"
                             "1099-R,1099-S,1099-SA,3921,3922,5498,5498-ESA,5498-SA,W-2,W-2C,W-2G"),
              names.join(','));
    // Triggering the first item runs the command registered under ActionActiveFormsExecute.
    items[0]->trigger();
    EXPECT_EQ(1, activeForms);

    ctx().CurrentClientId = "ACME";
    openTaxForm(*main, ftINT);
    // items was taken before the pop-up was opened, so the test expects the same actions to be
    // updated in place, with only 1099-INT checked.
    emit main->formsPopup()->aboutToShow();
    for (QAction* item : items.mid(2))
        EXPECT_EQ(item->text() == "1099-INT", item->isChecked()) << item->text().toStdString();
}

// With the five windows the Forms menu allows, the Window menu names each one, the active one
// checked; choosing one brings it forward, and the list follows a window that closed.
TEST_F(MainWindowTest, WindowMenuListsTheOpenForms)
{
    auto main = makeMain();
    ctx().CurrentClientId = "ACME";
    QList<QWidget*> forms;
    for (int type : {ftMISC, ftDIV, ftINT, ftOID, ftPATR})
        forms << openTaxForm(*main, type);
    // Runs the menu's update, then collects every action after the first separator, which is where
    // the window list begins.
    const auto listed = [&main] {
        emit main->windowMenu()->aboutToShow();
        QList<QAction*> items;
        bool below = false;
        for (QAction* action : main->windowMenu()->actions()) {
            if (action->isSeparator())
                below = true;
            else if (below)
                items << action;
        }
        return items;
    };
    QList<QAction*> items = listed();
    ASSERT_EQ(5, items.size());
    const QStringList names{"1099-MISC", "1099-DIV", "1099-INT", "1099-OID", "1099-PATR"};
    for (int i = 0; i < 5; ++i) {
        // Items read "&N name", numbered from 1 in the order the windows opened; the last one
        // opened, 1099-PATR, is active and the only one checked.
        EXPECT_EQ(QStringLiteral("&%1 ").arg(i + 1) + names[i], items[i]->text());
        EXPECT_EQ(i == 4, items[i]->isChecked()) << names[i].toStdString();
    }
    items[1]->trigger();
    // Triggering the second item activates the 1099-DIV window.
    EXPECT_EQ(forms[1], main->mdiArea()->activeSubWindow()->widget());

    // Closing the form's parent, its sub-window, removes it; the deletion is deferred, so posted
    // DeferredDelete events are delivered before the menu is read again.
    forms[1]->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    items = listed();
    ASSERT_EQ(4, items.size());
    // The list renumbers: 1099-INT moves from third place to second.
    EXPECT_EQ(QStringLiteral("&2 1099-INT"), items[1]->text());
}

TEST_F(MainWindowTest, CascadePutsTheActiveWindowLast)
{
    auto main = makeMain();
    openTaxForm(*main, ftMISC);
    openTaxForm(*main, ftDIV);
    QWidget* active = openTaxForm(*main, ftINT);
    // The form's parent widget is its QMdiSubWindow.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(active->parentWidget()));
    // The windows land at x offsets 0, 15 and 30, and the active one sits lower than the one
    // before it.
    main->muMainWindowCascadeClick();
    const QList<QMdiSubWindow*> windows = main->taxFormWindows();
    EXPECT_EQ(0, windows.at(0)->x());
    EXPECT_EQ(15, windows.at(1)->x());
    EXPECT_EQ(30, windows.at(2)->x());
    EXPECT_GT(windows.at(2)->y(), windows.at(1)->y());
    // Stack puts every window at the area's top-left corner.
    main->muMainWindowStackClick();
    for (QMdiSubWindow* window : windows)
        EXPECT_EQ(QPoint(0, 0), window->pos());
}

TEST_F(MainWindowTest, ExitQuestion)
{
    auto main = makeMain();
    main->show();
    {
        ScriptedPrompter prompts;
        // Answering No cancels the close: close() returns false and the window stays visible.
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDNO);
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(main->isVisible());
    }
    {
        // Without a connected database: the settings are saved and the window closes.
        ScriptedPrompter prompts;
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
        EXPECT_TRUE(main->close());
        // With no form open, the last form is saved as -1, together with the import directory
        // value.
        EXPECT_EQ(QStringLiteral("-1"),
                  Registry("QUILLARY").readString("LocateClient\\LastForm", "QY2010", {}));
        EXPECT_TRUE(Registry("QUILLARY").valueExists("Import", "DOSDirectory"));
    }
}

// A tax-form window that is busy (or holds changes the user keeps) keeps the program open.
class RefusingForm : public QWidget
{
protected:
    // Ignoring the close event makes the sub-window refuse to close.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(MainWindowTest, OpenFormsAreAskedBeforeTheProgramCloses)
{
    auto main = makeMain();
    main->show();
    auto* form = new RefusingForm;
    form->setProperty("Tag", int(ftMISC));
    main->ShowChildCentered(form);
    ScriptedPrompter prompts;
    prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
    // The user agreed to exit, but the refusing form stops it: close() returns false, the form
    // stays and nothing is written to the registry.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(1, main->taxFormWindows().size());
    EXPECT_FALSE(Registry("QUILLARY").keyExists("LocateClient"))
        << "nothing saved when the exit stops";
}

TEST_F(MainWindowTest, AFormWindowOpensWithClientManagementOutOfTheWay)
{
    auto main = makeMain();
    main->show();
    QWidget management;
    management.setWindowFlag(Qt::Window);
    management.show();
    // The hook is expected to run when the form is shown, hiding the top-level client management
    // window.
    main->hideClientManagement = [&management] { management.hide(); };
    auto* form = new QWidget;
    form->setProperty("Tag", int(ftMISC));
    main->ShowChildCentered(form);
    EXPECT_FALSE(management.isVisible()) << "a top-level window would cover the new form";
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, BackupReminder)
{
    struct Case
    {
        const char* name;
        int loggedUsers;
        bool reminderOn;
        bool backupDone;
        bool asked;
    };
    // The reminder is expected only when this is the only logged-in station, the reminder is on
    // and no backup was made this run.
    const Case cases[] = {
        {"only station", 1, true, false, true},
        {"two stations", 2, true, false, false},
        {"reminder off", 1, false, false, false},
        {"backup made", 1, true, true, false},
    };
    bool first = true;
    for (const auto& c : cases) {
        auto main = makeMain(first);
        first = false;
        FakeDataModule data;
        data.loggedUsers = c.loggedUsers;
        // ctx() keeps a raw pointer to the local data module, so it is reset to null at the end of
        // each iteration before data goes out of scope.
        ctx().dataModule = &data;
        ctx().prefs.BackupReminder = c.reminderOn;
        ctx().BackupDoneThisRun = c.backupDone;
        int backups = 0;
        main->openBackupWindow = [&] { ++backups; };
        main->startTimer();
        ScriptedPrompter prompts;
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
        // Answering Yes to the reminder opens the backup window through openBackupWindow.
        if (c.asked)
            prompts.expect("Confirm",
                           "BACKUP REMINDER!\r\n\r\nDo you want to backup your 2010 database?",
                           {IDYES, IDNO}, IDYES);
        EXPECT_TRUE(main->close()) << c.name;
        // Closing stops the timer in every case, whether or not the reminder was asked.
        EXPECT_FALSE(main->timerActive()) << c.name;
        EXPECT_EQ(c.asked ? 1 : 0, backups) << c.name;
        // endSession is expected once in the reminder case and not at all otherwise.
        EXPECT_EQ(c.asked ? 1 : 0, data.sessionsEnded) << "session row removed first: " << c.name;
        ctx().dataModule = nullptr;
    }
}

// The exit remembers and counts the forms the user left open, although they close on the way.
TEST_F(MainWindowTest, ExitSavesTheLastFormAndCountsOpenFormsForTheReminder)
{
    struct Case
    {
        const char* name;
        QList<int> forms;
        int lastForm;
        bool asked;
    };
    // The saved last form is the most recently opened one, or -1 when none is open; with two forms
    // open, the reminder is not asked.
    const Case cases[] = {
        {"no form", {}, -1, true},
        {"one form", {ftINT}, ftINT, true},
        {"two forms", {ftMISC, ftDIV}, ftDIV, false},
    };
    bool first = true;
    for (const auto& c : cases) {
        auto main = makeMain(first);
        first = false;
        main->show();
        FakeDataModule data;
        ctx().dataModule = &data;
        ctx().prefs.BackupReminder = true;
        ctx().BackupDoneThisRun = false;
        for (int form : c.forms)
            openTaxForm(*main, form);
        ScriptedPrompter prompts;
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
        // Answering No keeps the backup window closed, so no openBackupWindow hook is needed.
        if (c.asked)
            prompts.expect("Confirm",
                           "BACKUP REMINDER!\r\n\r\nDo you want to backup your 2010 database?",
                           {IDYES, IDNO}, IDNO);
        EXPECT_TRUE(main->close()) << c.name;
        EXPECT_EQ(QString::number(c.lastForm),
                  Registry("QUILLARY").readString("LocateClient\\LastForm", "QY2010", {}))
            << c.name;
        ctx().dataModule = nullptr;
    }
}

TEST_F(MainWindowTest, LargeFontsAreNoticedOnceWhenTheWindowFirstShows)
{
    struct Case
    {
        const char* name;
        int dpi;
        bool noticed;
    };
    const Case cases[] = {{"normal fonts", 96, false}, {"large fonts", 120, true}};
    bool first = true;
    for (const Case& c : cases) {
        auto main = makeMain(first);
        first = false;
        // Set after makeMain, so the DPI is read when the window shows rather than at
        // construction.
        main->fontDpi = [&c] { return c.dpi; };
        ScriptedPrompter prompts;
        if (c.noticed)
            prompts.expect(
                "Large Fonts Detected",
                "This application runs best for fonts sized at 96 dots per inch (dpi).\r\n"
                "Fonts are currently sized at 120 dpi.\r\n\r\nRefer to your system's Display "
                "properties on your system's Control Panel.  You can change the Font size by "
                "clicking the \"Advanced\" button on the \"Settings\" page of your Display "
                "properties.",
                {IDOK}, IDOK);
        // Show, hide and show again: only the first show may notice large fonts, so one prompt is
        // scripted at 120 dpi and none at 96.
        main->show();
        main->hide();
        main->show();
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
    }
}

TEST_F(MainWindowTest, FixedUsFormatsWhateverTheStationUses)
{
    const QLocale before;
    for (const QLocale& station :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        // QLocale::setDefault is process-wide, so the station's locale is in force when the window
        // starts, and the original is restored after the loop.
        QLocale::setDefault(station);
        // Only the first iteration meets a fresh folder and its greeting, and the German locale
        // comes first.
        auto main = makeMain(station.language() == QLocale::German);
        const QLocale used;
        // Whatever the station, numbers use a comma for thousands and a point for decimals, the
        // currency is the dollar and dates read month/day/year.
        EXPECT_EQ(QStringLiteral("1,234.50"), used.toString(1234.5, 'f', 2)) << station.name();
        EXPECT_EQ(QStringLiteral("$"), used.currencySymbol()) << station.name();
        EXPECT_EQ(QStringLiteral("12/31/2010"),
                  used.toString(QDate(2010, 12, 31), QStringLiteral("MM/dd/yyyy")))
            << station.name();
    }
    QLocale::setDefault(before);
}

TEST_F(MainWindowTest, IrsInstructionsFollowTheActiveForm)
{
    auto main = makeMain();
    QAction* instructions = main->menuAction("pnInformationClick");
    ASSERT_TRUE(instructions);
    Q_EMIT main->helpMenu()->aboutToShow();
    // Emitting aboutToShow updates the menu; with no form open, the instructions item is hidden.
    EXPECT_FALSE(instructions->isVisible()) << "no form open";
    QWidget* form = openTaxForm(*main, ftINT);
    form->setProperty("FormName", QStringLiteral("1099-INT"));
    // Called after FormName is set, so the window picks up the form's name before the menu
    // updates.
    main->UpdateShellState();
    Q_EMIT main->helpMenu()->aboutToShow();
    EXPECT_TRUE(instructions->isVisible());
    EXPECT_TRUE(instructions->isEnabled());
    EXPECT_EQ(QStringLiteral("IRS Instructions for Form 1099-INT"), instructions->text());
}

// Alt+F1 opens the active form's IRS instructions however the Help menu was last opened: with no
// form open the menu hides its item, and the key still works once a form window is open.
TEST_F(MainWindowTest, AltF1WorksAfterTheHelpMenuWasOpenedWithoutAForm)
{
    auto main = makeMain();
    main->show();
    main->activateWindow();
    // The key is handled through the active window, so the test waits until the window really is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QMenu* help = main->helpMenu();
    // The menu is really opened and closed again, so its update ran while no form was open.
    help->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_FALSE(main->menuAction("pnInformationClick")->isVisible()) << "no form open";
    help->close();
    QWidget* form = openTaxForm(*main, ftINT);
    form->setProperty("FormName", QStringLiteral("1099-INT"));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Focus goes to the form so Alt+F1 reaches it; the expected message names the active form's
    // 2010 instructions PDF.
    form->setFocus();
    ScriptedPrompter prompts;
    prompts.expectContaining(QString(), "INSTRUCTIONS/2010/1099-INT.PDF", IDOK);
    QTest::keyClick(form, Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(prompts.allAnswered());

    // The menu opened with the form shows the item; Help Topics opens the forms' topic.
    main->UpdateShellState();
    help->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(main->menuAction("pnInformationClick")->isVisible());
    help->close();
    // With a form open, Help Topics is expected to open topic 2010 instead of the contents.
    prompts.expectContaining(QString(), "(topic 2010)", IDOK);
    main->menuAction("muMainHelpTopicsClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
}

// A later start of the program brings this copy to the front: a minimised window comes back.
TEST_F(MainWindowTest, ASecondStartBringsTheWindowBack)
{
    struct Case
    {
        const char* name;
        Qt::WindowState state;
    };
    const Case cases[] = {
        {"minimised", Qt::WindowMinimized},
        {"behind others", Qt::WindowNoState},
    };
    bool first = true;
    for (const Case& c : cases) {
        auto main = makeMain(first);
        first = false;
        int clientManagement = 0;
        main->setCommand("muMainModuleClientManagementClick", [&] { ++clientManagement; });
        main->show();
        // Minimised or just behind other windows, the window must come back visible and not
        // minimised after BringToFront.
        main->setWindowState(c.state);
        main->BringToFront();
        EXPECT_TRUE(main->isVisible()) << c.name;
        EXPECT_FALSE(main->isMinimized()) << c.name;
        // Only the minimised window, restored with no form open, runs client management.
        EXPECT_EQ(c.state == Qt::WindowMinimized ? 1 : 0, clientManagement)
            << "restored without a form: client management shows; " << c.name;
    }
}

TEST_F(MainWindowTest, FormsDivisionWindowRemembersTheChoice)
{
    auto main = makeMain();
    TfmFormsDivision window;
    window.show();
    // Showing the window puts up a balloon with its question.
    EXPECT_EQ(QStringLiteral("Need tax forms or envelopes?"), main->lastBalloonTitle());
    window.showAtStartup()->setChecked(false);
    window.close();
    // Closing with the box unticked saves the choice and hides the balloon.
    EXPECT_FALSE(ctx().prefs.FormsDivision2010);
    EXPECT_EQ(BalloonIcon::None, main->lastBalloonIcon()) << "balloon hidden";
}

TEST_F(MainWindowTest, MenusCarryEveryFormAndSayWhatIsNotReady)
{
    auto main = makeMain();
    int forms = 0;
    // Each menu item whose text without & names a form type is counted once.
    for (QAction* action : main->formsMenu()->actions())
        forms += FormTypeIndexOfName(action->text().remove('&')) >= 0;
    EXPECT_EQ(ReturnTypeCount, forms);
    ScriptedPrompter prompts;
    prompts.expectContaining("Information", "is not available yet", IDOK);
    // An item that is not ready yet is expected to show an information prompt saying so.
    main->menuAction("muMainModuleTransmitterClick")->trigger();
}

} // namespace

namespace {

// The opener reads every setting again after the dialog, so what was not applied is gone.
TEST_F(MainWindowTest, PreferencesKeepOnlyWhatWasApplied)
{
    auto main = makeMain();
    int page = -1;
    bool apply = false;
    // Whenever a TqyPreferences dialog runs, this hook receives it and returns the dialog's
    // result.
    ScopedDialogHook hook("TqyPreferences", [&](QDialog& dialog) {
        auto& preferences = static_cast<TqyPreferences&>(dialog);
        page = preferences.pageControl()->currentIndex();
        // Picking colour index 9 changes the live setting at once; the test expects 255.
        dialog.findChild<TColorGrid*>("ColorGrid")->setForegroundIndex(9);
        EXPECT_EQ(255, ctx().prefs.FocusFGColor) << "seen at once while the dialog is open";
        // Returning Rejected without pressing OK must leave the setting as it was once the opener
        // reads the settings again.
        if (!apply)
            return int(QDialog::Rejected);
        // bOkayClick applies the settings and accepts the dialog; its result is passed on.
        preferences.bOkayClick();
        return preferences.result();
    });
    main->menuAction("muMainPreferencesFocusColorsClick")->trigger();
    // Each menu item opens the dialog on its own page.
    EXPECT_EQ(TqyPreferences::TabFocusColors, page);
    EXPECT_EQ(0, ctx().prefs.FocusFGColor) << "cancelled";
    apply = true;
    main->menuAction("muMainPreferencesLaserOffsetsClick")->trigger();
    EXPECT_EQ(TqyPreferences::TabLaserOffsets, page);
    EXPECT_EQ(255, ctx().prefs.FocusFGColor);
    // Applying also writes the value to the registry.
    EXPECT_EQ(QStringLiteral("255"),
              Registry(QStringLiteral("QUILLARY")).readString("FocusColors", "FGColor", QString()));
}

// The long part of a hint reaches the Messages pane from a dialog's control as from the main
// window's own: the mouse resting on the control shows it there, leaving it clears the pane.
TEST_F(MainWindowTest, ADialogsLongHintsReachTheMessagesPane)
{
    auto main = makeMain();
    const QLabel* messages = main->findChild<QLabel*>("pnMessages");
    ASSERT_NE(nullptr, messages);
    const struct
    {
        const char* name;
        const char* control;
        bool hintsEnabled;
        const char* shown;
    } cases[] = {
        {"font button", "bHintFont", true, "Select the font to be used for hints"},
        {"colour list", "HintColorCombo", true, "Select the background color to be used for hints"},
        {"hints disabled", "bHintFont", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.HintsEnabled = c.hintsEnabled;
        QString shown = "<none>";
        QString afterLeaving = "<none>";
        ScopedDialogHook hook("TqyPreferences", [&](QDialog& dialog) {
            auto* control = dialog.findChild<QWidget*>(c.control);
            EXPECT_NE(nullptr, control);
            if (!control)
                return int(QDialog::Rejected);
            // The mouse starts at the dialog's corner so that reaching the control is a real entry
            // into it, then returns there to leave it.
            QTest::mouseMove(&dialog, QPoint(1, 1));
            QTest::mouseMove(control, control->rect().center());
            shown = messages->text();
            QTest::mouseMove(&dialog, QPoint(1, 1));
            afterLeaving = messages->text();
            return int(QDialog::Rejected);
        });
        main->menuAction("muMainPreferencesDesktopClick")->trigger();
        // With hints disabled, nothing reaches the pane.
        EXPECT_EQ(QString(c.shown), shown);
        EXPECT_EQ(QString(), afterLeaving);
    }
}

TEST_F(MainWindowTest, CheckForUpdatesAtStartupIsAskedAndSaved)
{
    auto main = makeMain();
    ScriptedPrompter prompts;
    // Yes sets the preference and stores it in the registry as "1".
    prompts.expect(QStringLiteral("Check for Updates"),
                   QStringLiteral("Should Quillary check for updates at startup?"), {IDYES, IDNO},
                   IDYES);
    main->menuAction("muMainPreferencesCheckForUpdatesClick")->trigger();
    EXPECT_TRUE(ctx().prefs.CheckForUpdates);
    EXPECT_EQ(
        QStringLiteral("1"),
        Registry(QStringLiteral("QUILLARY")).readString("Desktop", "CheckForUpdates", QString()));
}

} // namespace

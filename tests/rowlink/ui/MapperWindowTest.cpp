/*
 * Drives the mapper window TForm1 in the test's own process, with no engine behind it. Choosing a
 * tax form layout fills the destination list, and a held TMapperSource fills the record browser.
 * The Tools menu, Go to, locating a source, first show and closing are checked against the
 * registry and scripted prompts, and the help routes are expected to report a missing help file.
 * Each test gets a new fixture with a window built on the environment's program folder. Tests
 * stand in for the engine by setting hooks such as openSource and saveMapping.
 */
#include "rowlink/ui/MapperWindow.h"
#include "common/DialogRunner.h"
#include "importfile/ImportSchemaTable.h"
#include "platform/Registry.h"
#include "rowlink/ui/MapperSource.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Records held as the engine would hold them: split on commas, no quoting.
class ListSource : public TMapperSource
{
public:
    explicit ListSource(QStringList lines) : m_lines(std::move(lines)) {}
    int recordCount() const override { return m_lines.size(); }
    // Record numbers are 1-based: record n is m_lines.at(n - 1), so record 1 is the first line.
    QString recordLine(int n) const override { return m_lines.at(n - 1); }
    QStringList recordFields(int n) const override
    {
        const QString line = m_lines.at(n - 1);
        // QString::split on an empty string would give one empty field. The empty line instead
        // gives no fields, and the browser test's zero-field step depends on that.
        return line.isEmpty() ? QStringList() : line.split(QLatin1Char(','));
    }

private:
    QStringList m_lines;
};

class MapperWindowTest : public QyTest
{
protected:
    template <class T> T* child(const char* name)
    {
        // The widget is searched for by object name anywhere below the window. A missing one fails
        // the test but still returns null, so a caller that uses the result goes on to a null
        // pointer.
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    void chooseLayout(int layout)
    {
        auto* coForm = child<QComboBox>("coForm");
        coForm->setCurrentIndex(layout);
        // The change handler is called directly after the index is set, so the test does not
        // depend on the combo box's signal reaching it.
        window->coFormChange();
    }

    // The tests read back through this object the values the window stores, and write values for a
    // new window to read.
    Registry registry{QStringLiteral("QUILLARY")};
    // Members are built in declaration order, so the registry exists before the window. A test may
    // replace the window to build a new one after changing the registry.
    std::unique_ptr<TForm1> window = std::make_unique<TForm1>(env.programFolder());
};

TEST_F(MapperWindowTest, StartsWithTheLayoutsAndNothingToDo)
{
    EXPECT_EQ("Quillary - 2010 Import Mapping Utility", window->windowTitle());
    auto* coForm = child<QComboBox>("coForm");
    ASSERT_EQ(ImportLayoutCount, coForm->count());
    // -1 means that no layout is chosen when the window opens.
    EXPECT_EQ(-1, coForm->currentIndex());
    EXPECT_EQ(ImportLayoutCount, coForm->maxVisibleItems());
    for (int layout = 0; layout < ImportLayoutCount; ++layout)
        EXPECT_EQ(ImportLayoutName(layout), coForm->itemText(layout));
    EXPECT_EQ(-1, child<QComboBox>("cbDelimiter")->currentIndex());
    EXPECT_TRUE(child<QRadioButton>("rgDecimalNormal")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rgHeaderRead")->isChecked());
    for (const char* disabled :
         {"sbSaveMap", "sbOpenSource", "sbFirst", "sbPrevious", "sbNext", "sbLast", "sbOpenMap"})
        EXPECT_FALSE(child<QToolButton>(disabled)->isEnabled()) << disabled;
    for (const char* disabled : {"bExecute", "bSaveOutput"})
        EXPECT_FALSE(child<QPushButton>(disabled)->isEnabled()) << disabled;
    auto* pages = child<QTabWidget>("pcMain");
    EXPECT_EQ(0, pages->currentIndex());
    // The record browser page (1) and page 2 stay hidden until there is something to show.
    // setSource makes page 1 visible in a later test.
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_FALSE(pages->isTabVisible(2));
    EXPECT_EQ("To locate a source, click the locate button to the right",
              child<QLineEdit>("edSourceFile")->toolTip());
}

TEST_F(MapperWindowTest, ChoosingATaxFormListsItsDestinationFields)
{
    struct Case
    {
        const char* name;
        int layout;
        bool implied;
    };
    const Case cases[] = {{"clients", ImportLayoutClients, false},
                          {"1099-MISC", ImportLayoutOfName("1099-MISC"), false},
                          {"W-2C, implied decimals", ImportLayoutW2C, true}};
    auto* list = child<QTreeWidget>("lvDestination");
    for (const Case& c : cases) {
        // The decimal choice is set before the layout is chosen, so the destination list is filled
        // with it in effect.
        child<QRadioButton>(c.implied ? "rgDecimalImplied" : "rgDecimalNormal")->setChecked(true);
        chooseLayout(c.layout);
        // Each entry is one type letter followed by the field name. For an entry whose first
        // character is 'c', the row shows the rest of the entry in column 0 and "c" in column 3.
        const QStringList entries = BuildSchemaFields(c.layout);
        ASSERT_EQ(ImportFieldCount(c.layout), list->topLevelItemCount()) << c.name;
        ASSERT_EQ(entries.size(), int(window->destinationRows().size())) << c.name;
        for (int i = 0; i < entries.size(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            EXPECT_EQ(entries[i].mid(1), row->text(0)) << c.name << i;
            // Column 2 holds the source column that feeds the row. It reads 0 when the row is
            // unmapped, and "2" after mapField(2, 2) in the browser test.
            EXPECT_EQ("0", row->text(2)) << c.name << i;
            EXPECT_EQ(entries[i].left(1), row->text(3)) << c.name << i;
            // An unmapped amount shows the zero the mapping file would keep.
            if (entries[i].at(0) == 'c' || entries[i].at(0) == 'C') {
                EXPECT_EQ(c.implied ? "0.00" : "0", row->text(1)) << c.name << i;
            }
        }
        // Choosing a layout marks the mapping as changed, yet the title stays the bare program
        // title.
        EXPECT_TRUE(window->modified()) << c.name;
        // The source list is empty, so nothing can be saved or executed yet.
        EXPECT_FALSE(child<QToolButton>("sbSaveMap")->isEnabled()) << c.name;
        EXPECT_EQ("Quillary - 2010 Import Mapping Utility", window->windowTitle()) << c.name;
    }
}

TEST_F(MapperWindowTest, TheCreateHeaderItemNamesWhatItLacks)
{
    struct Case
    {
        const char* name;
        // Index into cbDelimiter: -1 is none, 0 gives Tab and 1 gives Comma, as the captions below
        // show.
        int delimiter;
        int layout;
        QString caption;
    };
    const int misc = ImportLayoutOfName("1099-MISC");
    // The delimiter is checked first. With neither chosen the caption asks for the delimiter, and
    // only once a delimiter is set does a missing tax form show.
    const Case cases[] = {
        {"nothing chosen", -1, -1, "Cannot Create Header File (Delimiter Required)"},
        {"layout only", -1, misc, "Cannot Create Header File (Delimiter Required)"},
        {"delimiter only", 2, -1, "Cannot Create Header File (Tax Form Required)"},
        {"comma and 1099-MISC", 1, misc, "&Create Comma Delimited Header File for 1099-MISC"},
        {"tab and clients", 0, ImportLayoutClients,
         "&Create Tab Delimited Header File for Clients"},
    };
    for (const Case& c : cases) {
        child<QComboBox>("cbDelimiter")->setCurrentIndex(c.delimiter);
        child<QComboBox>("coForm")->setCurrentIndex(c.layout);
        // Called after both indexes are set, so the third caption is built from the delimiter and
        // the layout together.
        window->UpdateToolsMenu();
        const QList<QAction*> items = window->toolsMenu()->actions();
        // The menu has a fixed set of three items, whatever is chosen.
        ASSERT_EQ(3, items.size());
        EXPECT_EQ("Map by &Name", items[0]->text());
        EXPECT_EQ("&Reset This Mapping", items[1]->text());
        EXPECT_EQ(c.caption, items[2]->text()) << c.name;
        // Until the engine writes header files the item stays disabled.
        EXPECT_FALSE(items[2]->isEnabled()) << c.name;
    }
}

TEST_F(MapperWindowTest, TheRecordBrowserShowsTheHeldSource)
{
    chooseLayout(ImportLayoutOfName("1099-MISC"));
    // mapping() returns a TMapping that is changed here and handed back with setMapping.
    TMapping mapping = window->mapping();
    // Arguments are a 0-based destination row and a 1-based source column. Row 2 is fed from
    // column 2, which is "b" in record 1, "a,b,c".
    mapping.mapField(2, 2);  // a text field fed by the second column
    mapping.mapField(3, 12); // a column no record has
    window->setMapping(mapping);
    // The four records are three fields, an empty line, three fields and two fields. From them
    // come the field counts 3, 0, 2 and 3 in the steps below.
    ListSource source({"a,b,c", "", "d,e,f", "g,h"});
    window->setSource(&source);

    auto* pages = child<QTabWidget>("pcMain");
    EXPECT_TRUE(pages->isTabVisible(1));
    EXPECT_EQ("4", child<QLabel>("pnRecords")->text());
    auto* fields = child<QTreeWidget>("lvSource");
    struct Step
    {
        const char* name;
        // A member-function pointer called on the window. Null means the state is checked right
        // after setSource, without a command.
        void (TForm1::*command)();
        int record;
        int fieldCount;
        std::array<bool, 4> buttons; // first, previous, next, last
    };
    // Trace: the source opens at record 1 with First and Previous off. Next goes to record 2, the
    // empty line with no fields, where every button is on. Last goes to 4, turning Next and Last
    // off, and Previous goes back to 3.
    const Step steps[] = {
        {"opened at the first", nullptr, 1, 3, {false, false, true, true}},
        {"next: the empty line", &TForm1::sbNextClick, 2, 0, {true, true, true, true}},
        {"last", &TForm1::sbLastClick, 4, 2, {true, true, false, false}},
        {"previous", &TForm1::sbPreviousClick, 3, 3, {true, true, true, true}},
        {"first", &TForm1::sbFirstClick, 1, 3, {false, false, true, true}},
    };
    const char* const names[] = {"sbFirst", "sbPrevious", "sbNext", "sbLast"};
    // Each navigation button has a twin on the source page, and in every step the two must be
    // enabled alike.
    const char* const twins[] = {"sbSourceFirst", "sbSourcePrevious", "sbSourceNext",
                                 "sbSourceLast"};
    for (const Step& s : steps) {
        if (s.command)
            (window.get()->*s.command)();
        EXPECT_EQ(s.record, window->currentRecord()) << s.name;
        EXPECT_EQ(QString::number(s.record), child<QLabel>("pnRecord")->text()) << s.name;
        EXPECT_EQ(source.recordLine(s.record), child<QLineEdit>("edSourceRecord")->text())
            << s.name;
        EXPECT_EQ(s.fieldCount, fields->topLevelItemCount()) << s.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.buttons[i], child<QToolButton>(names[i])->isEnabled()) << s.name << i;
            EXPECT_EQ(s.buttons[i], child<QToolButton>(twins[i])->isEnabled()) << s.name << i;
        }
        // Rows of reSource are 0-based, so record n is selected as row n - 1.
        EXPECT_EQ(s.record - 1, child<QListView>("reSource")->currentIndex().row()) << s.name;
    }
    // Record 1: the mapped row shows its column, the row past the record's end says so.
    auto* destination = child<QTreeWidget>("lvDestination");
    // Compared in upper case, so the letter case the row shows for the record's "b" does not
    // matter.
    EXPECT_EQ("B", destination->topLevelItem(2)->text(1).toUpper());
    EXPECT_EQ("2", destination->topLevelItem(2)->text(2));
    // Row 3 asks for column 12, but record 1 has only three fields. The row shows the column
    // number in parentheses with the not-allocated text.
    EXPECT_EQ("(12) NOT ALLOCATED?", destination->topLevelItem(3)->text(1));
    // Clearing the source hides the browser page and empties both record counters.
    window->setSource(nullptr);
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_EQ("", child<QLabel>("pnRecord")->text());
    EXPECT_EQ("", child<QLabel>("pnRecords")->text());
}

TEST_F(MapperWindowTest, GoToRecordRefusesWhatIsNotARecord)
{
    ListSource source({"a", "b", "c"});
    window->setSource(&source);
    struct Case
    {
        const char* name;
        QString typed;
        QString error; // empty: the record is shown
        int record;
    };
    // Each bad entry brings one message and leaves record 1 shown. Zero fails because records
    // start at 1, and 4 is past the three records.
    const Case cases[] = {{"not a number", "two", "Value is not acceptable", 1},
                          {"zero", "0", "Value is not acceptable", 1},
                          {"past the end", "4", "Exceeds end of file", 1},
                          {"the last", "3", QString(), 3}};
    for (const Case& c : cases) {
        // A new prompter for each case, so the expectations of one case do not carry into the
        // next.
        ScriptedPrompter prompts;
        prompts.expectInput("Go to ...", true, c.typed);
        // Only the refused entries expect the message box. A valid number is shown with nothing
        // more asked.
        if (!c.error.isEmpty())
            prompts.expect("Quillary - 2010 Import Mapping Utility", c.error, {IDOK}, IDOK);
        window->GoToRecord();
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
        EXPECT_EQ(c.record, window->currentRecord()) << c.name;
    }
}

TEST_F(MapperWindowTest, LocatingASourceNamesItAndTellsHowToOpenItOnce)
{
    const QString file = env.path("data/people.csv");
    QDir().mkpath(env.path("data"));
    // An empty file is enough here, because the dialog only needs a path it can select.
    QFile(file).open(QIODevice::WriteOnly);
    // The hook answers the window's open dialog: it checks the title, selects the file and
    // accepts. open.calls() later counts how often the dialog was shown.
    ScopedDialogHook open("TTopMostOpenDialog", [file](QDialog& dialog) {
        EXPECT_EQ("Locate your source file, then click \"Open\"", dialog.windowTitle());
        static_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    {
        // Scoped so the expectation of the first message ends before the second locate.
        ScriptedPrompter prompts;
        prompts.expect("Source has been selected",
                       "To open the selected source file, click the \"open button\" above.", {IDOK},
                       IDOK);
        window->LocateSource();
    }
    EXPECT_EQ(QDir::toNativeSeparators(file), child<QLineEdit>("edSourceFile")->text());
    // The native-separator path replaces the default hint as the edit's tool tip.
    EXPECT_EQ(QDir::toNativeSeparators(file), child<QLineEdit>("edSourceFile")->toolTip());
    EXPECT_TRUE(window->modified());
    // Opening the file is the engine's: the button waits for it.
    EXPECT_FALSE(child<QToolButton>("sbOpenSource")->isEnabled());
    // A no-op openSource hook stands for the engine. UpdateCommands then enables the open button.
    window->engine.openSource = [](bool) {};
    window->UpdateCommands();
    EXPECT_TRUE(child<QToolButton>("sbOpenSource")->isEnabled());
    // A prompter with no expectations: the second locate may only show the dialog again, which
    // makes open's count 2.
    ScriptedPrompter silent; // the second time says nothing
    window->LocateSource();
    EXPECT_EQ(2, open.calls());
}

TEST_F(MapperWindowTest, FirstShowRecordsThePathAndCloseTheSession)
{
    // Registry section of the mapper's session, holding the source folder and the last mapping.
    const QString session = "ImportMapping\\2010";
    struct Case
    {
        const char* name;
        QString storedSourceFolder;
        QString startFolder;
    };
    QDir().mkpath(env.path("sources"));
    // When the stored source folder no longer exists, the start folder falls back to the 2010MAPS
    // folder under the program folder.
    const Case cases[] = {
        {"the source folder exists", env.path("sources"), env.path("sources")},
        {"the source folder is gone", env.path("gone"), env.programFolder() + "/2010MAPS"},
    };
    for (const Case& c : cases) {
        registry.writeString(session, "SourcePath", c.storedSourceFolder);
        registry.writeString(session, "LastMapping", env.path("maps/last.MAP"));
        // Rebuilt after the registry is written, so the new window reads these values when it is
        // shown.
        window = std::make_unique<TForm1>(env.programFolder());
        window->show();
        // The first show stores the running program's path, with native separators, under Import.
        EXPECT_EQ(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                  registry.readString("Import", "QY2010", {}))
            << c.name;
        EXPECT_EQ(c.startFolder, window->sourceStartFolder()) << c.name;
        // Without the engine the last mapping is not opened, and not forgotten either.
        child<QLineEdit>("edSourceFile")->setText(env.path("sources/people.csv"));
        EXPECT_TRUE(window->close()) << c.name;
        EXPECT_EQ(env.path("maps/last.MAP"), registry.readString(session, "LastMapping", {}))
            << c.name;
        // Closing stores the folder of the file named in the edit, here the sources folder,
        // replacing the value stored before.
        EXPECT_EQ(env.path("sources"), registry.readString(session, "SourcePath", {})) << c.name;
    }
}

TEST_F(MapperWindowTest, ClosingAsksToSaveAChangedMapping)
{
    struct Case
    {
        const char* name;
        int answer; // 0: not asked
        bool executing;
        bool closes;
        int saves;
    };
    const Case cases[] = {{"cancel keeps the window", IDCANCEL, false, false, 0},
                          {"no closes without saving", IDNO, false, true, 0},
                          {"yes saves and closes", IDYES, false, true, 1},
                          {"refused while executing", 0, true, false, 0}};
    for (const Case& c : cases) {
        window = std::make_unique<TForm1>(env.programFolder());
        int saves = 0;
        window->engine.saveMapping = [&saves] { ++saves; };
        ListSource source({"a,b"});
        window->setSource(&source);
        // The layout is chosen after the source is set, which marks the mapping changed and
        // enables the save button.
        chooseLayout(ImportLayoutClients);
        EXPECT_TRUE(child<QToolButton>("sbSaveMap")->isEnabled()) << c.name;
        window->SetExecuting(c.executing);
        ScriptedPrompter prompts;
        if (c.answer != 0)
            prompts.expect(QString(), "Do you want to save the current mapping?",
                           {IDYES, IDNO, IDCANCEL}, c.answer);
        window->show();
        EXPECT_EQ(c.closes, window->close()) << c.name;
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
        EXPECT_EQ(c.saves, saves) << c.name;
        // Executing is cleared and the source dropped before source, a local of this iteration,
        // goes out of scope and the next case replaces the window.
        window->SetExecuting(false);
        window->setSource(nullptr);
    }
}

TEST_F(MapperWindowTest, TheMappingNameFollowsTheTitle)
{
    window->SetMappingCaption("PEOPLE.MAP");
    EXPECT_EQ("Quillary - 2010 Import Mapping Utility (PEOPLE.MAP)", window->windowTitle());
    // An empty name drops the parenthesized part and leaves the plain title.
    window->SetMappingCaption(QString());
    EXPECT_EQ("Quillary - 2010 Import Mapping Utility", window->windowTitle());
}

// The mapper has no "Auto Select Text": an edit that the window itself focuses shows the caret
// where Qt puts it, with nothing selected, as in the mapper program.
TEST_F(MapperWindowTest, AnEditFocusedByTheWindowSelectsNothing)
{
    window->show();
    // Focus and selection only behave as they do in use once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* source = child<QLineEdit>("edSourceFile");
    source->setText(QStringLiteral("people.csv"));
    source->setFocus();
    // Pending events are processed, so the focus change has taken effect before the selection is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(source->selectedText(), QString());
}

} // namespace

// The Help button, F1 and "What's this?" say that the help file is not installed, as the main
// program's help does, naming the topic of the control.
TEST_F(MapperWindowTest, HelpSaysThatTheHelpFileIsNotAvailable)
{
    struct Case
    {
        const char* name;
        std::function<void(TForm1&)> ask;
        const char* caption;
        const char* text;
    };
    // %1 is empty for the Help button. For help on a control it is " (topic N)", with N the
    // control's topic.
    const QString notAvailable =
        "The help file QYTFP10.CHM%1 is not available on this workstation.";
    // Four ways into help: the button, F1 on a focused control, and What's this? mode followed by
    // a click on a control.
    const Case cases[] = {
        {"Help button",
         [](TForm1& form) {
             auto* help = form.findChild<QPushButton*>("bHelp");
             EXPECT_TRUE(help->isEnabled());
             help->click();
         },
         "Help", ""},
        {"F1 on the Tax Form list",
         [](TForm1& form) {
             auto* list = form.findChild<QComboBox*>("coForm");
             list->setFocus();
             QTest::keyClick(list, Qt::Key_F1);
         },
         "What's this?", " (topic 160)"},
        {"What's this? on the Close button",
         [](TForm1& form) {
             form.findChild<QToolButton*>("sbWhatsThis")->click();
             QTest::mouseClick(form.findChild<QPushButton*>("bClose"), Qt::LeftButton);
         },
         "What's this?", " (topic 370)"},
        {"What's this? on the Decimal group",
         [](TForm1& form) {
             form.findChild<QToolButton*>("sbWhatsThis")->click();
             auto* decimal = form.findChild<QWidget*>("rgDecimal");
             // The click lands two pixels in from the group's lower-left corner instead of its
             // centre.
             QTest::mouseClick(decimal, Qt::LeftButton, {}, QPoint(2, decimal->height() - 2));
         },
         "What's this?", " (topic 600)"},
    };
    window->show();
    window->activateWindow();
    // F1 and the What's this? clicks need the window active to reach the controls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        ScriptedPrompter prompts;
        prompts.expect(c.caption, notAvailable.arg(c.text), {IDOK}, IDOK);
        c.ask(*window);
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
        // The window stays open after each message, so every case runs on the same window.
        EXPECT_TRUE(window->isVisible()) << c.name;
    }
}

// A right click offers "What's this?", which names the topic of the control clicked as the other
// help does; an edit offers it after its own entries, and a list whose right click has nothing
// to do (no row chosen) offers it too.
TEST_F(MapperWindowTest, ARightClickOffersWhatsThis)
{
    struct Case
    {
        const char* name;
        const char* control;
        int topic;
        // True when the control puts its own entries before What's this?, so its popup has more
        // than one action.
        bool ownEntries = false;
    };
    // Each control is paired with the help topic its What's this? names.
    const Case cases[] = {
        {"Close button", "bClose", 370},
        {"Decimal group", "rgDecimal", 600},
        {"Tax Form list", "coForm", 160},
        {"Delimiter list", "cbDelimiter", 190},
        {"Header choice", "rgHeader", 610},
        {"record count", "pnRecords", 260},
        {"empty source list", "lvSource", 8},
        {"destination list without a row chosen", "lvDestination", 10},
        {"source file edit", "edSourceFile", 180, true},
    };
    // Layout 0 fills the destination list, so "without a row chosen" is a real choice among
    // existing rows.
    chooseLayout(0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = child<QWidget>(c.control);
        ASSERT_NE(control, nullptr);
        // A list takes its clicks in its viewport.
        QWidget* clicked = control;
        if (auto* list = qobject_cast<QTreeWidget*>(control)) {
            // The current item and the selection are cleared, so the right click finds no row and
            // falls back to the help popup.
            list->setCurrentItem(nullptr);
            list->clearSelection();
            clicked = list->viewport();
        }
        const QPoint at(3, 3);
        // A mouse-reason context menu event at (3, 3), sent synchronously to the widget that takes
        // the click.
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, clicked->mapToGlobal(at));
        QCoreApplication::sendEvent(clicked, &right);
        QMenu* popup = nullptr;
        // Several popupHelp menus can exist below the window. The visible one is the one this
        // click opened.
        for (QMenu* menu : window->findChildren<QMenu*>("popupHelp"))
            if (menu->isVisible())
                popup = menu;
        ASSERT_NE(popup, nullptr);
        auto* whatsThis = popup->findChild<QAction*>("popupHelpWhatsThis");
        ASSERT_NE(whatsThis, nullptr);
        EXPECT_EQ(whatsThis->text(), "What's this?");
        EXPECT_EQ(popup->actions().size() > 1, c.ownEntries);
        ScriptedPrompter prompts;
        prompts.expect("What's this?",
                       QString("The help file QYTFP10.CHM (topic %1) is not available on this "
                               "workstation.")
                           .arg(c.topic),
                       {IDOK}, IDOK);
        whatsThis->trigger();
        EXPECT_TRUE(prompts.allAnswered());
        // Hidden, so the search in the next case finds only its own popup.
        popup->hide();
    }
}

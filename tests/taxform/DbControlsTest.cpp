#include "taxform/DbControls.h"
#include "core/Exceptions.h"
#include "core/TextFields.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <memory>

namespace {

// The error of a typed amount shows once, and a post asked for while it shows ends instead of
// storing the record without the amount; the amount stays in the edit, selected, to be corrected.
TEST(DbControls, BadAmountIsReportedOnceAndBlocksThePost)
{
    TestEnvironment env;
    Database db;
    db.openInMemory();
    TableDef def;
    def.name = "Amounts";
    def.fields = {{"Counter", FieldType::AutoInc, 0}, {"Rents", FieldType::Currency, 0}};
    def.indexes = {{"IX_DEFAULT", {{"Counter", false}}, true, true, false}};
    db.createTable(def);
    Table table(db, "Amounts");
    table.open();
    TDataSource source;
    source.setDataSet(&table);
    source.setSetText(
        "Rents", [](Field& f, const QString& text) { f.setAsMoney(TextToMoney(text, false)); });
    TDBEdit edit(&source, "Rents");
    table.append();
    QTest::keyClicks(&edit, "12x");

    struct Prompts : ScriptedPrompter
    {
        std::function<void()> whileShown;
        int show(const Prompt& prompt) override
        {
            if (whileShown)
                std::exchange(whileShown, nullptr)();
            return ScriptedPrompter::show(prompt);
        }
    } prompts;
    prompts.expectContaining("Error", "is not a valid floating point value", IDOK);
    bool postEnded = false;
    prompts.whileShown = [&] {
        try {
            source.updateRecord();
            table.post();
        } catch (const EAbort&) {
            postEnded = true;
        }
    };
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    EXPECT_TRUE(postEnded);
    EXPECT_EQ(TableState::Insert, table.state());
    EXPECT_EQ(1, prompts.shown.size());
    EXPECT_EQ(edit.text(), "12x") << "the bad text stays to be corrected";
    EXPECT_EQ(edit.selectedText(), "12x");
    EXPECT_TRUE(table.fieldByName("Rents").isNull());
    table.cancel();
}

// A date box reads month/day/year, or the same digits alone, within its days: a day after its
// latest is refused once and the record keeps its date while the box keeps the day typed; its
// calendar offers no such day, and a day picked there is taken.
TEST(DbControls, ADateBoxRefusesADayAfterItsLatest)
{
    TestEnvironment env;
    Database db;
    db.openInMemory();
    TableDef def;
    def.name = "Dates";
    def.fields = {{"Counter", FieldType::AutoInc, 0}, {"Closing", FieldType::Date, 0}};
    def.indexes = {{"IX_DEFAULT", {{"Counter", false}}, true, true, false}};
    db.createTable(def);
    Table table(db, "Dates");
    table.open();
    TDataSource source;
    source.setDataSet(&table);
    TDBDateEdit edit(&source, "Closing", {.latest = LastDayOfNextYear});
    EXPECT_EQ(edit.placeholderText(), "MM/DD/YYYY");
    table.append();
    ScriptedPrompter prompts;
    prompts.expectContaining(
        "Error", "Date 01/01/2012 is after 12/31/2011, the latest this box takes", IDOK);
    QTest::keyClicks(&edit, "01/01/2012");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(1, prompts.shown.size());
    EXPECT_TRUE(table.fieldByName("Closing").isNull());
    EXPECT_EQ(edit.text(), "01/01/2012");

    QTest::keyClicks(&edit, "12/31/11");
    source.updateRecord();
    EXPECT_EQ(table.fieldByName("Closing").asDate(), QDate(2011, 12, 31));
    EXPECT_EQ(edit.text(), "12/31/2011");

    // Digits typed without the separators are the same date, shown with them.
    edit.clear();
    QTest::keyClicks(&edit, "06152010");
    source.updateRecord();
    EXPECT_EQ(table.fieldByName("Closing").asDate(), QDate(2010, 6, 15));
    EXPECT_EQ(edit.text(), "06/15/2010");

    EXPECT_EQ(edit.calendar()->maximumDate(), QDate(2011, 12, 31));
    edit.pick(QDate(2010, 7, 4));
    EXPECT_EQ(table.fieldByName("Closing").asDate(), QDate(2010, 7, 4));
    EXPECT_EQ(edit.text(), "07/04/2010");
    table.cancel();
}

// A new record of a table with one text field of the width, and a box on the field.
struct TextBox
{
    TextBox(const char* field, int width)
    {
        db.openInMemory();
        TableDef def;
        def.name = "Returns";
        def.fields = {{"Counter", FieldType::AutoInc, 0},
                      {QString::fromLatin1(field), FieldType::Text, width}};
        def.indexes = {{"IX_DEFAULT", {{"Counter", false}}, true, true, false}};
        db.createTable(def);
        table.open();
        source.setDataSet(&table);
        edit = std::make_unique<TDBEdit>(&source, QString::fromLatin1(field));
        table.append();
    }

    TestEnvironment env;
    Database db;
    Table table{db, "Returns"};
    TDataSource source;
    std::unique_ptr<TDBEdit> edit;
};

// A TIN box takes digits only: a letter is refused with a beep, so that nobody believes it
// went in, and the digits around it stay as typed.
TEST(DbControls, APictureRefusesWhatItCannotHoldAudibly)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {"digits only", "123456789", "123456789", 0},
        {"a letter among digits", "12A4567", "124567", 1},
        {"letters only", "ab", "", 2},
        {"a tenth digit", "1234567890", "123456789", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBox box("TIN", 9);
        box.edit->setPictureMask("#########");
        SoundRecorder sounds;
        QTest::keyClicks(box.edit.get(), c.typed);
        EXPECT_EQ(QString(c.shown), box.edit->text());
        EXPECT_EQ(c.beeps, sounds.played.size());
        box.table.cancel();
    }
}

// A character typed or pasted where only half of it fits is left out whole, in the box and in
// the record.
TEST(DbControls, ANameBoxKeepsWholeCharactersAtItsLimit)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString letters(39, QLatin1Char('A'));
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "typed");
        TextBox box("Name1", 40);
        box.edit->setMaxLength(40); // as an entry window sets it from the field
        QTest::keyClicks(box.edit.get(), letters);
        if (paste) {
            QApplication::clipboard()->setText(emoji + QStringLiteral("B"));
            QTest::keyClick(box.edit.get(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::sendKeyEvent(QTest::Click, box.edit.get(), Qt::Key_unknown, emoji,
                                Qt::NoModifier);
        }
        EXPECT_EQ(letters, box.edit->text());
        EXPECT_EQ(39, box.edit->cursorPosition());
        box.source.updateRecord();
        box.table.post();
        box.table.first();
        EXPECT_EQ(letters, box.table.fieldByName("Name1").asString());
    }
}

// Opening a menu over an amount being typed does not leave its box: the amount is read, and shown
// in its format, when the focus goes on to another control, from the box or from the menu bar.
TEST(DbControls, AMenuOpenedOverAnAmountBeingTypedDoesNotLeaveIt)
{
    enum class Menu { BarClicked, BarByAltF, BarThenAnotherBoxClicked };
    struct Case
    {
        const char* name;
        Menu menu;
        const char* typedAfter; // back in the box, before Tab
        const char* shown;      // in the box once the focus has gone on
        const char* stored;     // the record's amount
    };
    const Case cases[] = {
        {"menu bar clicked, closed with Escape twice", Menu::BarClicked, "0", "250.00", "250.00"},
        {"menu bar by Alt+F, closed with Escape twice", Menu::BarByAltF, "0", "250.00", "250.00"},
        {"menu bar closed, nothing more typed", Menu::BarClicked, "", "25.00", "25.00"},
        {"menu bar by Alt+F, another box clicked", Menu::BarThenAnotherBoxClicked, "", "25.00",
         "25.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        Database db;
        db.openInMemory();
        TableDef def;
        def.name = "Amounts";
        def.fields = {{"Counter", FieldType::AutoInc, 0},
                      {"Rents", FieldType::Currency, 0},
                      {"Royalties", FieldType::Currency, 0}};
        def.indexes = {{"IX_DEFAULT", {{"Counter", false}}, true, true, false}};
        db.createTable(def);
        Table table(db, "Amounts");
        table.open();
        TDataSource source;
        source.setDataSet(&table);
        for (const char* field : {"Rents", "Royalties"})
            source.setSetText(field, [](Field& f, const QString& text) {
                f.setAsMoney(TextToMoney(text, false));
            });
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&New"));
        auto* boxes = new QWidget;
        auto* rents = new TDBEdit(&source, "Rents", boxes);
        auto* royalties = new TDBEdit(&source, "Royalties", boxes);
        auto* layout = new QVBoxLayout(boxes);
        layout->addWidget(rents);
        layout->addWidget(royalties);
        window.setCentralWidget(boxes);
        table.append();
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(rents, Qt::LeftButton, {}, rents->rect().center());
        QApplication::processEvents();
        ASSERT_TRUE(rents->hasFocus());
        QTest::keyClicks(rents, "25");
        // The window's watchers of a finished amount (the marks it clears at zero) hear of it
        // once, when the box is left.
        int finished = 0;
        QObject::connect(rents, &QLineEdit::editingFinished, [&finished] { ++finished; });

        if (c.menu == Menu::BarClicked) {
            const QRect title = window.menuBar()->actionGeometry(file->menuAction());
            QTest::mouseClick(window.menuBar(), Qt::LeftButton, {}, title.center());
        } else {
            QTest::keyClick(rents, Qt::Key_F, Qt::AltModifier);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), file);
        EXPECT_EQ(rents->text(), "25") << "a menu opened leaves the amount as typed";
        EXPECT_EQ(finished, 0) << "a menu opened finishes no editing";
        QTest::keyClick(file, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
        if (c.menu == Menu::BarThenAnotherBoxClicked) {
            QTest::mouseClick(royalties, Qt::LeftButton, {}, royalties->rect().center());
        } else {
            QTest::keyClick(window.menuBar(), Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_TRUE(rents->hasFocus());
            QTest::keyClicks(rents, c.typedAfter);
            EXPECT_EQ(rents->text(), QStringLiteral("25") + c.typedAfter);
            QTest::keyClick(rents, Qt::Key_Tab);
        }
        QApplication::processEvents();
        EXPECT_TRUE(royalties->hasFocus());
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(rents->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(table.fieldByName("Rents").asMoney().toPlainText(),
                  QString::fromLatin1(c.stored));
        table.cancel();
    }
}

// The entry windows' state boxes are two letters wide; their lists are read all the same.
TEST(DbControls, DroppedListShowsEveryEntryWhole)
{
    struct Case
    {
        const char* name;
        int boxWidth;
        QStringList items;
    };
    const Case cases[] = {
        {"state codes in a two-letter box", 34, {"AK", "AL", "MW", "WY"}},
        {"names in a narrow box", 60, {"N/A", "Applied for", "District of Columbia"}},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new TDBComboBox(nullptr, "State", true, &window);
        QFont courier("Liberation Mono");
        courier.setPixelSize(13);
        box->setFont(courier);
        box->addItems(c.items);
        box->setGeometry(3, 3, c.boxWidth, 20);
        window.show();
        box->showPopup();
        QAbstractItemView* list = box->view();
        for (int row = 0; row < c.items.size(); ++row) {
            const QModelIndex item = list->model()->index(row, 0);
            EXPECT_GE(list->visualRect(item).width(), list->sizeHintForIndex(item).width())
                << c.name << ": " << c.items[row];
        }
        box->hidePopup();
    }
}

} // namespace

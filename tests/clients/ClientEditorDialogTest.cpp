/*
 * Drives the client editor dialog (TqyClient) through a GoogleTest fixture that creates the
 * database file if it is missing, opens a data module over it and keeps a second Client table as
 * the register the editor repositions after saving. Each test opens an editor in New, Edit or Copy
 * mode and acts as a user would, with typed keys, clicks, focus events and processEvents.
 * ScriptedPrompter supplies the expected message boxes with their answers, and BalloonShell
 * records the balloon hints. Outcomes are checked on the widgets, on the editor's unposted record
 * buffer, and on what SQL queries read from the Client and CSID tables.
 */
#include "clients/ClientEditorDialog.h"

#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "controls/ShadowButton.h"
#include "core/CommandGuard.h"
#include "core/StringTable.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "db/Query.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <map>

namespace {

// Message box captions the prompters expect: errors are answered with OK, and yes/no questions
// under kConfirm decide which path the editor takes next.
const QString kError = QStringLiteral("Error");
const QString kConfirm = QStringLiteral("Confirm");

// Shell that records each balloon as "title|text" instead of showing it, so a test can compare the
// whole sequence; a balloon with empty title and text records as "|".
class BalloonShell : public ShellServices
{
public:
    QStringList balloons;
    void showBalloon(const QString& title, const QString& text) override
    {
        balloons << title + QLatin1Char('|') + text;
    }
};

// Fixture shared by every test: the shell, the data module, the register table and the link
// callbacks that open() copies into each editor.
class ClientEditorTest : public QyTest
{
protected:
    // The shell is attached first so balloons raised while editors are set up are captured. The
    // data folder must exist before createIfMissing can create the file. The creating Database
    // lives only in the inner scope, so its handle is gone before TQYDM opens the same file.
    ClientEditorTest()
    {
        ctx().setShell(&shell);
        QDir().mkpath(ctx().folders.DataFolder);
        ctx().CurrentDatabaseFile = ctx().folders.DataFolder + QStringLiteral("/QY2010.abs");
        ctx().SessionGuid = QStringLiteral("{00000000-0000-0000-0000-00000000000C}");
        {
            Database create;
            DatabaseOptions options;
            options.createIfMissing = true;
            create.open(ctx().CurrentDatabaseFile, options);
        }
        // The data module is built only after the file exists; registerClient is a separate cursor
        // on Client, kept in IX_NAME order, which the editor is given as its register.
        dm = std::make_unique<TQYDM>();
        registerClient = std::make_unique<Table>(dm->CurrentYear(), QStringLiteral("Client"));
        registerClient->setIndexName(QStringLiteral("IX_NAME"));
        registerClient->open();
    }
    // Undoes the constructor in reverse order: the tables and data module go before the shell is
    // detached, so nothing they run while closing finds the shell pointer already cleared.
    ~ClientEditorTest() override
    {
        registerClient.reset();
        dm.reset();
        ctx().setShell(nullptr);
    }

    // A client on file with a telephone, a delete password, a per-form password and state ids.
    void addClient(const QString& id, const QString& name,
                   const std::vector<std::pair<QString, QString>>& stateIds = {},
                   const QString& passwordHash = QString())
    {
        // Writes through dm->Client so the editor's own data module sees the row; Password and
        // PasswordA receive the same hash, which is empty unless one is passed.
        Table& client = dm->Client;
        client.insert();
        client.fieldByName(QStringLiteral("Id")).setAsString(id);
        client.fieldByName(QStringLiteral("Name1")).setAsString(name);
        client.fieldByName(QStringLiteral("TelephoneForQuestions"))
            .setAsString(QStringLiteral("(555) 123-4567"));
        client.fieldByName(QStringLiteral("Password")).setAsString(passwordHash);
        client.fieldByName(QStringLiteral("PasswordA")).setAsString(passwordHash);
        client.post();
        // A separate CSID cursor adds one row per (state, number) pair, each with StateIndicator
        // set, and leaves the data module's own Csid cursor where it is.
        Table csid(dm->CurrentYear(), QStringLiteral("CSID"));
        csid.open();
        for (const auto& [state, number] : stateIds) {
            csid.insert();
            csid.fieldByName(QStringLiteral("ClientID")).setAsString(id);
            csid.fieldByName(QStringLiteral("State")).setAsString(state);
            csid.fieldByName(QStringLiteral("StateID")).setAsString(number);
            csid.fieldByName(QStringLiteral("StateIndicator")).setAsBool(true);
            csid.post();
        }
    }

    // Editors in Edit and Copy mode work on the register's current row, so when an id is given the
    // register switches to the CLIENT index for findKey and then back to IX_NAME, keeping its name
    // order.
    std::unique_ptr<TqyClient> open(TClientMode mode, const QString& registerId = QString())
    {
        // Refresh first, so rows that addClient or another connection posted since the last open
        // can be found.
        registerClient->refresh();
        if (!registerId.isEmpty()) {
            registerClient->setIndexName(QStringLiteral("CLIENT"));
            EXPECT_TRUE(registerClient->findKey({registerId}));
            registerClient->setIndexName(QStringLiteral("IX_NAME"));
        }
        // links are assigned before SetMode and show, so anything those steps consult, such as
        // page requests, reaches the test's callbacks.
        auto editor = std::make_unique<TqyClient>(*dm, *registerClient);
        editor->links = links;
        editor->SetMode(mode);
        editor->show();
        return editor;
    }

    // Finds a child by object name. A missing widget records a non-fatal failure that names it,
    // and the null pointer is still returned.
    template <typename T = QLineEdit> static T* control(TqyClient& editor, const char* name)
    {
        T* widget = editor.findChild<T*>(QLatin1String(name));
        EXPECT_NE(nullptr, widget) << name;
        return widget;
    }

    // selectAll makes typed text replace the old content. Empty text sends Delete on the
    // selection, so even clearing goes through key events and the field's mask rather than
    // setText.
    static void type(TqyClient& editor, const char* name, const QString& text)
    {
        QLineEdit* edit = control(editor, name);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Clicks through QAbstractButton, so the same helper serves push buttons, check boxes and
    // radio buttons.
    static void click(TqyClient& editor, const char* name)
    {
        control<QAbstractButton>(editor, name)->click();
    }

    // setCurrentIndex does not emit activated, which Qt sends only for user choices; emitting it
    // by hand runs the handlers a real pick would run. An index of -1 from a failed findData is
    // passed on as it is.
    static void choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Delivers a focus change to a field as the window system would, and runs what it starts.
    static void focus(QWidget* widget, QEvent::Type type)
    {
        // sendEvent delivers at once, and processEvents then runs whatever the handler queued,
        // such as work deferred past leaving a field.
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
        QCoreApplication::processEvents();
    }

    // Types the id and clicks a button with the mouse straight from the id box, as a user does:
    // the press moves the focus and the release clicks before the work deferred by leaving the
    // box has run; then that work runs.
    static void typeIdAndClick(TqyClient& editor, const QString& id, const char* button)
    {
        // The editor is made active and the id box focused, so the mouse press really moves the
        // focus out of it; the EXPECT_EQ guards that precondition, without which the leave-the-box
        // path would not be exercised.
        QApplication::setActiveWindow(&editor);
        QLineEdit* idBox = control(editor, "edId");
        idBox->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(idBox, QApplication::focusWidget());
        type(editor, "edId", id);
        QTest::mouseClick(control<QPushButton>(editor, button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Reads the editor's record buffer in dm->Client, so it shows values that are typed but not
    // yet posted.
    QString field(const QString& name) { return dm->Client.fieldByName(name).asString(); }

    // Reads the file through SQL, so only posted values show; "<missing>" tells an absent row
    // apart from an empty column. The column name is pasted into the SQL text and only the id is
    // bound.
    QString clientValue(const QString& id, const QString& column)
    {
        Query query(dm->CurrentYear(), QStringLiteral("SELECT ") + column +
                                           QStringLiteral(" FROM Client WHERE Id = ?"));
        query.bindValue(0, id);
        query.exec();
        return query.next() ? query.value(0).toString() : QStringLiteral("<missing>");
    }

    // Ordered by State, so comparisons hold whatever order the rows were inserted in.
    QStringList stateRows(const QString& id)
    {
        Query query(dm->CurrentYear(),
                    QStringLiteral("SELECT State FROM CSID WHERE ClientID = ? ORDER BY State"));
        query.bindValue(0, id);
        query.exec();
        QStringList states;
        while (query.next())
            states << query.value(0).toString();
        return states;
    }

    // A new client with what saving needs, still on the General page.
    void fillNewClient(TqyClient& editor, const QString& id)
    {
        type(editor, "edId", id);
        editor.IdExit();
        type(editor, "edName1", QStringLiteral("Acme Tools"));
        type(editor, "edTelephoneForQuestions", QStringLiteral("(555) 987-6543"));
    }

    void saveState(TqyClient& editor, const QString& state, const QString& number)
    {
        // findData looks the state up by its code in the item data. runCommand returns false when
        // the command stops on a refusal, and the state is streamed so a failed save names it.
        auto* states = control<QComboBox>(editor, "cbState");
        choose(states, states->findData(state));
        control(editor, "edStateID")->setText(number);
        EXPECT_TRUE(runCommand([&] { editor.StateSaveClick(); })) << state;
    }

    // Filled by BalloonShell::showBalloon; StateIdBalloons clears it before each case.
    BalloonShell shell;
    std::unique_ptr<TQYDM> dm;
    std::unique_ptr<Table> registerClient;
    // Copied into every editor by open(), so callbacks a test sets here must be in place before it
    // opens the editor.
    TClientEditorLinks links;
};

// --- masks ---------------------------------------------------------------------------------

TEST_F(ClientEditorTest, EditsTakeOnlyWhatTheirPictureAllows)
{
    // One case per masked edit: the keys typed, the text the edit should show, and the record
    // field that should hold the same text.
    struct Case
    {
        const char* name;
        const char* edit;
        const char* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"client id: digits and letters, upper-cased, 8 at most", "edId", "Id", "ab-1 c2345678",
         "AB1C2345"},
        {"TIN: nine digits, nothing else", "edTIN", "TIN", "12-3a456789012", "123456789"},
        {"ZIP: five digits", "edZip", "Zip", "9a02101", "90210"},
        {"ZIP extension: four digits", "edZipExt", "ZipExt", "12-345", "1234"},
        {"state: two letters, upper-cased", "edState", "State", "n1y", "NY"},
        {"reporting year: 2011 is no year of this version", "edTaxYear", "TaxYear", "2011", "201"},
        {"reporting year: 19xx is", "edTaxYear", "TaxYear", "1999", "1999"},
        {"reporting year: 2005 is", "edTaxYear", "TaxYear", "2005", "2005"},
        {"name control: upper-cased", "edNameControl", "NameControl", "acme", "ACME"},
        {"other EIN: nine digits", "edOtherEIN", "W3OtherEIN", "98-7654321", "987654321"},
        {"telephone: the picture's punctuation", "edTelephoneForQuestions", "TelephoneForQuestions",
         "(555) 123-4567x", "(555) 123-4567"},
    };
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    // A fresh SoundRecorder per case counts only that case's beeps, and each edit is cleared first
    // so earlier text cannot combine with the new keys.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* edit = control(*editor, c.edit);
        edit->clear();
        SoundRecorder sounds;
        QTest::keyClicks(edit, QLatin1String(c.typed));
        EXPECT_EQ(QLatin1String(c.shown), edit->text());
        // What the picture refuses is refused with a beep, never dropped in silence.
        const bool refused = QString(c.typed).toUpper() != QString(c.shown).toUpper();
        EXPECT_EQ(refused, !sounds.played.isEmpty());
        // The mask writes through to the record as the keys arrive, so the field matches the edit
        // before anything is posted.
        EXPECT_EQ(QLatin1String(c.shown), field(QLatin1String(c.field)));
    }
}

// Ten bare digits are accepted while typing and stored as "(555) 987-6543" once saved; answering
// No to "add another" ends the editor after the post.
TEST_F(ClientEditorTest, TelephoneDigitsAreCompletedOnSave)
{
    ScriptedPrompter prompts;
    prompts.expect(
        kConfirm, QStringLiteral("Client \"T1\" has been recorded.\r\nDo you want to add another?"),
        {IDYES, IDNO}, IDNO);
    auto editor = open(TClientMode::New);
    type(*editor, "edId", QStringLiteral("T1"));
    type(*editor, "edName1", QStringLiteral("Acme"));
    type(*editor, "edTelephoneForQuestions", QStringLiteral("5559876543"));
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_EQ(QStringLiteral("(555) 987-6543"), clientValue("T1", "TelephoneForQuestions"));
}

// --- saving --------------------------------------------------------------------------------

TEST_F(ClientEditorTest, ARefusedSaveShowsItsPageAndFocusesTheRefusedControl)
{
    // spoil makes one required value invalid, and the case gives the message, the page shown and
    // the control focused after the refusal, plus a column whose file value must stay as it was.
    struct Case
    {
        const char* name;
        std::function<void(TqyClient&)> spoil;
        const char* message;
        int page;
        const char* focused;
        const char* keptField; // and its value on file, since nothing is posted
        const char* keptValue;
    };
    const Case cases[] = {
        {"name line 1", [](TqyClient& e) { type(e, "edName1", QString()); },
         "Field \"Filer's name line 1\" requires input.", TqyClient::pgGeneral, "edName1", "Name1",
         "Acme"},
        {"corporate name line 1", [](TqyClient& e) { click(e, "ckCorporateApplies"); },
         "Field \"Corporate name line 1\" requires input.", TqyClient::pgCorporate,
         "edCorporateName1", "CorporateApplies", "0"},
        {"telephone", [](TqyClient& e) { type(e, "edTelephoneForQuestions", QString()); },
         "Field \"Filer's Telephone\" requires input.", TqyClient::pgContacts,
         "edTelephoneForQuestions", "TelephoneForQuestions", "(555) 123-4567"},
        {"TIN", [](TqyClient& e) { type(e, "edTIN", QStringLiteral("12")); },
         "The Filer's TIN of an EIN must be nine digits; \"12\" is not.", TqyClient::pgGeneral,
         "edTIN", "TIN", ""},
    };
    // Edit mode, so that showing the Corporate page fills nothing in.
    addClient(QStringLiteral("R1"), QStringLiteral("Acme"));
    // Each case opens a fresh editor on R1 and leaves it with reject, answering Yes to the cancel
    // question, so the next case starts from the file as addClient left it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        auto editor = open(TClientMode::Edit, QStringLiteral("R1"));
        // Starting on W-2 Setup makes the switch to the refused field's page observable; a refusal
        // that left the page alone would fail the page check.
        editor->pages()->setCurrentIndex(TqyClient::pgW2Setup);
        c.spoil(*editor);
        prompts.expect(kError, QLatin1String(c.message), {IDOK}, IDOK);
        // runCommand is false because the save stops at the error; the record then stays in Edit
        // with the offending control focused on its own page.
        EXPECT_FALSE(runCommand([&] { editor->SaveClient(false); }));
        EXPECT_EQ(c.page, editor->currentPage());
        EXPECT_EQ(QLatin1String(c.focused), editor->focusWidget()->objectName());
        EXPECT_EQ(TableState::Edit, dm->Client.state());
        EXPECT_EQ(QLatin1String(c.keptValue), clientValue("R1", QLatin1String(c.keptField)));
        // expectContaining matches part of the text, since the spoiled edit has made the record
        // dirty and the question carries a prefix about changes.
        prompts.expectContaining(kConfirm, QStringLiteral("Okay to cancel?"), IDYES);
        editor->reject();
    }
}

// Add mode: the title and hint name the mode, TaxYear defaults to "2010", and OK stays disabled
// until an id is entered; Apply is for edit mode only.
TEST_F(ClientEditorTest, NewClientIsRecordedAndAnotherOffered)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    EXPECT_EQ(QStringLiteral("New Filer"), editor->windowTitle());
    EXPECT_EQ(QStringLiteral("Add mode"), editor->modeHint());
    EXPECT_EQ(QStringLiteral("2010"), field("TaxYear"));
    EXPECT_FALSE(editor->idLocked());
    EXPECT_FALSE(editor->okEnabled()) << "no client id yet";
    fillNewClient(*editor, QStringLiteral("N1"));
    EXPECT_TRUE(editor->okEnabled());
    EXPECT_FALSE(editor->applyEnabled()) << "Apply is for edit mode";

    // Yes to "add another" posts N1 and keeps the dialog open on a fresh insert with a blank id,
    // ready for the next client.
    prompts.expect(
        kConfirm, QStringLiteral("Client \"N1\" has been recorded.\r\nDo you want to add another?"),
        {IDYES, IDNO}, IDYES);
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_EQ(QStringLiteral("Acme Tools"), clientValue("N1", "Name1"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(TableState::Insert, dm->Client.state()) << "a fresh record for the next client";
    EXPECT_EQ(QString(), control(*editor, "edId")->text());

    fillNewClient(*editor, QStringLiteral("N2"));
    // No ends the run: the dialog is accepted and the register moves to the last client saved
    // while staying in IX_NAME order.
    prompts.expect(
        kConfirm, QStringLiteral("Client \"N2\" has been recorded.\r\nDo you want to add another?"),
        {IDYES, IDNO}, IDNO);
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_EQ(QDialog::Accepted, editor->result());
    EXPECT_EQ(QStringLiteral("N2"), registerClient->fieldByName("Id").asString())
        << "the register shows the new client";
    EXPECT_EQ(QStringLiteral("IX_NAME"), registerClient->indexName()) << "in its own order";
}

// Foreign mode hides the state and ZIP edits, shows the foreign state, widens the city edit from
// 25 to 40 characters and changes its tool tip to describe the foreign city line.
TEST_F(ClientEditorTest, ForeignAddressLayoutAndCityLine)
{
    ScriptedPrompter prompts;
    // expectContaining is used because only "has been recorded" matters here; No closes the editor
    // after the save.
    prompts.expectContaining(kConfirm, QStringLiteral("has been recorded"), IDNO);
    auto editor = open(TClientMode::New);
    fillNewClient(*editor, QStringLiteral("F1"));
    QLineEdit* city = control(*editor, "edCity");
    EXPECT_EQ(25, city->maxLength());
    click(*editor, "ckForeign");
    EXPECT_TRUE(control(*editor, "edState")->isHidden());
    EXPECT_TRUE(control(*editor, "edZip")->isHidden());
    EXPECT_FALSE(control(*editor, "edForeignState")->isHidden());
    EXPECT_EQ(40, city->maxLength()) << "the city edit now holds the foreign city line";
    EXPECT_EQ(QStringLiteral("City, province or state, postal code, name of country"),
              city->toolTip());
    type(*editor, "edForeignState", QStringLiteral("ONTARIO"));
    type(*editor, "edPostalCode", QStringLiteral("K1A 0B1"));

    // On save, Street3 is built from the foreign state, two spaces and the postal code: "ONTARIO"
    // + "  " + "K1A 0B1".
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_EQ(QStringLiteral("ONTARIO  K1A 0B1"), clientValue("F1", "Street3"));
}

// Choosing N/A empties the TIN in both the field and the edit and disables the edit; going back to
// EIN enables it again but does not bring the old digits back.
TEST_F(ClientEditorTest, TinTypeNotApplicableEmptiesAndLocksTheTin)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    auto* tinType = control<QComboBox>(*editor, "cbTINType");
    QLineEdit* tin = control(*editor, "edTIN");
    type(*editor, "edTIN", QStringLiteral("123456789"));
    choose(tinType, tinType->findText(QStringLiteral("N/A")));
    EXPECT_EQ(QStringLiteral("N/A"), field("TINType"));
    EXPECT_EQ(QString(), field("TIN"));
    EXPECT_EQ(QString(), tin->text());
    EXPECT_FALSE(tin->isEnabled());
    choose(tinType, tinType->findText(QStringLiteral("EIN")));
    EXPECT_TRUE(tin->isEnabled());
    EXPECT_EQ(QString(), tin->text());
}

// Rules a new record follows while the user moves between fields and pages, checked on the record
// buffer without saving.
TEST_F(ClientEditorTest, PageRulesOfANewClient)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    // Transfer agent only with a second name line, and cleared when that line is left blank.
    auto* agent = control<QCheckBox>(*editor, "ckTransferAgent");
    EXPECT_FALSE(agent->isEnabled());
    type(*editor, "edName2", QStringLiteral("Trust Co"));
    EXPECT_TRUE(agent->isEnabled());
    click(*editor, "ckTransferAgent");
    EXPECT_EQ(QStringLiteral("True"), field("TransferAgent"));
    type(*editor, "edName2", QString());
    // Blanking the second name line alone is not enough; the agent flag is cleared when the box is
    // left, which is why a FocusOut is delivered here.
    focus(control(*editor, "edName2"), QEvent::FocusOut);
    EXPECT_EQ(QStringLiteral("False"), field("TransferAgent"));

    // "Does not apply" disables the agent's EINs.
    EXPECT_FALSE(control<QWidget>(*editor, "gbAgent")->isEnabled());
    // The second agent radio stores "2" in MMREFAgentIndicator and enables the agent EIN group,
    // which starts out disabled.
    click(*editor, "rbMMREFAgentIndicator_1");
    EXPECT_EQ(QStringLiteral("2"), field("MMREFAgentIndicator"));
    EXPECT_TRUE(control<QWidget>(*editor, "gbAgent")->isEnabled());

    // The contact is printed after the telephone only when there is one.
    EXPECT_FALSE(control<QCheckBox>(*editor, "ckPrintContact")->isEnabled());
    type(*editor, "edContactForQuestions", QStringLiteral("pat"));
    // The typed "pat" is stored as "Pat", and the print-contact box enables once a contact exists.
    EXPECT_EQ(QStringLiteral("Pat"), field("ContactForQuestions")) << "CapitalizeFirst";
    EXPECT_TRUE(control<QCheckBox>(*editor, "ckPrintContact")->isEnabled());

    // A new record's blank corporate fields take the General ones when the page is shown.
    type(*editor, "edName1", QStringLiteral("Acme"));
    type(*editor, "edTIN", QStringLiteral("123456789"));
    type(*editor, "edStreet1", QStringLiteral("1 Main St"));
    // Showing the Corporate page of a new record copies General values into its blank fields: the
    // name and street fill in, the TIN shows hyphenated after two digits as "12-3456789", and the
    // client's name appears above the tabs.
    editor->pages()->setCurrentIndex(TqyClient::pgCorporate);
    EXPECT_EQ(QStringLiteral("Acme"), field("CorporateName1"));
    EXPECT_EQ(QStringLiteral("1 Main St"), control(*editor, "edCorporateStreet1")->text());
    EXPECT_EQ(QStringLiteral("12-3456789"), control<QLabel>(*editor, "lbCorporateTIN")->text());
    EXPECT_EQ(QStringLiteral("Acme"), control<QLabel>(*editor, "lbName")->text());
    EXPECT_TRUE(control<QLabel>(*editor, "lbName")->isVisible()) << "name shown off General";
}

// Edit mode opens in browse: OK disabled, Cancel captioned Close, id locked. The first change
// enables OK and Apply and turns the caption to Cancel.
TEST_F(ClientEditorTest, ButtonsFollowTheRecordInEditMode)
{
    ScriptedPrompter prompts;
    addClient(QStringLiteral("E1"), QStringLiteral("Existing"));
    auto editor = open(TClientMode::Edit, QStringLiteral("E1"));
    EXPECT_EQ(QStringLiteral("Edit Filer"), editor->windowTitle());
    EXPECT_TRUE(editor->idLocked());
    EXPECT_FALSE(editor->okEnabled());
    EXPECT_EQ(QStringLiteral("Close"), editor->cancelCaption());
    EXPECT_EQ(QStringLiteral("Browse mode"), editor->modeHint());

    type(*editor, "edName1", QStringLiteral("Renamed"));
    EXPECT_TRUE(editor->okEnabled());
    EXPECT_TRUE(editor->applyEnabled());
    EXPECT_EQ(QStringLiteral("Cancel"), editor->cancelCaption());
    EXPECT_EQ(QStringLiteral("Edit mode"), editor->modeHint());

    // Apply (SaveClient(true)) posts and keeps the dialog open, and with nothing pending the
    // caption returns to Close.
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(true); }));
    EXPECT_TRUE(editor->isVisible()) << "Apply keeps the editor open";
    EXPECT_EQ(QStringLiteral("Renamed"), clientValue("E1", "Name1"));
    EXPECT_EQ(QStringLiteral("Close"), editor->cancelCaption());

    type(*editor, "edName1", QStringLiteral("Again"));
    // With a new change pending, No to the cancel question keeps the editor open; Yes closes it
    // and drops "Again", leaving the applied "Renamed" on file.
    prompts.expect(kConfirm, QStringLiteral("Changes have been made!\r\nOkay to cancel?"),
                   {IDYES, IDNO}, IDNO);
    editor->reject();
    EXPECT_TRUE(editor->isVisible());
    prompts.expect(kConfirm, QStringLiteral("Changes have been made!\r\nOkay to cancel?"),
                   {IDYES, IDNO}, IDYES);
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QStringLiteral("Renamed"), clientValue("E1", "Name1"));
}

TEST_F(ClientEditorTest, EditOfAClientGoneMeanwhileClosesTheEditor)
{
    ScriptedPrompter prompts;
    addClient(QStringLiteral("G1"), QStringLiteral("Gone"));
    // The register is placed on G1 before the row is deleted and is not refreshed afterwards, so
    // the editor is given a register row that no longer exists; open() is not used because its
    // refresh and findKey would no longer find G1.
    registerClient->refresh();
    registerClient->setIndexName(QStringLiteral("CLIENT"));
    ASSERT_TRUE(registerClient->findKey({QStringLiteral("G1")}));
    // Another station deletes the client.
    Database other;
    // A second Database connection removes the row, as another station would.
    other.open(ctx().CurrentDatabaseFile, DatabaseOptions());
    Query remove(other, QStringLiteral("DELETE FROM Client WHERE Id = ?"));
    remove.bindValue(0, QStringLiteral("G1"));
    remove.exec();

    prompts.expect(kError, QStringLiteral("Client ID \"G1\" no longer found."), {IDOK}, IDOK);
    // SetMode reports the missing id and only sets closeRequested instead of closing inside setup;
    // the close happens in CloseTimerTick, called directly here, with ResultAbort as the result.
    TqyClient editor(*dm, *registerClient);
    editor.SetMode(TClientMode::Edit);
    EXPECT_TRUE(editor.closeRequested());
    editor.show();
    editor.CloseTimerTick();
    EXPECT_EQ(TqyClient::ResultAbort, editor.result());
    EXPECT_FALSE(editor.isVisible());
}

// --- duplicate ids -------------------------------------------------------------------------

TEST_F(ClientEditorTest, DuplicateIdInNewMode)
{
    struct Case
    {
        const char* name;
        int answer;
        bool stillOpen;
    };
    // The answer to "add another" after a duplicate id decides the outcome: Yes resets the editor,
    // No closes it.
    const Case cases[] = {
        {"Yes starts a fresh client", IDYES, true},
        {"No closes the editor", IDNO, false},
    };
    addClient(QStringLiteral("A1"), QStringLiteral("First"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        auto editor = open(TClientMode::New);
        // A name is typed first so the reset case can show that it clears every field, not only
        // the id.
        type(*editor, "edName1", QStringLiteral("Typed"));
        type(*editor, "edId", QStringLiteral("A1"));
        prompts.expect(
            QStringLiteral("Information"),
            QStringLiteral("Client \"A1\" is already on file!\r\n\r\nDo you want to add another?"),
            {IDYES, IDNO}, c.answer);
        editor->IdExit();
        EXPECT_EQ(c.stillOpen, editor->isVisible());
        // In both cases A1 on file keeps its name: the duplicate is caught at IdExit, before any
        // post.
        EXPECT_EQ(QStringLiteral("First"), clientValue("A1", "Name1"));
        if (c.stillOpen) {
            // Yes leaves a fresh insert with blank fields, the id unlocked and the General page
            // shown; No rejects the dialog and returns the Client table to Browse.
            EXPECT_EQ(TableState::Insert, dm->Client.state());
            EXPECT_EQ(QString(), control(*editor, "edId")->text());
            EXPECT_EQ(QString(), control(*editor, "edName1")->text());
            EXPECT_FALSE(editor->idLocked());
            EXPECT_EQ(TqyClient::pgGeneral, editor->currentPage());
        } else {
            EXPECT_EQ(QDialog::Rejected, editor->result());
            EXPECT_EQ(TableState::Browse, dm->Client.state());
        }
    }
}

TEST_F(ClientEditorTest, CopyTakesStateIdsAndNoPasswords)
{
    // A stored hash lets the test show that a copy takes none of its source's passwords while the
    // source keeps them.
    const QString hash = PasswordHash::hash(QStringLiteral("secret"), 1000);
    addClient(QStringLiteral("A1"), QStringLiteral("Source"),
              {{QStringLiteral("NJ"), QStringLiteral("111")},
               {QStringLiteral("NY"), QStringLiteral("222")}},
              hash);
    ScriptedPrompter prompts;
    // Copy mode asks whether this is a correction before open() returns, so the expectation is set
    // first; Yes leads to CorrectedReturns "1" on the saved copy.
    prompts.expect(kConfirm, QStringLiteral("Are you creating a CORRECTION client?"), {IDYES, IDNO},
                   IDYES);
    auto editor = open(TClientMode::Copy, QStringLiteral("A1"));
    // The copy shows its source's values and source id but starts with a blank id.
    EXPECT_EQ(QStringLiteral("Copy Filer (A1)"), editor->windowTitle());
    EXPECT_EQ(QStringLiteral("Copy filer A1"), editor->modeHint());
    EXPECT_EQ(QString(), control(*editor, "edId")->text());
    EXPECT_EQ(QStringLiteral("Source"), control(*editor, "edName1")->text());
    EXPECT_EQ(QStringLiteral("A1"), control<QLabel>(*editor, "lbSourceId")->text());

    // An id on file is refused and the id stays open for another.
    type(*editor, "edId", QStringLiteral("A1"));
    // An id already on file is refused with an error: runCommand is false, the Id field stays
    // blank and unlocked, and the source's state rows are unchanged.
    prompts.expect(kError, QStringLiteral("Client ID \"A1\" has already been assigned."), {IDOK},
                   IDOK);
    EXPECT_FALSE(runCommand([&] { editor->IdExit(); }));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->idLocked());
    EXPECT_EQ(QString(), field("Id"));
    EXPECT_EQ(QStringList({"NJ", "NY"}), stateRows("A1"));

    type(*editor, "edId", QStringLiteral("B2"));
    // Leaving the box with a free id locks it and copies the source's state rows under B2 straight
    // away, before any save.
    ASSERT_TRUE(runCommand([&] { editor->IdExit(); }));
    EXPECT_TRUE(editor->idLocked());
    EXPECT_EQ(QStringList({"NJ", "NY"}), stateRows("B2"));

    // Saving a copy asks nothing more: the dialog is accepted, passwords are blank, SourceId names
    // A1 and the register moves to B2.
    ASSERT_TRUE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_EQ(QDialog::Accepted, editor->result());
    EXPECT_EQ(QStringLiteral("Source"), clientValue("B2", "Name1"));
    EXPECT_EQ(QStringLiteral("A1"), clientValue("B2", "SourceId"));
    EXPECT_EQ(QStringLiteral("1"), clientValue("B2", "CorrectedReturns"));
    EXPECT_EQ(QString(), clientValue("B2", "Password"));
    EXPECT_EQ(QString(), clientValue("B2", "PasswordA"));
    EXPECT_EQ(hash, clientValue("A1", "Password")) << "the source keeps its own";
    EXPECT_EQ(QStringLiteral("B2"), registerClient->fieldByName("Id").asString());
}

// A user types the id and clicks OK with the mouse straight from the id box: the press moves the
// focus and the release clicks before the deferred work of leaving the box has run. The id is
// checked once, before the save, and never again after it.
TEST_F(ClientEditorTest, OkClickedStraightFromTheIdBoxChecksTheIdOnceBeforeSaving)
{
    // Each case names the single prompt expected after the click, with its answer; a null caption
    // means none, as when a copy is saved to a free id.
    struct Case
    {
        const char* name;
        TClientMode mode;
        const char* typedId;
        // The one prompt that follows the click, and its answer.
        const char* caption;
        const char* text;
        int answer;
        bool saved;
    };
    const Case cases[] = {
        {"a copy to a new id", TClientMode::Copy, "COR", nullptr, nullptr, 0, true},
        {"a copy to an id on file", TClientMode::Copy, "A1", "Error",
         "Client ID \"A1\" has already been assigned.", IDOK, false},
        {"a new client with a new id", TClientMode::New, "N1", "Confirm",
         "Client \"N1\" has been recorded.\r\nDo you want to add another?", IDNO, true},
        {"a new client with an id on file", TClientMode::New, "A1", "Information",
         "Client \"A1\" is already on file!\r\n\r\nDo you want to add another?", IDYES, false},
    };
    addClient(QStringLiteral("A1"), QStringLiteral("Source"),
              {{QStringLiteral("NJ"), QStringLiteral("111")},
               {QStringLiteral("NY"), QStringLiteral("222")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QLatin1String(c.typedId);
        ScriptedPrompter prompts;
        // Copy mode asks its correction question while open() runs, so that expectation must
        // already be queued.
        if (c.mode == TClientMode::Copy)
            prompts.expect(kConfirm, QStringLiteral("Are you creating a CORRECTION client?"),
                           {IDYES, IDNO}, IDYES);
        auto editor = open(c.mode, QStringLiteral("A1"));
        // A new client needs a name and telephone to be saved; in Copy mode these come from the
        // source.
        if (c.mode == TClientMode::New) {
            type(*editor, "edName1", QStringLiteral("Acme Tools"));
            type(*editor, "edTelephoneForQuestions", QStringLiteral("(555) 987-6543"));
        }
        // The buttons list is left empty here, so only the caption, text and answer are given.
        if (c.caption)
            prompts.expect(QLatin1String(c.caption), QLatin1String(c.text), {}, c.answer);
        typeIdAndClick(*editor, id, "btOK");

        // allAnswered confirms the expected prompt appeared, so the id check ran before the save;
        // a saved case that checked the id again after posting would find it on file.
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(!c.saved, editor->isVisible());
        // In every case the source row and its state ids are unchanged, whatever the outcome.
        EXPECT_EQ(QStringLiteral("Source"), clientValue("A1", "Name1"));
        EXPECT_EQ(QStringList({"NJ", "NY"}), stateRows("A1"));
        if (c.saved) {
            EXPECT_EQ(QDialog::Accepted, editor->result());
            EXPECT_NE(QStringLiteral("<missing>"), clientValue(id, "Name1"));
            // A copy takes its source's NJ and NY rows, while a new client starts with none.
            EXPECT_EQ(c.mode == TClientMode::Copy ? QStringList({"NJ", "NY"}) : QStringList(),
                      stateRows(id))
                << "a copy takes its source's state ids";
        } else {
            // A refused id leaves an unposted insert with the id box blank and unlocked for
            // another try.
            EXPECT_EQ(TableState::Insert, dm->Client.state()) << "nothing was posted";
            EXPECT_EQ(QString(), control(*editor, "edId")->text()) << "the id is open again";
            EXPECT_FALSE(editor->idLocked());
        }
    }
}

// --- cancel --------------------------------------------------------------------------------

TEST_F(ClientEditorTest, CancelRemovesOnlyTheStateIdsThisEditorAdded)
{
    addClient(QStringLiteral("E1"), QStringLiteral("Existing"),
              {{QStringLiteral("NY"), QStringLiteral("9")}});
    const QString changed = QStringLiteral("Changes have been made!\r\nOkay to cancel?");
    {
        // Two state rows saved under N1 lock the id. Yes to cancel must delete both and post no
        // client, since the editor added them.
        ScriptedPrompter prompts;
        auto editor = open(TClientMode::New);
        fillNewClient(*editor, QStringLiteral("N1"));
        editor->pages()->setCurrentIndex(TqyClient::pgStateId);
        // The two numbers follow the formats the balloons describe for AL and AR.
        saveState(*editor, QStringLiteral("AL"), QStringLiteral("R123456789"));
        saveState(*editor, QStringLiteral("AR"), QStringLiteral("12345678901"));
        EXPECT_TRUE(editor->idLocked()) << "the rows depend on the id";
        EXPECT_EQ(QStringList({"AL", "AR"}), stateRows("N1"));
        prompts.expect(kConfirm, changed, {IDYES, IDNO}, IDYES);
        editor->reject();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QStringList(), stateRows("N1"));
        EXPECT_EQ(QStringLiteral("<missing>"), clientValue("N1", "Name1"));
    }
    {
        // The id of a client on file typed and never left: its rows are not this editor's.
        ScriptedPrompter prompts;
        auto editor = open(TClientMode::New);
        type(*editor, "edId", QStringLiteral("E1"));
        prompts.expect(kConfirm, changed, {IDYES, IDNO}, IDYES);
        editor->reject();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QStringList({"NY"}), stateRows("E1"));
    }
    {
        // Nor can the rows of a new editor be filed under it.
        ScriptedPrompter prompts;
        auto editor = open(TClientMode::New);
        type(*editor, "edId", QStringLiteral("E1"));
        editor->pages()->setCurrentIndex(TqyClient::pgStateId);
        prompts.expectContaining(QStringLiteral("Information"),
                                 QStringLiteral("is already on file!"), IDNO);
        auto* states = control<QComboBox>(*editor, "cbState");
        choose(states, states->findData(QStringLiteral("NJ")));
        EXPECT_FALSE(runCommand([&] { editor->StateSaveClick(); }));
        EXPECT_EQ(QStringList({"NY"}), stateRows("E1"));
    }
}

// Cancel clicked straight from the id box: the id is checked first, as for OK.
TEST_F(ClientEditorTest, CancelClickedStraightFromTheIdBoxChecksTheIdFirst)
{
    // A1 has one state row, whose survival shows that refusing and cancelling never touch the
    // source.
    addClient(QStringLiteral("A1"), QStringLiteral("Source"),
              {{QStringLiteral("NJ"), QStringLiteral("111")}});
    const QString correction = QStringLiteral("Are you creating a CORRECTION client?");
    {
        SCOPED_TRACE("an id on file is refused and the copy stays open");
        ScriptedPrompter prompts;
        // No to the correction question: these cases concern the id check on Cancel, not
        // correction flags.
        prompts.expect(kConfirm, correction, {IDYES, IDNO}, IDNO);
        auto editor = open(TClientMode::Copy, QStringLiteral("A1"));
        prompts.expect(kError, QStringLiteral("Client ID \"A1\" has already been assigned."),
                       {IDOK}, IDOK);
        typeIdAndClick(*editor, QStringLiteral("A1"), "btCancel");
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(editor->isVisible());
        // After the refusal the id box is blank again, and with nothing to lose a second Cancel
        // closes without a question.
        EXPECT_EQ(QString(), control(*editor, "edId")->text());
        // With the id blank, a second Cancel closes without a question.
        QTest::mouseClick(control<QPushButton>(*editor, "btCancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QStringList({"NJ"}), stateRows("A1"));
    }
    {
        SCOPED_TRACE("a new id takes the state ids, and Cancel takes them back");
        ScriptedPrompter prompts;
        prompts.expect(kConfirm, correction, {IDYES, IDNO}, IDNO);
        auto editor = open(TClientMode::Copy, QStringLiteral("A1"));
        prompts.expect(kConfirm, QStringLiteral("Changes have been made!\r\nOkay to cancel?"),
                       {IDYES, IDNO}, IDYES);
        // A free id is checked when the box is left, which copies A1's rows under C3; Yes to the
        // changes question then removes them and posts nothing.
        typeIdAndClick(*editor, QStringLiteral("C3"), "btCancel");
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QStringList(), stateRows("C3"));
        EXPECT_EQ(QStringLiteral("<missing>"), clientValue("C3", "Name1"));
    }
    {
        SCOPED_TRACE("a new client's id on file: wanting another keeps the editor open");
        ScriptedPrompter prompts;
        // In New mode a duplicate id with Yes to "add another" leaves the editor open on a fresh
        // insert even though Cancel was clicked.
        auto editor = open(TClientMode::New);
        prompts.expect(
            QStringLiteral("Information"),
            QStringLiteral("Client \"A1\" is already on file!\r\n\r\nDo you want to add another?"),
            {IDYES, IDNO}, IDYES);
        typeIdAndClick(*editor, QStringLiteral("A1"), "btCancel");
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(TableState::Insert, dm->Client.state());
        EXPECT_EQ(QString(), control(*editor, "edId")->text());
    }
}

// A name without an id counts as untouched: reject asks nothing, the insert is cancelled, Client
// returns to Browse and the table stays empty.
TEST_F(ClientEditorTest, CancelOfAnUntouchedNewClientAsksNothing)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    type(*editor, "edName1", QStringLiteral("No id yet"));
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(TableState::Browse, dm->Client.state());
    EXPECT_TRUE(dm->Client.isEmpty());
}

// --- state ids -----------------------------------------------------------------------------

TEST_F(ClientEditorTest, StateIdPage)
{
    addClient(QStringLiteral("S1"), QStringLiteral("States"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("S1"));
    // On the State ID page, Save needs a chosen state and Delete needs at least one row; calling
    // StateSaveClick with no state gives the "State requires input" error.
    editor->pages()->setCurrentIndex(TqyClient::pgStateId);
    auto* save = control<QPushButton>(*editor, "btStateSave");
    auto* remove = control<QPushButton>(*editor, "btStateDelete");
    EXPECT_FALSE(save->isEnabled()) << "no state chosen";
    EXPECT_FALSE(remove->isEnabled()) << "no rows";

    prompts.expect(kError, QStringLiteral("Field \"State\" requires input."), {IDOK}, IDOK);
    EXPECT_FALSE(runCommand([&] { editor->StateSaveClick(); }));

    // After a save the state list is cleared to -1, ready for the next entry.
    saveState(*editor, QStringLiteral("UT"), QStringLiteral("W12345"));
    EXPECT_EQ(QStringList({"UT"}), stateRows("S1"));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(-1, control<QComboBox>(*editor, "cbState")->currentIndex()) << "state cleared";

    // Leaving the list on a state with a row shows that row.
    auto* states = control<QComboBox>(*editor, "cbState");
    // The ID edit is emptied first so the value that StateListExit fills in can only come from the
    // stored UT row.
    control(*editor, "edStateID")->clear();
    choose(states, states->findData(QStringLiteral("UT")));
    editor->StateListExit();
    EXPECT_EQ(QStringLiteral("W12345"), control(*editor, "edStateID")->text());

    // Saving the same state again changes its row.
    saveState(*editor, QStringLiteral("UT"), QStringLiteral("W999"));
    EXPECT_EQ(QStringList({"UT"}), stateRows("S1"));
    EXPECT_EQ(QStringLiteral("W999"), dm->Csid.fieldByName("StateID").asString());

    // With ConfirmDeletes on, deleting asks with the state's code; once the last row is gone
    // Delete disables again.
    prompts.expect(kConfirm, QStringLiteral("Okay to delete\r\nUT?"), {IDYES, IDNO}, IDYES);
    ASSERT_TRUE(runCommand([&] { editor->StateDeleteClick(); }));
    EXPECT_EQ(QStringList(), stateRows("S1"));
    EXPECT_FALSE(remove->isEnabled());

    // With ConfirmDeletes off the delete asks nothing, so no prompt is queued before it.
    ctx().prefs.ConfirmDeletes = false;
    saveState(*editor, QStringLiteral("GA"), QStringLiteral("123"));
    ASSERT_TRUE(runCommand([&] { editor->StateDeleteClick(); })) << "asked nothing";
    EXPECT_EQ(QStringList(), stateRows("S1"));
}

// Every row of the grid names its own state, not only the row the cursor is on.
TEST_F(ClientEditorTest, EachStateRowShowsItsName)
{
    addClient(QStringLiteral("S2"), QStringLiteral("Two States"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("S2"));
    editor->pages()->setCurrentIndex(TqyClient::pgStateId);
    saveState(*editor, QStringLiteral("OH"), QStringLiteral("51-123"));
    saveState(*editor, QStringLiteral("UT"), QStringLiteral("W12345"));
    // Column 1 of the grid holds the state code and column 2 its name; every row is checked, not
    // only the current one.
    const QAbstractItemModel* grid = editor->findChild<QTableView*>("grStateIds")->model();
    ASSERT_EQ(2, grid->rowCount());
    QStringList shown;
    for (int row = 0; row < grid->rowCount(); ++row)
        shown << grid->index(row, 1).data().toString() + " " +
                     grid->index(row, 2).data().toString();
    EXPECT_EQ(QStringList({"OH Ohio", "UT Utah"}), shown);
}

TEST_F(ClientEditorTest, StateIdBalloons)
{
    struct Case
    {
        const char* state;
        const char* balloon;
    };
    // Each code's expected balloon as "title|text"; NY has none, so only the closing "|" is
    // expected.
    const Case cases[] = {
        {"AL",
         "Alabama Employer Account Number|Numbers 700,000 and above - R followed by 9 digits"},
        {"AR", "State of Arkansas ID Number|Enter your 11 digit state registration number"},
        {"IN", "Indiana Taxpayer ID|Enter your TID# (10 digits) followed by the LOC# (3 digits)"},
        {"NJ", "New Jersey Taxpayer ID|Enter your 9 digit FEIN plus 3 digit suffix"},
        {"99",
         "New Jersey Family Leave Insurance|Enter your Family Leave Insurance Plan ID Number"},
        {"UT",
         "Utah Withholding Tax License Number|This number is located on the employer's TC-96 form"},
        {"GA", "Georgia State Control Number|Include digits, alpha characters, NO hyphens"},
        {"NY", nullptr},
    };
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    auto* states = control<QComboBox>(*editor, "cbState");
    QLineEdit* stateId = control(*editor, "edStateID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The list is cleared after choosing, so only balloons raised by the focus change are
        // compared.
        choose(states, states->findData(QLatin1String(c.state)));
        shell.balloons.clear();
        // Entering the ID edit shows the chosen state's hint when it has one; leaving it records
        // an empty balloon, the "|" that ends every case.
        focus(stateId, QEvent::FocusIn);
        focus(stateId, QEvent::FocusOut);
        QStringList expected;
        if (c.balloon)
            expected << QLatin1String(c.balloon);
        expected << QStringLiteral("|");
        EXPECT_EQ(expected, shell.balloons);
    }
}

// --- delete password -----------------------------------------------------------------------

TEST_F(ClientEditorTest, DeletePasswordIsSetCheckedAndErased)
{
    addClient(QStringLiteral("P1"), QStringLiteral("Protected"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("P1"));
    // newTitles records each title of the password-setting dialog, showing which step the editor
    // took.
    std::vector<QString> newTitles;
    QString newPassword;
    // Each hook replaces the named dialog's run: it fills the fields and returns Accepted, so no
    // window opens. The setting dialog gets the same text in Password and Verify.
    ScopedDialogHook newHook(QStringLiteral("TfmPasswordDlg"), [&](QDialog& dialog) {
        newTitles.push_back(dialog.windowTitle());
        dialog.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(newPassword);
        dialog.findChild<QLineEdit*>(QStringLiteral("Verify"))->setText(newPassword);
        return int(QDialog::Accepted);
    });
    QString entered;
    ScopedDialogHook askHook(QStringLiteral("TfmGetPasswordDlg"), [&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(entered);
        return int(QDialog::Accepted);
    });
    const auto stored = [&] { return clientValue("P1", "Password"); };

    // With no password yet, only the setting dialog runs, titled "Enter Delete Password". The
    // stored value is a hash that verifies against the typed text, and the record is posted.
    newPassword = QStringLiteral("Secret1");
    ASSERT_TRUE(runCommand([&] { editor->PasswordClick(); }));
    EXPECT_EQ(std::vector<QString>{"Enter Delete Password"}, newTitles);
    EXPECT_NE(QStringLiteral("Secret1"), stored()) << "never the typed text";
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Secret1"), stored()));
    EXPECT_EQ(TableState::Browse, dm->Client.state()) << "posted";

    const QString first = stored();
    // A wrong current password is refused with "Access denied!": runCommand is false, the hash is
    // unchanged and no setting dialog runs.
    entered = QStringLiteral("wrong");
    prompts.expect(kError, QStringLiteral("Access denied!"), {IDOK}, IDOK);
    EXPECT_FALSE(runCommand([&] { editor->PasswordClick(); }));
    EXPECT_EQ(first, stored());
    EXPECT_EQ(1u, newTitles.size());

    // The right password followed by No to erasing opens the setting dialog titled "Enter New
    // Password" and stores a hash of Other2.
    entered = QStringLiteral("Secret1");
    newPassword = QStringLiteral("Other2");
    prompts.expect(kConfirm, QStringLiteral("Do you want to erase this filer's password?"),
                   {IDYES, IDNO}, IDNO);
    ASSERT_TRUE(runCommand([&] { editor->PasswordClick(); }));
    EXPECT_EQ(QStringLiteral("Enter New Password"), newTitles.back());
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Other2"), stored()));

    // Yes to erasing blanks the stored password without opening a setting dialog, so the count
    // stays at two.
    entered = QStringLiteral("Other2");
    prompts.expect(kConfirm, QStringLiteral("Do you want to erase this filer's password?"),
                   {IDYES, IDNO}, IDYES);
    ASSERT_TRUE(runCommand([&] { editor->PasswordClick(); }));
    EXPECT_EQ(QString(), stored());
    EXPECT_EQ(2u, newTitles.size());
}

TEST_F(ClientEditorTest, DeletePasswordWaitsForTheId)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    // The password button stays disabled until the id is locked, and here the id is locked by
    // saving a state row.
    EXPECT_FALSE(control<QPushButton>(*editor, "btPassword")->isEnabled());
    fillNewClient(*editor, QStringLiteral("W1"));
    editor->pages()->setCurrentIndex(TqyClient::pgStateId);
    saveState(*editor, QStringLiteral("NJ"), QStringLiteral("1"));
    EXPECT_TRUE(control<QPushButton>(*editor, "btPassword")->isEnabled());
    prompts.expect(kConfirm, QStringLiteral("Okay to delete\r\nNJ?"), {IDYES, IDNO}, IDYES);
    // Deleting the last state row unlocks the id, since nothing depends on it any more, and the
    // button disables again.
    ASSERT_TRUE(runCommand([&] { editor->StateDeleteClick(); }));
    EXPECT_FALSE(editor->idLocked()) << "no rows depend on the id any more";
    EXPECT_FALSE(control<QPushButton>(*editor, "btPassword")->isEnabled());
}

// --- page requests and keys ----------------------------------------------------------------

TEST_F(ClientEditorTest, PageRequestsAreHonouredOnce)
{
    struct Case
    {
        const char* name;
        const char* activeForm;
        // requestLeft marks cases where the request must survive, either because a different form
        // asked for it or because no tax-form window is active.
        const char* askedBy; // the window that made the request
        ClientPageRequest request;
        int page;
        const char* focused;
        bool requestLeft;
    };
    const Case cases[] = {
        {"routing number", "1099-INT", "1099-INT", ClientPageRequest::RoutingTransit,
         TqyClient::pgGeneral, "edRTN", false},
        {"customize", "1099-MISC", "1099-MISC", ClientPageRequest::Customize,
         TqyClient::pgCustomize, "ckSuppressInstructionsA", false},
        {"1098-T instructions", "1098-T", "1098-T", ClientPageRequest::Instructions1098T,
         TqyClient::pg1098TInstructions, "meInstructions", false},
        {"1098 setup", "1098", "1098", ClientPageRequest::Setup1098, TqyClient::pg1098Setup,
         "edTotalShares", false},
        {"1098 setup asked from another form", "1098-T", "1098", ClientPageRequest::Setup1098,
         TqyClient::pgGeneral, "edName1", true},
        {"no tax-form window", "", "1099-MISC", ClientPageRequest::Customize, TqyClient::pgGeneral,
         "edName1", true},
    };
    addClient(QStringLiteral("Q1"), QStringLiteral("Requests"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // askedBy holds the window that made the request; TakeClientPageRequest is expected to
        // clear it when the request is honoured, which the last check confirms.
        std::map<ClientPageRequest, QString> askedBy{{c.request, QLatin1String(c.askedBy)}};
        // Both lambdas capture by reference the loop's case and map, which stay alive for the
        // whole loop, and open() copies links into each editor.
        links.activeTaxForm = [&] { return QLatin1String(c.activeForm); };
        links.takePageRequest = [&](ClientPageRequest r, const QString& activeForm) {
            return TakeClientPageRequest(askedBy[r], activeForm);
        };
        // Two runs per case: a request is honoured on the first open only; the second open, or any
        // open whose request is left, shows General with edName1 focused.
        for (int run = 0; run < 2; ++run) {
            auto editor = open(TClientMode::Edit, QStringLiteral("Q1"));
            const bool honoured = run == 0 && !c.requestLeft;
            EXPECT_EQ(honoured ? c.page : int(TqyClient::pgGeneral), editor->currentPage()) << run;
            EXPECT_EQ(honoured ? QLatin1String(c.focused) : QLatin1String("edName1"),
                      editor->focusWidget()->objectName());
            // The Customize and 1098-T instructions tabs are hidden unless their own request is
            // honoured.
            EXPECT_EQ(honoured && c.request == ClientPageRequest::Customize,
                      editor->pages()->isTabVisible(TqyClient::pgCustomize));
            EXPECT_EQ(honoured && c.request == ClientPageRequest::Instructions1098T,
                      editor->pages()->isTabVisible(TqyClient::pg1098TInstructions));
            EXPECT_EQ(c.requestLeft, !askedBy[c.request].isEmpty());
        }
    }
}

TEST_F(ClientEditorTest, ShadowedArrowButtonsTurnTheVisiblePages)
{
    addClient(QStringLiteral("K1"), QStringLiteral("Keys"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("K1"));
    // TShadowButton is looked up directly and both are asserted present before use, since the
    // clicks below dereference them.
    auto* prior = editor->findChild<TShadowButton*>(QStringLiteral("btPriorTab"));
    auto* next = editor->findChild<TShadowButton*>(QStringLiteral("btNextTab"));
    ASSERT_TRUE(prior && next);
    EXPECT_EQ(QStringLiteral("Prior tab\n(Page Up)"), prior->toolTip());
    EXPECT_EQ(QStringLiteral("Next tab\n(Page Down)"), next->toolTip());
    // From General, Prior wraps to 1098 Setup, skipping the hidden tabs; Next comes back to
    // General and then moves on to Corporate.
    prior->click();
    EXPECT_EQ(TqyClient::pg1098Setup, editor->currentPage()) << "hidden pages are skipped";
    next->click();
    EXPECT_EQ(TqyClient::pgGeneral, editor->currentPage());
    next->click();
    EXPECT_EQ(TqyClient::pgCorporate, editor->currentPage());
}

TEST_F(ClientEditorTest, PageKeysWrapOverVisiblePagesAndF8Saves)
{
    addClient(QStringLiteral("K1"), QStringLiteral("Keys"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("K1"));
    // PageUp and PageDown turn the visible pages in the same wrapping way, whether sent to the
    // dialog or to an edit inside it.
    QTest::keyClick(editor.get(), Qt::Key_PageUp);
    EXPECT_EQ(TqyClient::pg1098Setup, editor->currentPage()) << "hidden pages are skipped";
    QTest::keyClick(editor.get(), Qt::Key_PageDown);
    EXPECT_EQ(TqyClient::pgGeneral, editor->currentPage());
    QTest::keyClick(control(*editor, "edName1"), Qt::Key_PageDown);
    EXPECT_EQ(TqyClient::pgCorporate, editor->currentPage());

    // F8 is ignored while OK is disabled; once "nyc" has been typed and stored as "NYC", F8 saves
    // and closes the editor.
    QTest::keyClick(editor.get(), Qt::Key_F8);
    EXPECT_TRUE(editor->isVisible()) << "F8 does nothing while OK is disabled";
    type(*editor, "edOfficeCode", QStringLiteral("nyc"));
    QTest::keyClick(editor.get(), Qt::Key_F8);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(QStringLiteral("NYC"), clientValue("K1", "OfficeCode"));
}

TEST_F(ClientEditorTest, SmallCommandsOfTheEditor)
{
    ScriptedPrompter prompts;
    QStringList notes;
    QList<QUrl> pages;
    // Records each notes caption and whether it was read-only; Notes is expected to pass the
    // client's name as the caption.
    links.editNotes = [&](Table&, const QString& caption, bool readOnly) {
        notes << caption + (readOnly ? QStringLiteral(" (read-only)") : QString());
    };
    // The desktop opener is replaced so a link click records its URL, and the scope guard restores
    // it even when an assertion ends the test early.
    setDesktopOpener([&](const QUrl& url) {
        pages << url;
        return true;
    });
    const auto restoreOpener = qScopeGuard([] { setDesktopOpener(nullptr); });
    auto editor = open(TClientMode::New);
    type(*editor, "edName1", QStringLiteral("Acme"));
    type(*editor, "edTelephoneForQuestions", QStringLiteral("(555) 111-2222"));
    type(*editor, "edContactForQuestions", QStringLiteral("Lee"));
    // Copy Contact copies the contact for questions and its telephone into the W-3 contact fields.
    ASSERT_TRUE(runCommand([&] { editor->CopyContactClick(); }));
    EXPECT_EQ(QStringLiteral("Lee"), control(*editor, "edContact")->text());
    EXPECT_EQ(QStringLiteral("(555) 111-2222"), field("Telephone"));

    click(*editor, "btNotes");
    EXPECT_EQ(QStringList{"Acme"}, notes);

    // Each page's help opens a "What's this?" message whose text holds that page's topic.
    const std::pair<int, const char*> helps[] = {{TqyClient::pgGeneral, "(topic 1400)"},
                                                 {TqyClient::pgStateId, "(topic 1430)"},
                                                 {TqyClient::pg1098Setup, "(topic 1450)"}};
    for (const auto& [page, topic] : helps) {
        prompts.expectContaining("What's this?", QLatin1String(topic), IDOK);
        editor->pages()->setCurrentIndex(page);
        click(*editor, "btHelp");
        EXPECT_TRUE(prompts.allAnswered()) << topic;
    }

    // Clicking the image opens a URL whose query must be exactly "stock=QY-PS1099".
    QTest::mouseClick(control<QLabel>(*editor, "imPressureSeal"), Qt::LeftButton);
    ASSERT_EQ(1, pages.size());
    EXPECT_EQ(QStringLiteral("stock=QY-PS1099"), pages.front().query());
}

// The W-3 contact's copy button shows while the focus is in its group, and keeps its place
// while hidden: E-Mail and Fax below stand still, so that a click aimed at E-Mail after the W-3
// contact was typed lands in E-Mail.
TEST_F(ClientEditorTest, TheW3CopyButtonMovesNoOtherControl)
{
    addClient(QStringLiteral("K1"), QStringLiteral("Keys"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("K1"));
    QApplication::setActiveWindow(editor.get());
    editor->pages()->setCurrentIndex(TqyClient::pgContacts);
    auto* copy = control<QPushButton>(*editor, "btCopyContact");
    QLineEdit* email = control(*editor, "edEMail");
    QLineEdit* fax = control(*editor, "edFax");
    // The events a click queues are processed at once, so focus-driven showing and hiding has
    // finished before the next check.
    const auto clickOn = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // Where the two stand in the dialog once its layouts have settled.
    const auto places = [&] {
        // Processing events first lets the layouts finish moving widgets after a button was shown
        // or hidden.
        QCoreApplication::processEvents();
        return QList<QPoint>{email->mapTo(editor.get(), QPoint()),
                             fax->mapTo(editor.get(), QPoint())};
    };

    // The focus is outside the W-3 group, so the copy button is hidden; the positions taken now
    // are the reference.
    clickOn(control(*editor, "edContactForQuestions"));
    ASSERT_FALSE(copy->isVisible());
    const QList<QPoint> hidden = places();
    // Focus inside the group shows the button, and E-Mail and Fax must not move.
    clickOn(control(*editor, "edTelephone"));
    ASSERT_TRUE(copy->isVisible()) << "the focus is in the W-3 contact group";
    EXPECT_EQ(places(), hidden);

    clickOn(control(*editor, "edContact"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pat"));
    ASSERT_TRUE(copy->isVisible());
    // The aim is taken while the button is visible, as a user sees the dialog; the click then
    // moves the focus out and hides the button, and E-Mail must still be under the aim and receive
    // the typing.
    const QPoint aim = email->mapTo(editor.get(), email->rect().center());
    clickOn(editor->childAt(aim));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(places(), hidden);
    EXPECT_EQ(editor->childAt(aim), email) << "E-Mail is still where the click was aimed";
    EXPECT_EQ(QApplication::focusWidget(), email);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pay@acme.example"));
    EXPECT_EQ(email->text(), QStringLiteral("pay@acme.example"));
}

// The client's name shows above the tabs on every page but General, and keeps its place while
// hidden: the tabs stand still as the user goes from page to page, so that a click at a tab's
// lower edge right after a click on another tab lands on that tab, not in the page.
TEST_F(ClientEditorTest, TheTabsStandStillFromPageToPage)
{
    addClient(QStringLiteral("K1"), QStringLiteral("Keys Hardware"));
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::Edit, QStringLiteral("K1"));
    QApplication::setActiveWindow(editor.get());
    QTabWidget* pages = editor->pages();
    QTabBar* tabs = pages->tabBar();
    auto* name = control<QLabel>(*editor, "lbName");
    ASSERT_EQ(pages->currentIndex(), TqyClient::pgGeneral);
    ASSERT_FALSE(name->isVisible());
    // Where the tab bar and the page stand in the dialog once its layouts have settled.
    const auto places = [&] {
        QCoreApplication::processEvents();
        return QList<QPoint>{tabs->mapTo(editor.get(), QPoint()),
                             pages->currentWidget()->mapTo(editor.get(), QPoint())};
    };
    const QList<QPoint> onGeneral = places();
    // A click at a point of the dialog, on whatever stands there.
    const auto clickAt = [&](QPoint point) {
        // The widget at the point is clicked at the matching local position; its name and class
        // are returned so that a failed check says where the click landed.
        QWidget* target = editor->childAt(point);
        EXPECT_NE(target, nullptr);
        if (target)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(editor.get(), point));
        return target ? target->objectName().toStdString() + " (" +
                            target->metaObject()->className() + ")"
                      : std::string();
    };
    // The tab's horizontal centre, fromBottom pixels above its lower edge: half the height gives
    // the middle of the tab, and 2 gives a point just inside its bottom edge.
    const auto tabPoint = [&](int tab, int fromBottom) {
        const QRect rect = tabs->tabRect(tab);
        return tabs->mapTo(editor.get(), QPoint(rect.center().x(), rect.bottom() - fromBottom));
    };

    // Leaving General shows the name above the tabs, and the tab bar and page must stay where they
    // were on General.
    clickAt(tabPoint(TqyClient::pgCorporate, tabs->tabRect(TqyClient::pgCorporate).height() / 2));
    ASSERT_EQ(pages->currentIndex(), TqyClient::pgCorporate);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(places(), onGeneral);
    // Each tab's lower edge as the pointer finds it on the Corporate page, clicked in turn.
    QList<QPoint> aims;
    // The aims are taken on Corporate, where the name is visible, so any movement of the tabs on
    // the way back to General would send a click into the page.
    for (int tab = 0; tab < pages->count(); ++tab)
        aims << tabPoint(tab, 2);
    // The sequence covers each visibility change of the name: off to on, on to on, on to off and
    // off again.
    for (const int tab : {TqyClient::pgGeneral, TqyClient::pgContacts, TqyClient::pgGeneral,
                          TqyClient::pgCorporate}) {
        SCOPED_TRACE(tab);
        const std::string target = clickAt(aims[tab]);
        EXPECT_EQ(pages->currentIndex(), tab) << "the click landed in " << target;
        EXPECT_EQ(places(), onGeneral);
        EXPECT_EQ(name->isVisible(), tab != TqyClient::pgGeneral);
    }
}

TEST_F(ClientEditorTest, DuplicateIdReachingThePostLeavesTheRecordInEdit)
{
    ScriptedPrompter prompts;
    auto editor = open(TClientMode::New);
    fillNewClient(*editor, QStringLiteral("D1"));
    // Another station files the same id after the id was checked.
    Table other(dm->CurrentYear(), QStringLiteral("Client"));
    other.open();
    other.insert();
    other.fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("D1"));
    other.fieldByName(QStringLiteral("Name1")).setAsString(QStringLiteral("Elsewhere"));
    other.post();

    // The post fails with a duplicate key error; runCommand is false, the editor stays open with
    // its record still in Insert, and the other station's row is kept.
    prompts.expectContaining(kError, QStringLiteral(". Modify the record and try again."), IDOK);
    EXPECT_FALSE(runCommand([&] { editor->SaveClient(false); }));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(TableState::Insert, dm->Client.state());
    EXPECT_EQ(QStringLiteral("Elsewhere"), clientValue("D1", "Name1"));
}

} // namespace

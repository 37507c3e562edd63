/*
 * Tests the tax form window's services other than printing: listing the clients that issued a
 * non-void return to a TIN, setting and clearing a form's password, and opening the USPS ZIP code
 * lookup for an address. ServicesTest writes return tables and rows straight into the current
 * year's database and opens the 1099-MISC window of client 1001. Dialogs are answered by hooks
 * keyed by class name and message boxes by a ScriptedPrompter, and commands run through
 * runCommand. Stored fields are read back with SQL to check what reached the database.
 */
#include "TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "datastore/tables/TableCatalog.h"
#include "platform/Registry.h"
#include "taxform/DbControls.h"
#include "taxform/LocateFilersDialog.h"
#include "taxform/ReturnEntryWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace {

// The TIN searched in the filers tests; returns for other TINs are added next to it.
const QString kTin = QStringLiteral("123456789");

class ServicesTest : public TaxFormTest
{
protected:
    // One return in the client's table of the code; the W-2c tables keep the TIN as the SSN.
    void addReturn(const QString& code, const QString& clientId, const QString& tin,
                   bool isVoid = false)
    {
        // The form table with an empty client id is ensured first, then the client's own table,
        // whose name is the code followed by the id.
        ASSERT_TRUE(dm->EnsureFormTable(code, QString()));
        ASSERT_TRUE(dm->EnsureFormTable(code, clientId));
        Table returns(dm->CurrentYear(), code + clientId);
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString(clientId);
        // W-2c tables hold the number in SSN and have no TINType column.
        if (code == "TW2C") {
            returns.fieldByName("SSN").setAsString(tin);
        } else {
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(tin);
        }
        returns.fieldByName("Void").setAsBool(isVoid);
        returns.post();
    }

    // The 1099-MISC window of client 1001, which has returns and no password.
    TTaxChild& openMisc()
    {
        // A return is added only if the table is missing, so calling this twice in one test does
        // not add a second return.
        if (!dm->CurrentYear().tableExists("T00A1001"))
            addReturn("T00A", "1001", "987654321");
        EXPECT_TRUE(open(ftMISC));
        return *misc();
    }

    QString storedField(const QString& clientId, const QString& field)
    {
        // The column name is placed in quotes inside the statement, while the client id is bound
        // as a value.
        Query query(dm->CurrentYear(), "SELECT \"" + field + "\" FROM Client WHERE Id = ?");
        query.bindValue(0, clientId);
        query.exec();
        // A missing client row gives an empty string, the same as an empty field.
        return query.next() ? query.value(0).toString() : QString();
    }
};

// What the filers list showed when it ran.
struct FilersShown
{
    // How many times the list ran; zero shows that it never opened.
    int runs = 0;
    QString caption;
    QList<QStringList> rows;
    // How many returns the list counted but did not show.
    int hidden = 0;
    QString hiddenText;
    bool hiddenVisible = false;
    bool closed = false;
};

DialogHook readFilers(FilersShown& shown)
{
    // shown is captured by reference, so the FilersShown must outlive the hook.
    return [&shown](QDialog& dialog) {
        auto& filers = static_cast<TfmLocateFilers&>(dialog);
        ++shown.runs;
        shown.caption = filers.windowTitle();
        QTableWidget* list = filers.list();
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->item(row, column)->text();
            shown.rows << cells;
        }
        shown.hidden = filers.HiddenCount();
        shown.hiddenText = filers.hiddenNotice()->text();
        shown.hiddenVisible = !filers.hiddenNotice()->isHidden();
        // Close ends the list; the hook's own answer then does not count.
        filers.findChild<QPushButton*>("btClose")->click();
        shown.closed = !filers.isVisible();
        return int(QDialog::Rejected);
    };
}

// --- filers of a TIN ---------------------------------------------------------------------------

TEST_F(ServicesTest, FilersListShowsNonVoidReturnsOfOpenClientsAndCountsTheProtected)
{
    addClient("2002");
    addClient("3003");
    // The void return is left out of the list but still uses a counter, so 1001's listed return
    // has counter 2.
    addReturn("T00A", "1001", kTin, true);
    addReturn("T00A", "1001", kTin);
    addReturn("T00A", "1001", "987654321");
    addReturn("TW2C", "2002", kTin);
    addReturn("T00A", "3003", kTin);
    // Client 3003's 1099-MISC password has not been given in this run, so its return must only be
    // counted as hidden.
    setPassword("3003", "PasswordA", "guarded");
    // A table whose columns do not fit the search is passed over; the walk goes on.
    TableDef odd = ReturnTableDefinitionOf("TW2C")("4004");
    odd.name = "T00A4004";
    dm->CurrentYear().createTable(odd);
    TTaxChild& window = openMisc();

    FilersShown shown;
    ScopedDialogHook hook("TfmLocateFilers", readFilers(shown));
    EXPECT_TRUE(runCommand([&] { window.LocateFilers(kTin); }));

    EXPECT_EQ(1, shown.runs);
    EXPECT_TRUE(shown.closed);
    EXPECT_EQ(QStringLiteral("Filers Who Issued a (Non-Void) Return to TIN = 123456789"),
              shown.caption);
    // The TIN is shown with dashes and the counter is padded to ten digits.
    const QList<QStringList> expected{
        {"1001", "1099-MISC", "123-45-6789", "0000000002"},
        {"2002", "W-2C", "123-45-6789", "0000000001"},
    };
    EXPECT_EQ(expected, shown.rows);
    EXPECT_EQ(1, shown.hidden);
    EXPECT_TRUE(shown.hiddenVisible);
    EXPECT_EQ(QStringLiteral("1 more return is not listed: its client's password for that form "
                             "has not been entered since the program was started."),
              shown.hiddenText);
}

TEST_F(ServicesTest, FilersListFollowsThePasswordsGivenInThisRun)
{
    // Each case searches its own TIN, issued by the open client (O), by a 1099-MISC client (M)
    // and by a W-2c client (W), listed in that order; the password goes to the M or W client.
    struct Case
    {
        const char* name;
        char guarded; // 'W', 'M' or 0 for none
        const char* field;
        QString password;
        int acceptedType; // -1: nothing accepted
        const char* listed;
        int hidden;
    };
    // Each case searches 100000000 plus its index, so returns left from earlier cases never match.
    // The W client's id is "2" and the M client's "3" followed by the index, so the second case
    // uses 22 and 32.
    const Case cases[] = {
        {"no passwords", 0, nullptr, {}, -1, "OMW", 0},
        {"password not given", 'M', "PasswordA", "x", -1, "OW", 1},
        {"password accepted in this run", 'M', "PasswordA", "x", ftMISC, "OMW", 0},
        {"database password", 'M', "PasswordA", ctx().prefs.DatabasePassword, -1, "OMW", 0},
        {"another form's password", 'M', "PasswordB", "x", -1, "OMW", 0},
        {"W-2 password guards W-2c", 'W', "PasswordW2", "x", ftW2C, "OM", 1},
    };
    TTaxChild& window = openMisc();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++index;
        const QString tin = QString::number(100000000 + index);
        const auto id = [index](char role) {
            return role == 'O' ? QStringLiteral("1001")
                               : QString(role == 'W' ? "2" : "3") + QString::number(index);
        };
        addClient(id('W'));
        addClient(id('M'));
        addReturn("T00A", id('O'), tin);
        addReturn("TW2C", id('W'), tin);
        addReturn("T00A", id('M'), tin);
        if (c.guarded) {
            setPassword(id(c.guarded), c.field, c.password);
            if (c.acceptedType >= 0)
                ctx().acceptedPasswords.accept(id(c.guarded), c.acceptedType);
        }

        FilersShown shown;
        ScopedDialogHook hook("TfmLocateFilers", readFilers(shown));
        EXPECT_TRUE(runCommand([&] { window.LocateFilers(tin); }));
        QStringList listed, expected;
        for (const QStringList& row : shown.rows)
            listed << row.first();
        for (const char* role = c.listed; *role; ++role)
            expected << id(*role);
        EXPECT_EQ(expected, listed);
        EXPECT_EQ(c.hidden, shown.hidden);
        EXPECT_EQ(c.hidden > 0, shown.hiddenVisible);
    }
}

TEST_F(ServicesTest, BlankTinGivesTheSearchErrorBalloonAndNoList)
{
    TTaxChild& window = openMisc();
    FilersShown shown;
    ScopedDialogHook hook("TfmLocateFilers", readFilers(shown));
    // A TIN of blanks only counts as no TIN: the search error balloon appears and the list never
    // opens.
    EXPECT_TRUE(runCommand([&] { window.LocateFilers("         "); }));
    EXPECT_EQ(0, shown.runs);
    EXPECT_EQ(QStringLiteral("Search Error"), main->lastBalloonTitle());
    EXPECT_EQ(QStringLiteral("A TIN has not been specified"), main->lastBalloonText());
}

// --- per-form password -------------------------------------------------------------------------

TEST_F(ServicesTest, SetPasswordStoresAHashAndNothingInTheRegistry)
{
    TTaxChild& window = openMisc();
    QString caption;
    ScopedDialogHook hook("TfmPasswordDlg", [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        // Both boxes get the same text, so the dialog accepts the new password.
        dialog.findChild<QLineEdit*>("Password")->setText("Open Sesame");
        dialog.findChild<QLineEdit*>("Verify")->setText("Open Sesame");
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    prompts.expect("", "Password has been successfully recorded.", {IDOK}, IDOK);
    EXPECT_TRUE(runCommand([&] { window.SetPassword(); }));

    EXPECT_EQ(QStringLiteral("Enter Password for 1099-MISC"), caption);
    const QString stored = storedField("1001", "PasswordA");
    // What is stored must be a well-formed hash that verifies against the password and does not
    // contain the password itself.
    EXPECT_TRUE(PasswordHash::isWellFormed(stored)) << stored;
    EXPECT_TRUE(PasswordHash::verify("Open Sesame", stored));
    EXPECT_FALSE(stored.contains("Open Sesame"));
    EXPECT_TRUE(window.passwordProtected());
    // Setting the password also marks the window protected and records the password as accepted
    // for this client and form in this run.
    EXPECT_TRUE(ctx().acceptedPasswords.accepted("1001", ftMISC));
    // The password must leave nothing under that registry key.
    EXPECT_FALSE(Registry("QUILLARY").keyExists("SAM"));
}

TEST_F(ServicesTest, SetPasswordCancelledStoresNothing)
{
    TTaxChild& window = openMisc();
    ScopedDialogHook hook("TfmPasswordDlg", [](QDialog&) { return int(QDialog::Rejected); });
    ScriptedPrompter prompts;
    EXPECT_TRUE(runCommand([&] { window.SetPassword(); }));
    // Rejecting the dialog stores nothing and shows no message.
    EXPECT_TRUE(storedField("1001", "PasswordA").isEmpty());
    EXPECT_FALSE(window.passwordProtected());
}

TEST_F(ServicesTest, ClearPasswordAsksForTheDeletionPasswordAndConfirmation)
{
    struct Case
    {
        const char* name;
        // The client's deletion password, stored in its "Password" field.
        QString deletionPassword;     // empty: the client has none
        std::optional<QString> entry; // nothing: the prompt is cancelled (or not expected)
        int confirm;                  // 0: the question is not reached
        bool cleared;
    };
    const Case cases[] = {
        {"no deletion password", {}, std::nullopt, IDYES, true},
        {"right deletion password", "Erase", QString("Erase"), IDYES, true},
        {"wrong deletion password", "Erase", QString("erase"), 0, false},
        {"prompt cancelled", "Erase", std::nullopt, 0, false},
        {"No to the question", {}, std::nullopt, IDNO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form password is cleared before opening, so the window opens without asking for it.
        setPassword("1001", "PasswordA", QString());
        TTaxChild& window = openMisc();
        setPassword("1001", "Password", c.deletionPassword);
        // Deletion and form passwords are set only after the window is open, so clearing is what
        // is tested.
        setPassword("1001", "PasswordA", "form");
        window.SetPasswordProtected(true);

        QStringList captions;
        ScopedDialogHook hook("TfmGetPasswordDlg", [&](QDialog& dialog) {
            captions << dialog.windowTitle() << dialog.findChild<QGroupBox*>("GroupBox1")->title();
            if (!c.entry)
                return int(QDialog::Rejected);
            dialog.findChild<QLineEdit*>("Password")->setText(*c.entry);
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        if (c.entry && c.confirm == 0)
            prompts.expect("", "Access denied!", {IDOK}, IDOK);
        if (c.confirm != 0)
            prompts.expect("", "Okay to clear this client's 1099-MISC password?", {IDYES, IDNO},
                           c.confirm);
        // Only a cleared password brings the closing success message.
        if (c.cleared)
            prompts.expect("", "Password has been successfully cleared.", {IDOK}, IDOK);

        runCommand([&] { window.ClearPassword(); });

        EXPECT_TRUE(prompts.allAnswered());
        // The deletion password prompt must appear only when the client has one, and then with the
        // form's caption and the client id.
        if (c.deletionPassword.isEmpty())
            EXPECT_TRUE(captions.isEmpty());
        else
            EXPECT_EQ(QStringList({"1099-MISC: Clear Password", " (1001) Password required "}),
                      captions);
        // The form password must survive, and the window stay protected, unless the clearing went
        // through.
        EXPECT_EQ(!c.cleared, PasswordHash::verify("form", storedField("1001", "PasswordA")));
        EXPECT_EQ(!c.cleared, window.passwordProtected());
        EXPECT_FALSE(Registry("QUILLARY").keyExists("SAM"));
        // All windows are closed so the next case opens a fresh one.
        closeAll();
    }
}

// --- address look-up ---------------------------------------------------------------------------

TEST_F(ServicesTest, AddressLookupOpensTheEncodedUspsPage)
{
    struct Case
    {
        const char* name;
        QString street, street2, apartment, city, state, zip;
        QString address1;
        const char* encodedPart; // as it must appear in the address
    };
    // address1 takes Street2 when it is not blank, otherwise "APT " plus the trimmed apartment,
    // otherwise nothing; address2 is always the street. Spaces are encoded as %20, '&' as %26 and
    // '+' as %2B.
    const Case cases[] = {
        {"street 2 before the apartment", "100 MAIN ST", "SUITE 200", "4B", "SPRINGFIELD", "IL",
         "62701", "SUITE 200", "address1=SUITE%20200&address2=100%20MAIN%20ST"},
        {"apartment when street 2 is blank", "100 MAIN ST", "  ", " 4B ", "SPRINGFIELD", "IL",
         "62701", "APT 4B", "address1=APT%204B&"},
        {"delimiters in a value", "R & D DEPT 1+2", "", "", "NEW YORK", "NY", "10001", "",
         "address2=R%20%26%20D%20DEPT%201%2B2&city=NEW%20YORK&"},
    };
    TTaxChild& window = openMisc();
    // The opener is reset when the test ends, even after a failed assertion.
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList opened;
        setDesktopOpener([&](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
        window.VerifyAddressUsps(&window, c.street, c.street2, c.apartment, c.city, c.state, c.zip);
        // The lookup must open exactly one address.
        ASSERT_EQ(1, opened.size());
        EXPECT_TRUE(opened[0].contains(QString::fromLatin1(c.encodedPart))) << opened[0];
        const QUrl url(opened[0], QUrl::StrictMode);
        EXPECT_EQ(QStringLiteral("https"), url.scheme());
        EXPECT_EQ(QStringLiteral("zip4.usps.com"), url.host());
        EXPECT_EQ(QStringLiteral("/zip4/welcome.jsp"), url.path());
        const QUrlQuery query(url);
        using Item = QPair<QString, QString>;
        const QList<Item> expected{{"address1", c.address1},
                                   {"address2", c.street},
                                   {"city", c.city},
                                   {"state", c.state},
                                   {"zip5", c.zip}};
        EXPECT_EQ(expected, query.queryItems(QUrl::FullyDecoded));
    }
}

TEST_F(ServicesTest, AddressLookupFallsBackToThePostalHelp)
{
    TTaxChild& window = openMisc();
    int helpShown = 0;
    main->setCommand("muMainHelpUSPSClick", [&] { ++helpShown; });
    // The opener reports failure, so the postal help command must run instead, once.
    setDesktopOpener([](const QUrl&) { return false; });
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    window.VerifyAddressUsps(&window, "1 ELM ST", "", "", "DOVER", "DE", "19901");
    EXPECT_EQ(1, helpShown);
}

// Address Verification looks up the address as it stands on screen: a street being typed, whose
// box a menu opened over does not leave, goes into the lookup.
TEST_F(ServicesTest, AddressLookupTakesTheStreetBeingTyped)
{
    auto& window = static_cast<TReturnEntryWindow&>(openMisc());
    auto* street = qobject_cast<TDBEdit*>(window.ControlOfField("Street"));
    ASSERT_NE(street, nullptr);
    QStringList opened;
    setDesktopOpener([&](const QUrl& url) {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    });
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    street->setFocus();
    street->selectAll();
    // The typed text replaces the selection but is not yet written to the field, as dirty()
    // confirms.
    QTest::keyClicks(street, "9 ELM ST");
    ASSERT_TRUE(street->dirty());
    // The command must take the street from the box being typed in, not from the stored field.
    window.muMainToolsAddressVerificationClick();
    ASSERT_EQ(1, opened.size());
    EXPECT_TRUE(opened[0].contains("9%20ELM%20ST")) << opened[0].toStdString();
}

} // namespace

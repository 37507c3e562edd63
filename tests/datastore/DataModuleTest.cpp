/*
 * Tests of the TQYDM data module against a fresh data folder from DataFolderTest. Each test builds
 * a TQYDM, which opens or creates the current-year database, seeds it and writes a session row,
 * then checks the tables, prompts and derived values it produces. The helpers count rows through
 * the module's CurrentYear() connection and build a prior-year database that construction copies
 * from once ctx().PriorYearDatabaseFile names it. Other stations are played by second Database
 * handles opened under their own session GUID, and ScriptedPrompter answers must be queued before
 * the call that shows the prompt. The later groups drive restores of the data folder: one cut
 * short, a held restore lock, journals owned by another user, stray restore files, and a forked
 * start held midway through a pipe pair.
 */
#include "datastore/DataModule.h"
#include "datastore/BackupArchive.h"
#include "datastore/tables/EmployeeTable.h"
#include "datastore/tables/Form1099MiscTable.h"
#include "datastore/tables/IndiciaTable.h"
#include "datastore/tables/RecipientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "datastore/tables/TransmitterTable.h"
#include "db/Query.h"
#include "platform/FileInUseLock.h"
#include "platform/UserName.h"
#include "support/BirthTimes.h"
#include "support/DataFolderFixture.h"
#include "support/FileBytes.h"
#include "support/LockChurn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture that adds two helpers to DataFolderTest; the tests use that base's env, shell and ctx()
// for paths, recorded shell calls and the shared context.
class DataModuleTest : public DataFolderTest
{
protected:
    static int count(TQYDM& dm, const QString& table)
    {
        // The count runs on the module's current-year connection, so the caller's module must
        // still be connected when it is asked.
        Query query(dm.CurrentYear(), "SELECT COUNT(*) FROM " + table);
        query.exec();
        query.next();
        // COUNT(*) comes back as a 64-bit value and is narrowed to int, which the small tables
        // counted here fit.
        return int(query.value(0).toLongLong());
    }

    // A prior year's database with the global tables the copies read.
    QString makePriorYear(int recipients)
    {
        // The file lands in the test environment's folder; callers store the returned path in
        // ctx().PriorYearDatabaseFile before building a module, so that its construction reads
        // from it.
        const QString file = env.path("QY2009.abs");
        Database prior;
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(file, options);
        // Every global table is created from its own definition, so the prior year has the layout
        // the copies read, even though rows are written only to Indicia, Transmitter and
        // Recipient.
        for (const GlobalTable& table : GlobalTables())
            prior.createTable(table.define());
        Table indicia(prior, "Indicia");
        indicia.open();
        indicia.append();
        indicia.fieldByName("Line1").setAsString("PRESORTED");
        indicia.fieldByName("IMBMID").setAsString("123456");
        indicia.post();
        Table transmitter(prior, "Transmitter");
        transmitter.open();
        transmitter.append();
        transmitter.fieldByName("Name1").setAsString("PRIOR TRANSMITTER");
        // A nine-digit Zip with no dash; PriorYearCopies expects the current year to hold it split
        // as ZipCode "12345-6789" and ZipExt "6789".
        transmitter.fieldByName("Zip").setAsString("123456789");
        transmitter.post();
        Table book(prior, "Recipient");
        book.open();
        // The appends are wrapped in one transaction, so hundreds of posts are committed together.
        prior.startTransaction();
        for (int i = 0; i < recipients; ++i) {
            book.append();
            // TINs count up from 100000000, so every row has a distinct nine-digit TIN: for 501
            // rows, 100000000 through 100000500.
            book.fieldByName("TIN").setAsString(QString::number(100000000 + i));
            book.fieldByName("Name1").setAsString(QString("RECIPIENT %1").arg(i));
            book.post();
        }
        prior.commit();
        return file;
    }
};

// A fresh folder with no prior year: construction creates each global table, seeds the lookup
// tables and one Indicia and Transmitter row, writes one ActiveUsers row and starts the shell
// timer once.
TEST_F(DataModuleTest, NewDatabaseIsCreatedAndSeeded)
{
    TQYDM dm;
    ASSERT_TRUE(dm.isConnected());
    EXPECT_EQ(1, shell.timerStarts);
    // LastSession is the only settings group the shell saves during construction.
    EXPECT_EQ(QStringList{"LastSession"}, shell.savedGroups);
    for (const GlobalTable& table : GlobalTables())
        EXPECT_TRUE(dm.CurrentYear().tableExists(QLatin1String(table.name))) << table.name;
    EXPECT_EQ(263, count(dm, "Country"));
    EXPECT_EQ(62, count(dm, "States"));
    EXPECT_EQ(32, count(dm, "CFSPPS"));
    EXPECT_EQ(1, count(dm, "Indicia"));
    EXPECT_EQ(1, count(dm, "Transmitter"));
    EXPECT_EQ(1, count(dm, "ActiveUsers"));
    // Recipient stays empty because no prior-year file is set.
    EXPECT_EQ(0, count(dm, "Recipient"));

    dm.Country.setIndexName("COUNTRY");
    dm.Country.first();
    EXPECT_EQ(QStringLiteral("Aruba"), dm.Country.fieldByName("Country").asString());
    dm.Country.last();
    EXPECT_EQ(QStringLiteral("Zimbabwe"), dm.Country.fieldByName("Country").asString());
    // CountryNameOfCode matches " fs " despite its spaces and lower case, and an unknown code
    // yields an empty string rather than an error.
    EXPECT_EQ(QStringLiteral("FRENCH SOUTHERN AND ANTARCTIC LA"), dm.CountryNameOfCode(" fs "));
    EXPECT_EQ(QString(), dm.CountryNameOfCode("QQ"));

    dm.States.setIndexName("STATES");
    dm.States.first();
    // Under the STATES index, the first row is the one with Id "99".
    EXPECT_EQ(QStringLiteral("99"), dm.States.fieldByName("Id").asString());

    dm.Indicia.first();
    EXPECT_EQ(QStringLiteral("FIRST-CLASS MAIL"), dm.Indicia.fieldByName("Line1").asString());
    // These seeded Indicia and Transmitter values are what LoadIndicia and the filer tests later
    // start from.
    EXPECT_EQ(QStringLiteral("700"), dm.Indicia.fieldByName("IMBSID").asString());
    EXPECT_EQ(1, dm.Indicia.fieldByName("SerialNumber").asInteger());
    dm.Transmitter.first();
    EXPECT_EQ(QStringLiteral("2"), dm.Transmitter.fieldByName("PreferredMethod").asString());
    EXPECT_EQ(QStringLiteral("S"), dm.Transmitter.fieldByName("PreparerCode").asString());

    // An empty state counts as a CFSP state, and "al" matches regardless of case; "AK" is not in
    // the table.
    EXPECT_TRUE(dm.IsCFSPState(QString()));
    EXPECT_TRUE(dm.IsCFSPState("al"));
    EXPECT_FALSE(dm.IsCFSPState("AK"));
}

TEST_F(DataModuleTest, SessionRowsOfStations)
{
    {
        TQYDM dm;
        dm.ActiveUsers.first();
        EXPECT_EQ(ctx().SessionGuid, dm.ActiveUsers.fieldByName("MyGuid").asString());
        EXPECT_EQ(QStringLiteral("tester"), dm.ActiveUsers.fieldByName("UserID").asString());
        // A second station: its own row, counted with this one.
        Database other;
        DatabaseOptions options;
        // The second handle opens the same file under its own GUID, as another station would, and
        // its rows are visible to the module.
        options.sessionGuid = "{00000000-0000-0000-0000-00000000000B}";
        other.open(ctx().CurrentDatabaseFile, options);
        Table rows(other, "ActiveUsers");
        rows.open();
        rows.append();
        rows.fieldByName("UserID").setAsString("other");
        rows.fieldByName("MyGuid").setAsString(options.sessionGuid);
        rows.post();
        rows.append();
        rows.fieldByName("UserID").setAsString("   ");
        rows.fieldByName("MyGuid").setAsString("{blank}");
        rows.post();
        // The module's own row and "other" are counted, while the row whose UserID is only spaces
        // is skipped.
        EXPECT_EQ(2, dm.CountLoggedUsers()) << "a blank user is not counted";

        // EndSession(false) removes only this run's row and clears SessionRowWritten, leaving the
        // other station's row.
        dm.EndSession(false);
        EXPECT_FALSE(dm.SessionRowWritten);
        EXPECT_EQ(1, dm.CountLoggedUsers());
        dm.CloseYearDatabases();
        // Reopening after CloseYearDatabases writes a fresh row for the same session, as happens
        // after a backup, so the count returns to 2.
        EXPECT_TRUE(dm.OpenCurrentYearDatabase());
        EXPECT_EQ(2, dm.CountLoggedUsers()) << "a fresh row after a backup";
    }
    // The run ended cleanly: its row is gone, the other station's stays.
    Database check;
    // A separate handle opened after the module is destroyed shows no row with this run's GUID, so
    // destruction ended the session without an explicit call.
    check.open(ctx().CurrentDatabaseFile);
    Query rows(check, "SELECT COUNT(*) FROM ActiveUsers WHERE MyGuid = :guid");
    rows.bindValue(":guid", ctx().SessionGuid);
    rows.exec();
    rows.next();
    EXPECT_EQ(0, rows.value(0).toInt());
}

TEST_F(DataModuleTest, RowOfARunThatDidNotEndIsTakenOver)
{
    const QString crashed = "{00000000-0000-0000-0000-0000000000CC}";
    {
        TQYDM dm;
        dm.ActiveUsers.first();
        dm.ActiveUsers.edit();
        // The module's own row is restamped with the crashed GUID so that it looks like the row of
        // an earlier run.
        dm.ActiveUsers.fieldByName("MyGuid").setAsString(crashed);
        dm.ActiveUsers.post();
        // The run "dies": its row is left behind, and a record it was editing stays locked.
        dm.CurrentYear().close();
    }
    // The next start is told that the crashed GUID was the last session and is given a new GUID of
    // its own.
    ctx().LastSessionGuid = crashed;
    ctx().SessionGuid = "{00000000-0000-0000-0000-00000000000D}";
    TQYDM dm;
    // The leftover row is restamped with the new GUID rather than a second row being appended
    // beside it.
    EXPECT_EQ(1, count(dm, "ActiveUsers")) << "taken over, not duplicated";
    dm.ActiveUsers.first();
    EXPECT_EQ(ctx().SessionGuid, dm.ActiveUsers.fieldByName("MyGuid").asString());
}

TEST_F(DataModuleTest, PriorYearCopies)
{
    ctx().PriorYearDatabaseFile = makePriorYear(501);
    TQYDM dm;
    // All 501 recipients are copied, and the import balloon shows first; the next test copies 500
    // rows without it, so the notice begins above 500 rows.
    EXPECT_EQ(501, count(dm, "Recipient"));
    EXPECT_EQ(QStringList{"Initializing|Importing prior year recipient lookup table..."},
              shell.balloons.mid(0, 1));
    dm.Indicia.first();
    EXPECT_EQ(QStringLiteral("PRESORTED"), dm.Indicia.fieldByName("Line1").asString());
    EXPECT_EQ(QStringLiteral("123456"), dm.Indicia.fieldByName("IMBMID").asString());
    dm.Transmitter.first();
    EXPECT_EQ(QStringLiteral("PRIOR TRANSMITTER"), dm.Transmitter.fieldByName("Name1").asString());
    // The prior "123456789" becomes a dashed ZipCode, with its last four digits in ZipExt.
    EXPECT_EQ(QStringLiteral("12345-6789"), dm.Transmitter.fieldByName("ZipCode").asString());
    EXPECT_EQ(QStringLiteral("6789"), dm.Transmitter.fieldByName("ZipExt").asString());
}

TEST_F(DataModuleTest, BlankedIndiciaIsRefilledFromThePriorYear)
{
    {
        TQYDM dm;
        dm.Indicia.first();
        dm.Indicia.edit();
        // Blanking every line and IMB id makes the current Indicia row count as empty on the next
        // start.
        for (const char* name :
             {"Line1", "Line2", "Line3", "Line4", "Line5", "IMBBID", "IMBSID", "IMBMID"})
            dm.Indicia.fieldByName(name).setAsString(QString());
        dm.Indicia.post();
    }
    // With the row blank and a prior year set, the next start refills Indicia from the prior
    // year's row.
    ctx().PriorYearDatabaseFile = makePriorYear(500);
    TQYDM dm;
    dm.Indicia.first();
    EXPECT_EQ(QStringLiteral("PRESORTED"), dm.Indicia.fieldByName("Line1").asString());
    EXPECT_TRUE(shell.balloons.isEmpty()) << "500 rows are copied without a notice";
}

TEST_F(DataModuleTest, ConnectionFailureKeepsTheProgramUp)
{
    // The "missing" subfolder is never created, so the open fails.
    ctx().CurrentDatabaseFile = env.path("missing/QY2010.abs");
    ScriptedPrompter prompts;
    // The error prompt is shown inside the constructor, so it has to be queued before the module
    // is built.
    prompts.expectContaining("QY2010 Database Connection Error",
                             "Failed to connect to " + ctx().CurrentDatabaseFile, IDOK);
    TQYDM dm;
    // Construction still returns: ConnectionFailed is set, the timer still starts once, and
    // CountLoggedUsers answers 0 with no database.
    EXPECT_TRUE(dm.ConnectionFailed);
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(1, shell.timerStarts);
    EXPECT_EQ(0, dm.CountLoggedUsers());
}

TEST_F(DataModuleTest, TransactionsAndFormTables)
{
    TQYDM dm;
    // Commit and Rollback with no open transaction do not throw, but a second StartTransaction
    // while one is open throws EDBEngineError.
    dm.Commit();
    dm.Rollback();
    dm.StartTransaction();
    EXPECT_THROW(dm.StartTransaction(), EDBEngineError);
    dm.Rollback();

    EXPECT_TRUE(dm.EnsureFormTable("T00A", QString()));
    // The client id is appended to the form code, so T00A for ACME creates the table T00AACME.
    EXPECT_TRUE(dm.EnsureFormTable("T00A", "ACME"));
    EXPECT_TRUE(dm.CurrentYear().tableExists("T00AACME"));
    EXPECT_TRUE(dm.EnsureFormTable("TW2C", "ACME"));
    // After TW2C is ensured for ACME, a table named TW3C exists as well.
    EXPECT_TRUE(dm.CurrentYear().tableExists("TW3C"));

    ScriptedPrompter prompts;
    // Each failed creation shows an Error that names the table it tried and then throws EAbort;
    // the two prompts are used up in order.
    prompts.expect("Error", "Unable to create table TXXXACME.", {IDOK}, IDOK)
        .expect("Error", "Unable to create table T00Abad-id.", {IDOK}, IDOK);
    EXPECT_THROW(dm.EnsureFormTable("TXXX", "ACME"), EAbort);
    EXPECT_THROW(dm.EnsureFormTable("T00A", "bad-id"), EAbort);
}

TEST_F(DataModuleTest, NewClientDefaults)
{
    TQYDM dm;
    // append fills in the defaults before any field is set, and cancel drops the row, so nothing
    // is posted.
    dm.Client.append();
    EXPECT_EQ(QStringLiteral("2010"), dm.Client.fieldByName("TaxYear").asString());
    EXPECT_EQ(QStringLiteral("EIN"), dm.Client.fieldByName("TINType").asString());
    EXPECT_EQ(QStringLiteral("R"), dm.Client.fieldByName("W2TypeOfEmployer").asString());
    EXPECT_EQ(QStringLiteral("?"), dm.Client.fieldByName("MMREFTaxCode").asString());
    EXPECT_TRUE(dm.Client.fieldByName("W2ComputeFICA").asBool());
    EXPECT_TRUE(dm.Client.fieldByName("PrintTelephone").asBool());
    EXPECT_FALSE(dm.Client.fieldByName("CorrectedReturns").asBool());
    EXPECT_EQ(QString(), dm.Client.fieldByName("PasswordA").asString());
    dm.Client.cancel();
}

TEST_F(DataModuleTest, LockAndConflictMessagesOfGlobalTables)
{
    TQYDM dm;
    dm.Client.append();
    dm.Client.fieldByName("Id").setAsString("ACME");
    dm.Client.post();

    Database other;
    DatabaseOptions options;
    options.sessionGuid = "{00000000-0000-0000-0000-00000000000B}";
    other.open(ctx().CurrentDatabaseFile, options);
    Table station(other, "Client");
    station.open();
    station.first();
    // The other station holds the ACME row in edit, which locks it against the module.
    station.edit();

    {
        ScriptedPrompter prompts;
        prompts.expect("Information", "Record is locked by another user!", {IDRETRY, IDCANCEL},
                       IDCANCEL);
        dm.Client.first();
        // With Cancel, edit throws EAbort and the table stays in Browse.
        EXPECT_THROW(dm.Client.edit(), EAbort);
        EXPECT_EQ(TableState::Browse, dm.Client.state());
    }
    {
        // Retry after the other station has posted succeeds.
        ScriptedPrompter prompts;
        int asked = 0;
        prompts.expect("Information", "Record is locked by another user!", {IDRETRY, IDCANCEL},
                       IDRETRY);
        // On the first failed edit, the handler has the other station post, which frees the lock,
        // and then passes the error to DataSetErrorHandler; answering Retry there lets the edit go
        // through.
        dm.Client.onEditError = [&](Table& t, const EDBEngineError& e) {
            if (++asked == 1)
                station.post();
            return dm.DataSetErrorHandler(t, e);
        };
        dm.Client.edit();
        EXPECT_EQ(TableState::Edit, dm.Client.state());
        dm.Client.cancel();
    }
    {
        ScriptedPrompter prompts;
        // A second row with the same Id fails when posted; the Error ends by asking the user to
        // modify the record, and EAbort follows.
        prompts.expectContaining("Error", ". Modify the record and try again.", IDOK);
        dm.Client.append();
        dm.Client.fieldByName("Id").setAsString("ACME");
        EXPECT_THROW(dm.Client.post(), EAbort);
        dm.Client.cancel();
    }
}

TEST_F(DataModuleTest, IndiciaLines)
{
    TQYDM dm;
    dm.Indicia.first();
    dm.Indicia.edit();
    dm.Indicia.fieldByName("Active").setAsBool(true);
    // A Line2 of only spaces comes back from LoadIndicia as "PAID", and the padded IMBMID comes
    // back trimmed.
    dm.Indicia.fieldByName("Line2").setAsString("  ");
    dm.Indicia.fieldByName("IMBMID").setAsString(" 123456 ");
    dm.Indicia.post();
    // LoadIndicia copies the active row into ctx().IndiciaLines and ctx().IndiciaIMBIds, which
    // change only when it is called.
    dm.LoadIndicia();
    const TIndiciaRecord& lines = ctx().IndiciaLines;
    EXPECT_EQ(QStringLiteral("FIRST-CLASS MAIL"), lines.Line1);
    EXPECT_EQ(QStringLiteral("PAID"), lines.Line2);
    EXPECT_EQ(QStringLiteral("PERMIT NO. XXXXX"), lines.Line4);
    EXPECT_EQ(QString(), lines.Line5);
    EXPECT_EQ(QStringLiteral("123456"), ctx().IndiciaIMBIds.MailerId);

    dm.Indicia.edit();
    dm.Indicia.fieldByName("Active").setAsBool(false);
    dm.Indicia.post();
    // With Active false, the lines come back empty and the barcode id comes back as "00".
    dm.LoadIndicia();
    EXPECT_EQ(QString(), ctx().IndiciaLines.Line1);
    EXPECT_EQ(QStringLiteral("00"), ctx().IndiciaIMBIds.BarcodeId);
}

TEST_F(DataModuleTest, FormImagesLoadByTheirId)
{
    // The module reads form images from this file under AppFolder; the test builds it with a Forms
    // table under a unique FormID index.
    const QString formsFile = ctx().folders.AppFolder + "/FORMS/2010/GDIFORMS.ABS";
    QDir().mkpath(ctx().folders.AppFolder + "/FORMS/2010");
    {
        Database forms;
        DatabaseOptions options;
        options.createIfMissing = true;
        forms.open(formsFile, options);
        TableDef def;
        def.name = "Forms";
        def.fields = {{"FormID", FieldType::Text, 10}, {"EMF", FieldType::Blob, 0}};
        def.indexes = {{"IX_FORMID", {{"FormID", false}}, true, true, false}};
        forms.createTable(def);
        Table images(forms, "Forms");
        images.open();
        images.append();
        images.fieldByName("FormID").setAsString("MISC");
        // The explicit length of 10 keeps the embedded zero bytes, which would otherwise end the
        // string at the first zero.
        images.fieldByName("EMF").setAsBytes(QByteArray("\x01\x00\x00\x00 image", 10));
        images.post();
    }
    TQYDM dm;
    QByteArray image;
    EXPECT_TRUE(dm.LoadFormImage("MISC", image));
    EXPECT_EQ(QByteArray("\x01\x00\x00\x00 image", 10), image);

    int ended = 0;
    auto previous = TQYDM::terminateProgram;
    // terminateProgram is swapped for a counter so that a Yes to cancelling does not end the test
    // process; the previous function is restored at the end.
    TQYDM::terminateProgram = [&](int) { ++ended; };
    ScriptedPrompter prompts;
    // Each lookup of the missing MISB shows one Confirm: answering No returns false and leaves the
    // buffer untouched, and answering Yes calls terminateProgram.
    prompts.expectContaining("Confirm", "Enhanced Metafile MISB.", IDNO)
        .expectContaining("Confirm", "Do you want to cancel this application?", IDYES);
    QByteArray unchanged = "keep";
    EXPECT_FALSE(dm.LoadFormImage("MISB", unchanged));
    EXPECT_EQ(QByteArray("keep"), unchanged);
    EXPECT_EQ(0, ended);
    dm.LoadFormImage("MISB", unchanged);
    EXPECT_EQ(1, ended);
    TQYDM::terminateProgram = previous;
}

// Adds a connected module and setClient, which posts one ACME client row carrying the given
// fields.
class FilerTest : public DataModuleTest
{
protected:
    void setClient(std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        dm.Client.append();
        dm.Client.fieldByName("Id").setAsString("ACME");
        // Values go in through setValue, so strings and bools are passed alike as QVariant.
        for (const auto& [name, value] : values)
            dm.Client.fieldByName(name).setValue(value);
        dm.Client.post();
    }
    TQYDM dm;
};

TEST_F(FilerTest, AddressBlocks)
{
    setClient({{"Name1", "ACME WIDGETS"},
               {"Street1", "100 MAIN ST"},
               {"City", "SPRINGFIELD"},
               {"State", "IL"},
               {"Zip", "62701"},
               {"ZipExt", "1234"}});
    TClientAddressRecord block;
    dm.FilerAddressBlock(block, true);
    EXPECT_EQ(QStringLiteral("ACME WIDGETS"), block.Line1);
    EXPECT_EQ(QStringLiteral("100 MAIN ST"), block.Line2);
    // City, state and ZIP are joined with spaces, the extension follows a dash, and the unused
    // lines are empty.
    EXPECT_EQ(QStringLiteral("SPRINGFIELD IL 62701-1234"), block.Line3);
    EXPECT_EQ(QString(), block.Line4);
    EXPECT_EQ(QString(), block.Line5);

    dm.Client.edit();
    dm.Client.fieldByName("Name2").setAsString("TRANSFER AGENT");
    dm.Client.fieldByName("Street2").setAsString("SUITE 5");
    dm.Client.fieldByName("Foreign").setAsBool(true);
    dm.Client.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
    dm.Client.post();
    // Name2, Street2 and a foreign Street3 would need more lines than the block keeps; Name2 is
    // dropped, and Street3 takes the place of the city line.
    dm.FilerAddressBlock(block, false);
    EXPECT_EQ(QStringLiteral("ACME WIDGETS"), block.Line1);
    EXPECT_EQ(QStringLiteral("100 MAIN ST"), block.Line2)
        << "name line 2 dropped to keep four lines";
    EXPECT_EQ(QStringLiteral("SUITE 5"), block.Line3);
    EXPECT_EQ(QStringLiteral("TORONTO ON M5V 2T6 CANADA"), block.Line4);
    EXPECT_EQ(QString(), block.Line5);

    // FilerShortAddress puts the foreign line on Line3.
    dm.FilerShortAddress(block);
    EXPECT_EQ(QStringLiteral("TORONTO ON M5V 2T6 CANADA"), block.Line3);

    dm.Client.edit();
    dm.Client.fieldByName("CorporateApplies").setAsBool(true);
    dm.Client.post();
    // With CorporateApplies set, FilerName1 returns the corporate name field, which is empty here,
    // and not Name1.
    EXPECT_EQ(QString(), dm.FilerName1()) << "the corporate name even when blank";
}

TEST_F(FilerTest, TelephoneLine)
{
    setClient({{"TelephoneForQuestions", "(555) 123-4567 x"},
               {"ContactForQuestions", QString(60, 'C')},
               {"PrintContact", true}});
    // With false, the line is empty whatever the fields hold.
    EXPECT_EQ(QString(), dm.FilerTelephoneLine(false));
    // The stored fields hold at most 15 and 20 characters, so the line stays within 40.
    EXPECT_EQ(QStringLiteral("(555) 123-4567 /") + QString(20, 'C'), dm.FilerTelephoneLine(true));
    dm.Client.edit();
    dm.Client.fieldByName("PrintContact").setAsBool(false);
    dm.Client.post();
    // Without PrintContact, the line is "Telephone: " followed by the 15-character number.
    EXPECT_EQ(QStringLiteral("Telephone: (555) 123-4567 "), dm.FilerTelephoneLine(true));
}

// A raw job takes the blocks in the letters it prints, each field converted and cut to its size
// before a line is cut, so that a line keeps its width in those letters; the form images take
// them as held.
TEST_F(FilerTest, AddressBlocksInTheLettersOfARawJobAreCutAfterTheyConvert)
{
    // The values are full of ß and accented capitals; each is one character as held but turns into
    // more letters in the printed forms, so cutting before or after conversion gives different
    // lines.
    setClient({{"Name1", QStringLiteral("Wei\u00DFenfels Gro\u00DFhandel Stra\u00DFenbau "
                                        "\u00C4\u00DF\u00DF GmbH")},
               {"Street1", QStringLiteral("GRO\u00DFE STRA\u00DFE 1")},
               {"City", QStringLiteral("Gro\u00DF Wei\u00DFenfels-Stra\u00DFberg")},
               {"State", "IL"},
               {"Zip", "62701"},
               {"ZipExt", "1234"},
               {"TelephoneForQuestions", "(555) 123-4567"},
               {"ContactForQuestions", QStringLiteral("Stra\u00DFmann-Wei\u00DFer \u00C6\u00DFa")},
               {"PrintContact", true}});
    TClientAddressRecord block;
    struct Case
    {
        const char* name;
        std::function<QString()> line;
        QString held;
        QString printed;
    };
    // Name1 is 41 characters, and the held field keeps 40, which drops the final "H".
    const QString heldName =
        QStringLiteral("Wei\u00DFenfels Gro\u00DFhandel Stra\u00DFenbau \u00C4\u00DF\u00DF Gmb");
    const Case cases[] = {
        {"a name to its field's 40 letters", [&] { return block.Line1; }, heldName,
         "Weissenfels Grosshandel Strassenbau ASSS"},
        {"a street in capitals", [&] { return block.Line2; },
         QStringLiteral("GRO\u00DFE STRA\u00DFE 1"), "GROSSE STRASSE 1"},
    };
    // Each pass builds every block once, with held letters and then with printer letters, from the
    // same client row.
    for (TextLetters letters : {TextLetters::Held, TextLetters::Printer}) {
        const bool printed = letters == TextLetters::Printer;
        dm.FilerAddressBlock40(block, true, letters);
        for (const Case& c : cases)
            EXPECT_EQ(c.line(), printed ? c.printed : c.held) << c.name;
        // The city is cut so that the line keeps to its 32 characters, or 32 letters printed.
        dm.FilerAddressBlock(block, true, letters);
        EXPECT_EQ(block.Line3, printed
                                   ? QStringLiteral("Gross Weissenfels IL 62701-1234")
                                   : QStringLiteral("Gro\u00DF Wei\u00DFenfels-S IL 62701-1234"));
        dm.FilerShortAddress32(block, letters);
        EXPECT_EQ(block.Line2, printed ? "GROSSE STRASSE 1" : "GRO\u00DFE STRA\u00DFE 1");
        // The contact is 20 characters held; converted, it is cut again to 20 letters,
        // "Strassmann-Weisser A", so the printed line keeps its width.
        EXPECT_EQ(dm.FilerTelephoneLine(true, letters),
                  printed
                      ? QStringLiteral("(555) 123-4567/Strassmann-Weisser A")
                      : QStringLiteral("(555) 123-4567/Stra\u00DFmann-Wei\u00DFer \u00C6\u00DFa"));
    }
}

TEST_F(FilerTest, RecipientBook)
{
    ASSERT_TRUE(dm.EnsureFormTable("T00A", "ACME"));
    Table returns(dm.CurrentYear(), "T00AACME");
    returns.open();
    returns.append();
    returns.fieldByName("Name1").setAsString("NO TIN");
    returns.post();
    // A return whose TIN is empty adds no Recipient row.
    dm.SaveRecipient(returns, 1);
    EXPECT_EQ(0, count(dm, "Recipient")) << "a return without a TIN makes no entry";

    returns.edit();
    returns.fieldByName("TIN").setAsString("123456789");
    returns.fieldByName("Street").setAsString("1 OAK ST");
    returns.post();
    // Once the TIN is set, the return is copied into a new book entry for that TIN.
    dm.SaveRecipient(returns, 1);
    EXPECT_EQ(1, count(dm, "Recipient"));

    // An identical entry is not written again: a lock held by another station would show.
    Database other;
    DatabaseOptions options;
    options.sessionGuid = "{00000000-0000-0000-0000-00000000000B}";
    other.open(ctx().CurrentDatabaseFile, options);
    Table holder(other, "Recipient");
    holder.open();
    holder.first();
    holder.edit();
    dm.SaveRecipient(returns, 1);
    holder.cancel();

    returns.edit();
    returns.fieldByName("Street").setAsString("2 ELM ST");
    returns.post();
    // A changed street updates the existing entry, which is then found by its TIN under the
    // RECIPIENT index.
    dm.SaveRecipient(returns, 1);
    dm.Recipient.setIndexName("RECIPIENT");
    ASSERT_TRUE(dm.Recipient.findKey({"123456789"}));
    EXPECT_EQ(QStringLiteral("2 ELM ST"), dm.Recipient.fieldByName("Street").asString());

    // Picking an entry while browsing starts a new return; 1099-MISC warns of state withholding.
    dm.Recipient.edit();
    dm.Recipient.fieldByName("Withhold").setAsBool(true);
    dm.Recipient.post();
    // lookupEntry stands in for picking an entry: it positions the book on the TIN and reports
    // whether the entry was found.
    dm.lookupEntry = [](Table& book, const QString&) {
        book.setIndexName("RECIPIENT");
        return book.findKey({"123456789"});
    };
    // The return is in Browse, so FillFromRecipient appends a new return, leaving it in Insert,
    // and copies the entry into it.
    EXPECT_TRUE(dm.FillFromRecipient(returns));
    EXPECT_EQ(TableState::Insert, returns.state());
    EXPECT_EQ(QStringLiteral("2 ELM ST"), returns.fieldByName("Street").asString());
    // The entry's Withhold flag makes the fill post the warning to the shell's message, in the
    // colour the shell records.
    EXPECT_EQ(QStringLiteral("STATE W/H REQUIRED FOR NO TIN"), shell.message);
    EXPECT_EQ(0xFF0000u, shell.colour);
    returns.cancel();

    // Editing an existing return asks first; No leaves it alone.
    returns.first();
    returns.edit();
    ScriptedPrompter prompts;
    prompts.expectContaining("Warning", "Taxpayer information will be overwritten!", IDNO);
    EXPECT_FALSE(dm.FillFromRecipient(returns));
    EXPECT_EQ(QStringLiteral("2 ELM ST"), returns.fieldByName("Street").asString());
    // The overwrite Warning defaults to No, so accepting the default keeps the return as it was.
    EXPECT_EQ(IDNO, prompts.shown.first().defaultButton);
    returns.cancel();
}

} // namespace

namespace {

// A restore of the data folder killed between its renames is undone before the database opens.
TEST_F(DataModuleTest, ARestoreCutShortIsUndoneBeforeTheDatabaseOpens)
{
    // The test needs a filesystem that keeps file birth times, and is skipped otherwise.
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    const QString archive = env.path("QY2010FULLSAVE.BCK");
    const QString folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
    {
        TQYDM dm;
        // The session is ended and the databases are closed first, so the archive holds the closed
        // database as it was with no clients.
        dm.EndSession(false);
        dm.CloseYearDatabases();
        ASSERT_TRUE(TBackupFile().Backup(folder, {ctx().CurrentDatabaseFile}, archive));
    }
    {
        // The second run adds one client, so the live database and the archive differ by that row.
        TQYDM dm;
        dm.Client.append();
        dm.Client.fieldByName("Id").setAsString("ACME");
        dm.Client.fieldByName("Name1").setAsString("ACME WIDGETS");
        dm.Client.fieldByName("TaxYear").setAsString("2010");
        dm.Client.post();
        dm.EndSession(false);
        dm.CloseYearDatabases();
    }
    TBackupFile restore;
    // Killed with the database moved aside.
    restore.StopAfterChange = [](int) { return !QFileInfo::exists(ctx().CurrentDatabaseFile); };
    ASSERT_FALSE(restore.Restore(archive, folder));
    ASSERT_FALSE(QFileInfo::exists(ctx().CurrentDatabaseFile));

    TQYDM dm;
    EXPECT_TRUE(dm.isConnected());
    // The start undoes the cut-short restore: the ACME row posted after the backup is back, and no
    // .qyrestore files remain in the folder.
    EXPECT_EQ(1, count(dm, "Client")) << "the database as it was before the restore";
    EXPECT_TRUE(QDir(folder).entryList({".qyrestore*"}, QDir::Hidden | QDir::Files).isEmpty());
}

// While a restore holds the data folder's lock (here before its journal exists, when nothing
// of the folder shows it), another station's start does not open the database and names the
// user whose restore runs.
TEST_F(DataModuleTest, NoStationOpensTheDatabaseWhileARestoreRunsInItsFolder)
{
    // Another process takes and drops many locks all along, as on a busy station.
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
    const OnOneProcessor apart(OnOneProcessor::Which::last);
    const QString folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
    // Taking the folder's .qyrestore lock as a restore would, but writing no journal, leaves the
    // lock as the only sign of the restore.
    const FileInUseLock restoring(folder + "/.qyrestore");
    ASSERT_TRUE(restoring.held());
    ScriptedPrompter prompts;
    // The words name the folder in native separators and the user of this process, who holds the
    // lock.
    prompts.expectContaining(
        "QY2010 Database Connection Error",
        "Failed to connect to " + ctx().CurrentDatabaseFile +
            "\r\n\r\nA restore into the data folder " + QDir::toNativeSeparators(folder) + " by " +
            UserName::nameOf(::geteuid()) + " is running; its files are not opened until it ends",
        IDOK);
    TQYDM dm;
    EXPECT_FALSE(dm.isConnected());
    EXPECT_TRUE(dm.ConnectionFailed);
}

// A folder that another user's restore left half restored is not opened: work keyed into it
// would be replaced when that user's start puts the folder back. Before its renames, and once
// they are all done, the folder is whole: the start warns and opens it.
TEST_F(DataModuleTest, AFolderAnotherUsersRestoreLeftHalfRestoredIsNotOpened)
{
    // Giving the journal to another owner requires the superuser.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to leave a journal of another user's";
    const QString folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
    const QString journal = folder + "/.qyrestore.journal";
    // Each row pairs a journal mode with the words the start must show and whether it then
    // connects.
    const struct
    {
        const char* name;
        mode_t mode; // the journal's mode shows its stage to other users
        const char* said;
        bool opened;
    } cases[] = {
        {"before its renames", 0400, "was cut short by nobody; it is undone at nobody's", true},
        {"while its plan is written or once its run ended", 01600,
         "was cut short by nobody; it is undone at nobody's", true},
        {"between its renames", 0700, "between its renames, which leaves the folder half restored",
         false},
        {"of a mode that shows no stage", 0600,
         "between its renames, which leaves the folder half restored", false},
        {"once every file is in place", 0500,
         "by nobody finished; the files it replaced are removed at nobody's next start", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The contents are not a real journal; the start has to leave them exactly as written,
        // whatever the mode.
        WriteFileBytes(journal, "unread");
        // The journal is handed to another owner, whose name the expected words give.
        ASSERT_EQ(0, ::chown(QFile::encodeName(journal).constData(), 65534, 65534));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(journal).constData(), c.mode));
        ScriptedPrompter prompts;
        // Stages that leave the folder whole show a Restore notice and connect, while
        // half-restored stages fail with the connection error.
        if (c.opened)
            prompts.expectContaining("QY2010 Data Folder Restore", c.said, IDOK);
        else
            prompts.expectContaining("QY2010 Database Connection Error",
                                     "Failed to connect to " + ctx().CurrentDatabaseFile +
                                         "\r\n\r\nA restore of the data folder " +
                                         QDir::toNativeSeparators(folder) +
                                         " was cut short by nobody " + c.said,
                                     IDOK);
        TQYDM dm;
        EXPECT_EQ(c.opened, dm.isConnected());
        EXPECT_EQ(!c.opened, dm.ConnectionFailed);
        EXPECT_EQ("unread", FileBytes(journal));
        // The journal is removed so that the next case starts without one.
        QFile::remove(journal);
    }
}

// A restore's files beside whatever stands at the journal's name in its place (here no journal
// the start may carry out) keep the database shut: the start names them and does not open it.
TEST_F(DataModuleTest, AFolderWithARestoresFilesIsNotOpenedWhateverStandsAtTheJournalsName)
{
    const QString folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
    const QString journal = folder + "/.qyrestore.journal";
    const QByteArray journalName = QFile::encodeName(journal);
    // A restore's scratch file left beside the journal's name.
    const QString scratch = folder + "/.qyrestore-5e.tmp";
    const struct
    {
        const char* name;
        std::function<bool()> put;
    } cases[] = {
        {"a link", [&] { return QFile::link(folder + "/elsewhere", journal); }},
        {"a fifo", [&] { return ::mkfifo(journalName.constData(), 0600) == 0; }},
        {"an empty file of mode 0400",
         [&] {
             WriteFileBytes(journal, QByteArray());
             return ::chmod(journalName.constData(), 0400) == 0;
         }},
    };
    // Each case puts something other than a usable journal at the journal's name, beside the same
    // scratch file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(scratch, "half written");
        ASSERT_TRUE(c.put());
        ScriptedPrompter prompts;
        // The message names the journal path and each scratch file together with its owner.
        prompts.expectContaining(
            "QY2010 Database Connection Error",
            ". Files of a restore stand in the folder, so it may be half "
            "restored; its files are not opened until the start of the user "
            "whose restore it was carries out its journal at " +
                QDir::toNativeSeparators(journal) + ", or these files are removed by hand: " +
                QDir::toNativeSeparators(scratch) + " of " + UserName::nameOf(::geteuid()),
            IDOK);
        TQYDM dm;
        EXPECT_FALSE(dm.isConnected());
        EXPECT_TRUE(dm.ConnectionFailed);
        // The start leaves the scratch file as written.
        EXPECT_EQ("half written", FileBytes(scratch));
        // ::remove takes away the link itself rather than its target, and the fifo as well, so the
        // next case starts clean.
        ASSERT_EQ(0, ::remove(journalName.constData()));
        ASSERT_TRUE(QFile::remove(scratch));
    }
}

} // namespace

namespace {

// A station's start held where its session row has just been written, until the test lets it
// go on: the shell's saving of the session is the step after that row.
class HeldStartShell : public RecordingShell
{
public:
    // ready is the pipe end written to signal the parent; go is the end read to wait for its
    // release.
    HeldStartShell(int ready, int go) : m_ready(ready), m_go(go) {}
    void saveSettings(const QString& group) override
    {
        RecordingShell::saveSettings(group);
        // Only the LastSession save follows the session row, so only that save blocks.
        if (group != "LastSession")
            return;
        // The byte's value is not used; the read blocks until the parent writes to go or closes
        // it.
        char byte = 1;
        (void)!::write(m_ready, &byte, 1);
        (void)!::read(m_go, &byte, 1);
    }

private:
    int m_ready;
    int m_go;
};

// A start holds the restore's check of the folder until its station is logged in: a restore
// asked meanwhile, before it can see that station, is refused with words that name a check,
// and replaces nothing under the start.
TEST_F(DataModuleTest, ARestoreIsRefusedWhileAStartHoldsItsCheck)
{
    const QString folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
    const QString archive = env.path("NOTE.BCK");
    // The file is archived with "archived" and then overwritten, so a restore that ran would bring
    // back the old contents.
    WriteFileBytes(folder + "/note.txt", "archived");
    ASSERT_TRUE(TBackupFile().Backup(folder, {folder + "/note.txt"}, archive));
    WriteFileBytes(folder + "/note.txt", "written since");
    int ready[2];
    int go[2];
    // ready carries the child's signal to the parent, and go carries the parent's release back to
    // the child.
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(go));
    // The child runs the start in its own process, so the parent can attempt a restore while that
    // start is held.
    const pid_t start = ::fork();
    ASSERT_GE(start, 0);
    // The child closes the ends it does not use, and _exit reports the connection without running
    // the parent's test teardown.
    if (start == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        HeldStartShell held(ready[1], go[0]);
        ctx().setShell(&held);
        TQYDM dm;
        ::_exit(dm.isConnected() ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    // The read returns 1 only once the child's session row is written; if the child dies first, it
    // sees end of file, held is false, and no restore is attempted.
    const bool held = ::read(ready[0], &byte, 1) == 1;
    TBackupFile restore;
    // The restore is attempted while the child sits inside its start, after its row is written.
    const bool restored = held && restore.Restore(archive, folder);
    (void)!::write(go[1], &byte, 1);
    ::close(go[1]);
    ::close(ready[0]);
    // The child is released and closed out before its exit status is read, so waitpid cannot block
    // on a held start.
    int status = 0;
    ::waitpid(start, &status, 0);
    ASSERT_TRUE(held) << "the start never wrote its session row";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start connected";
    EXPECT_FALSE(restored);
    // The refusal's words name the folder and a start or backup in progress on it.
    EXPECT_EQ("The archive cannot be restored into " + QDir::toNativeSeparators(folder) +
                  " while another station is starting Quillary on the folder or backing it "
                  "up.\r\nTry again when it is done",
              restore.ErrorText);
    // note.txt keeps its newer contents, so the refused restore replaced nothing.
    EXPECT_EQ("written since", FileBytes(folder + "/note.txt"));
}

} // namespace

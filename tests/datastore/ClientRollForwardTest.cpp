/*
 * Tests RollClientsForward, which copies clients and their state ids from a prior-year database
 * into the current one, and ClientActivity, which counts each client's returns per form in both
 * years and writes them as comma text. The fixture seeds prior with seven clients whose year or
 * flag matches one exclusion option each. It also seeds current with ONFILE and its own CA state
 * id. The roll helper opens the four tables, records every name passed to the callback, answers
 * true, and expects seven names; currentIds and stateIds read current back in index order.
 */
#include "datastore/ClientRollForward.h"
#include "datastore/ClientActivity.h"

#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

struct PriorClient
{
    const char* id;
    const char* year;
    // The name of a boolean Client field set to true on this client; an empty string sets none.
    const char* flag; // a flag set on the client, or ""
    QStringList states;
};

class ClientRollForwardTest : public QyTest
{
protected:
    ClientRollForwardTest()
    {
        for (Database* db : {&prior, &current}) {
            db->openInMemory();
            db->createTable(Client_f::DefineTable());
            db->createTable(Csid_f::DefineTable());
        }
        // FINAL, TERM and CORR carry the flag that excludeFinalReturn, excludeTerminated and
        // excludeCorrectedReturns test. OLD and NEXT are a year behind and a year ahead of 2009.
        // PLAIN has no reason to be left behind, and ONFILE is also in current.
        const PriorClient clients[] = {
            {"FINAL", "2009", "FinalReturn", {"NY"}},
            {"TERM", "2009", "MMREFTermBusiness", {}},
            {"OLD", "2008", "", {}},
            {"NEXT", "2010", "", {}},
            {"CORR", "2009", "CorrectedReturns", {}},
            {"PLAIN", "2009", "", {"NY", "CA"}},
            {"ONFILE", "2009", "", {"NY"}},
        };
        for (const PriorClient& c : clients) {
            addClient(prior, c.id, c.year, c.flag);
            for (const QString& state : c.states)
                addStateId(prior, c.id, state, QStringLiteral("P-") + state);
        }
        // ONFILE already exists in current with CA only; the roll must keep it and must not add
        // the prior NY id.
        addClient(current, "ONFILE", "2010", "");
        addStateId(current, "ONFILE", "CA", "C-CA");
    }

    // Notes and both password hashes are set so the tests can see whether the roll copies them.
    static void addClient(Database& db, const char* id, const char* year, const char* flag)
    {
        Table client(db, "Client");
        client.open();
        client.insert();
        client.fieldByName("Id").setAsString(id);
        client.fieldByName("Name1").setAsString(QLatin1String(id) + " CO");
        client.fieldByName("TaxYear").setAsString(year);
        client.fieldByName("Notes").setAsString("call in March");
        client.fieldByName("Password").setAsString("v1$hash-of-delete");
        client.fieldByName("PasswordA").setAsString("v1$hash-of-misc");
        // An empty flag string leaves every flag at its default.
        if (*flag)
            client.fieldByName(flag).setAsBool(true);
        client.post();
    }

    static void addStateId(Database& db, const QString& id, const QString& state,
                           const QString& stateId)
    {
        Table csid(db, "CSID");
        csid.open();
        csid.insert();
        csid.fieldByName("ClientID").setAsString(id);
        csid.fieldByName("State").setAsString(state);
        csid.fieldByName("StateID").setAsString(stateId);
        csid.fieldByName("StateIndicator").setAsBool(true);
        csid.post();
    }

    TClientRollCounts roll(const TClientRollOptions& options, QStringList& log)
    {
        Table priorClient(prior, "Client");
        Table priorCsid(prior, "CSID");
        Table client(current, "Client");
        Table csid(current, "CSID");
        priorClient.setIndexName("CLIENT");
        for (Table* t : {&priorClient, &priorCsid, &client, &csid})
            t->open();
        QStringList names;
        // The callback is called once per name and answers true each time; the count is checked
        // after the roll.
        const TClientRollCounts counts =
            RollClientsForward(priorClient, priorCsid, current, client, csid, options, log,
                               [&names](const QString& name) {
                                   names << name;
                                   return true;
                               });
        EXPECT_EQ(7, names.size());
        return counts;
    }

    QStringList currentIds()
    {
        Table client(current, "Client");
        client.setIndexName("CLIENT");
        client.open();
        QStringList ids;
        for (client.first(); !client.eof(); client.next())
            ids << client.fieldByName("Id").asString() + "/" +
                       client.fieldByName("TaxYear").asString();
        return ids;
    }

    QStringList stateIds()
    {
        Table csid(current, "CSID");
        csid.setIndexName("CSID");
        csid.open();
        QStringList ids;
        for (csid.first(); !csid.eof(); csid.next())
            ids << csid.fieldByName("ClientID").asString() + "/" +
                       csid.fieldByName("State").asString() + "/" +
                       csid.fieldByName("StateID").asString();
        return ids;
    }

    // Returns "?" when the id is not on file, so a missing client never matches an expected value.
    QString currentField(const QString& id, const QString& field)
    {
        Table client(current, "Client");
        client.setIndexName("CLIENT");
        client.open();
        return client.findKey({id}) ? client.fieldByName(field).asString() : QStringLiteral("?");
    }

    Database prior;
    Database current;
};

// The defaults leave terminated, final and other-year clients behind, roll correction clients,
// and leave a client on file as it is with its own state ids.
TEST_F(ClientRollForwardTest, DefaultsExcludeAndLogOnlyClientsOnFile)
{
    QStringList log;
    const TClientRollCounts counts = roll({}, log);
    // CORR and PLAIN are rolled. FINAL, TERM, OLD, NEXT and ONFILE are excluded, but only ONFILE
    // is logged.
    EXPECT_EQ(2, counts.rolled);
    EXPECT_EQ(5, counts.excluded);
    EXPECT_EQ(QStringList{"Client ID \"ONFILE\" is already on file"}, log);
    // Rolled clients take TaxYear 2010, while ONFILE keeps its own row.
    EXPECT_EQ((QStringList{"CORR/2010", "ONFILE/2010", "PLAIN/2010"}), currentIds());
    EXPECT_EQ((QStringList{"ONFILE/CA/C-CA", "PLAIN/CA/P-CA", "PLAIN/NY/P-NY"}), stateIds());
    // By default Notes and both password hashes are copied as stored.
    EXPECT_EQ("call in March", currentField("PLAIN", "Notes"));
    EXPECT_EQ("v1$hash-of-delete", currentField("PLAIN", "Password"));
    EXPECT_EQ("v1$hash-of-misc", currentField("PLAIN", "PasswordA"));
    EXPECT_EQ("PLAIN CO", currentField("PLAIN", "Name1"));

    // A second run finds every client it would roll on file.
    log.clear();
    // Every client is now excluded. Only those the defaults would roll, plus ONFILE, are logged as
    // already on file.
    const TClientRollCounts again = roll({}, log);
    EXPECT_EQ(0, again.rolled);
    EXPECT_EQ(7, again.excluded);
    EXPECT_EQ((QStringList{"Client ID \"CORR\" is already on file",
                           "Client ID \"ONFILE\" is already on file",
                           "Client ID \"PLAIN\" is already on file"}),
              log);
}

TEST_F(ClientRollForwardTest, OptionsChooseWhatIsLeftBehind)
{
    TClientRollOptions options;
    options.excludeTerminated = false;
    options.excludeFinalReturn = false;
    options.excludeTaxReportPrior = false;
    options.excludeCorrectedReturns = true;
    options.doNotCopyNotes = true;
    options.maintainSecurity = false;
    QStringList log;
    const TClientRollCounts counts = roll(options, log);
    EXPECT_EQ(5, counts.rolled);
    // With the flag and year exclusions off, OLD and NEXT are rolled too and all become 2010; only
    // CORR and ONFILE are left behind.
    EXPECT_EQ(2, counts.excluded); // CORR and ONFILE
    EXPECT_EQ((QStringList{"FINAL/2010", "NEXT/2010", "OLD/2010", "ONFILE/2010", "PLAIN/2010",
                           "TERM/2010"}),
              currentIds());
    // doNotCopyNotes blanks Notes; maintainSecurity false blanks both password fields.
    EXPECT_EQ("", currentField("PLAIN", "Notes"));
    EXPECT_EQ("", currentField("PLAIN", "Password"));
    EXPECT_EQ("", currentField("FINAL", "PasswordA"));
}

// Per client and return type, the returns of both years; the file carries the name and TIN of
// a client's first row down and the total, upper-cased.
TEST_F(ClientRollForwardTest, ActivityCountsBothYearsAndWritesTheFile)
{
    // Creates return table code+id from that code's definition and appends count rows carrying the
    // client id.
    const auto returns = [](Database& db, const QString& code, const QString& id, int count) {
        db.createTable(ReturnTableDefinitionOf(code)(id));
        Table t(db, code + id);
        t.open();
        for (int i = 0; i < count; ++i) {
            t.append();
            t.fieldByName("Id").setAsString(id);
            t.post();
        }
    };
    // PLAIN has 3 T00A returns this year, 5 last year, and 2 T001 returns last year only. CORR has
    // an empty T00A table this year.
    returns(current, "T00A", "PLAIN", 3);
    returns(prior, "T00A", "PLAIN", 5);
    returns(prior, "T001", "PLAIN", 2);
    returns(current, "T00A", "CORR", 0);
    // Opened before PLAIN and CORR are added, which is why it is refreshed before the walk.
    Table clients(current, "Client");
    clients.setIndexName("CLIENT");
    clients.open();
    {
        Table edit(current, "Client");
        edit.setIndexName("CLIENT");
        edit.open();
        addClient(current, "PLAIN", "2010", "");
        ASSERT_TRUE(edit.findKey({"PLAIN"}));
        // PLAIN gets a name with a comma and an EIN, so the file's quoting and TIN formatting can
        // be checked.
        edit.edit();
        edit.fieldByName("Name1").setAsString("Plain, Co");
        edit.fieldByName("TINType").setAsString("EIN");
        edit.fieldByName("TIN").setAsString("361234567");
        edit.post();
        addClient(current, "CORR", "2010", "");
    }
    Database work;
    work.openInMemory();
    // The name is eight digits followed by C.
    const QString name = ClientActivity::NewResultTableName();
    EXPECT_TRUE(QRegularExpression("^[0-9]{8}C$").match(name).hasMatch()) << name;
    work.createTable(ClientActivity::ResultTableDef(name));
    Table result(work, name);
    result.setIndexName("IX_PRIMARY");
    result.open();
    clients.refresh();
    for (clients.first(); !clients.eof(); clients.next())
        EXPECT_TRUE(ClientActivity::AddClient(clients, current, &prior, result, false));
    EXPECT_EQ(2, result.recordCount());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ClientActivity::WriteFile(out, result);
    // Names are upper-cased and quoted, and the EIN is written as 36-1234567. T00A becomes
    // 1099-MISC and T001 becomes 1099-DIV. Counts come as this year, then last year, then their
    // total: 3 + 5 = 8 and 0 + 2 = 2.
    EXPECT_EQ(QByteArray(
                  "\"CLIENT ID\",\"CLIENT'S NAME\",\"TAXPAYER ID\",\"TAX FORM\",2010,2009,TOTAL\r\n"
                  "PLAIN,\"PLAIN, CO\",36-1234567,1099-MISC,3,5,8\r\n"
                  "PLAIN,\"PLAIN, CO\",36-1234567,1099-DIV,0,2,2\r\n"),
              out.data());
    // Without the prior year every prior count is 0.
    EXPECT_EQ(0, ClientActivity::CountReturns(nullptr, "T00APLAIN"));
    // T009PLAIN was never created, so its count is 0.
    EXPECT_EQ(0, ClientActivity::CountReturns(&current, "T009PLAIN"));
}

} // namespace

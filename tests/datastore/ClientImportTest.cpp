/*
 * Tests the client import and export against in-memory databases. Layout lines are built from
 * kLayout plus fixed ZIP, flag and state-pair positions, and turned into bytes with
 * ImportRecordBytes. They are read by TClientImport in two passes: scan checks the whole file and
 * counts its lines, then write adds Client and CSID rows and fills a log. The import helper runs
 * both passes on one buffer, rewinding between them, with write inside a transaction.
 * ExportClients output is read back through SplitCSV and ReadImportLine, so one comma-text format
 * serves both directions.
 */
#include "datastore/ClientImport.h"
#include "datastore/ClientExport.h"

#include "core/AnsiCodePage.h"
#include "core/ImportLines.h"
#include "core/Money.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/ClientTable.h"
#include "db/Database.h"
#include "db/Table.h"
#include "importfile/ImportRecord.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QBuffer>

namespace {

// Where each field of the client layout lands, with a value that the comma text must carry
// (blanks, commas, double quotes).
struct LayoutField
{
    // Position in the layout line, counted from 1; layoutLine subtracts 1 to index its list.
    int number; // 1-based
    const char* field;
    const char* value;
};

// Only fields stored as given are listed. Positions 8, 15 to 18 and 30 onward are split, mapped or
// paired by the import, so layoutLine fills them itself.
const LayoutField kLayout[] = {
    {1, "Id", "C100"},
    {2, "Name1", "ACME \"TOOLS\", INC."},
    {3, "Name2", "DBA ACME"},
    {4, "Street1", "12 ELM ST, SUITE 4"},
    {5, "Street2", "PO BOX 7"},
    {6, "City", "SPRINGFIELD"},
    {7, "State", "IL"},
    {9, "CorporateName1", "ACME HOLDINGS"},
    {10, "CorporateName2", "LEGAL DEPT"},
    {11, "CorporateStreet1", "1 MAIN ST"},
    {12, "CorporateStreet2", "FLOOR 3"},
    {13, "CorporateCity", "PEORIA"},
    {14, "CorporateState", "IL"},
    {19, "NameControl", "ACME"},
    {20, "TINType", "EIN"},
    {21, "TIN", "361234567"},
    {22, "W2TypeOfEmployer", "M"},
    {23, "RTN", "071000013"},
    {24, "Telephone", "217-555-0100"},
    {25, "Contact", "PAT O'NEIL"},
    {26, "Fax", "217-555-0101"},
    {27, "EMail", "pay@acme.example"},
    {28, "W2EstablishmentNumber", "0001"},
    {29, "W3OtherEIN", "369876543"},
};

// A client layout line: the table's values, ZIPs, flags and state pairs as given.
QStringList layoutLine(const QStringList& values = {})
{
    // A layout line has 129 fields; the refusal test shows that 128 or 130 fields reject the file.
    QStringList fields(129);
    for (const LayoutField& f : kLayout)
        fields[f.number - 1] = QLatin1String(f.value);
    // Position 8 holds a ZIP+4, which the import splits into Zip "62701" and ZipExt "1234".
    fields[7] = "62701-1234";
    // Corporate ZIP with no extension, so CorporateZipExt comes out blank.
    fields[14] = "61602";
    // Positions 16 to 18 are flags, "X" for true and blank for false; the round trip maps them to
    // CorporateApplies, CFSP and FinalReturn.
    fields[15] = "X";
    fields[16] = "";
    fields[17] = "X";
    // State pairs begin at position 30: (NY, A-1) and (ca, b 2). The second is stored upper-cased
    // as CA/B 2.
    fields[29] = "NY";
    fields[30] = "A-1";
    fields[31] = "ca";
    fields[32] = "b 2";
    // Overrides come as position/value pairs, so {"1", "C3"} sets fields[0] to "C3"; a trailing
    // odd element is ignored because of i + 1 < size.
    for (int i = 0; i + 1 < values.size(); i += 2)
        fields[values[i].toInt() - 1] = values[i + 1];
    return fields;
}

// Concatenates the encoded records; the import helper checks that scan counts as many lines as the
// bytes hold '\n' characters.
QByteArray fileOf(const QList<QStringList>& lines)
{
    QByteArray bytes;
    for (const QStringList& line : lines)
        bytes += ImportRecordBytes(line);
    return bytes;
}

// Two databases, each with Client and CSID tables: first takes the imports, and second is the
// fresh target of the round trip.
class ClientImportTest : public QyTest
{
protected:
    ClientImportTest()
    {
        for (Database* db : {&first, &second}) {
            db->openInMemory();
            db->createTable(Client_f::DefineTable());
            db->createTable(Csid_f::DefineTable());
        }
    }

    // Checks and writes a whole file into the database, as the command does.
    TClientImportCounts import(Database& db, const QByteArray& bytes, QStringList& log)
    {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        // The path given here is the one quoted in every refusal message of the bad-line test.
        const TClientImport reader(QStringLiteral("/in/clients.txt"));
        // scan reads the whole buffer before anything is written, so a bad line throws before
        // write runs. Its return must equal the file's '\n' count.
        const int lines = reader.scan(file);
        EXPECT_EQ(bytes.count('\n'), lines);
        // scan has consumed the buffer, so write must start again from the beginning.
        file.seek(0);
        Table client(db, "Client");
        Table csid(db, "CSID");
        client.open();
        csid.open();
        // write runs inside one transaction; if it throws, commit is never reached.
        db.startTransaction();
        const TClientImportCounts counts = reader.write(file, client, csid, log);
        db.commit();
        return counts;
    }

    // Lists a client's state ids as State/StateID/T or F, in the CSID index's order; the round
    // trip expects CA before NY.
    static QStringList stateIds(Database& db, const QString& id)
    {
        Table csid(db, "CSID");
        csid.setIndexName("CSID");
        csid.open();
        QStringList ids;
        for (csid.first(); !csid.eof(); csid.next())
            if (csid.fieldByName("ClientID").asString() == id)
                ids << csid.fieldByName("State").asString() + "/" +
                           csid.fieldByName("StateID").asString() + "/" +
                           (csid.fieldByName("StateIndicator").asBool() ? "T" : "F");
        return ids;
    }

    Database first;
    Database second;
};

// Every field of the layout lands in its client field; a client written back in the layout and
// read into a fresh database is the same client.
TEST_F(ClientImportTest, EveryLayoutFieldSurvivesTheRoundTrip)
{
    QStringList log;
    // ASSERT because every later check reads the single stored row.
    ASSERT_EQ(1, import(first, fileOf({layoutLine()}), log).imported);
    // The log is streamed on failure so that an unexpected message is visible.
    EXPECT_TRUE(log.isEmpty()) << log.join('\n');
    Table a(first, "Client");
    a.open();
    ASSERT_EQ(1, a.recordCount());
    for (const LayoutField& f : kLayout)
        EXPECT_EQ(QLatin1String(f.value), a.fieldByName(f.field).asString()) << f.field;
    // Values the layout line carries only indirectly. TaxYear "2010" is not in the line at all, so
    // the import supplies it.
    const QList<std::pair<const char*, QString>> derived = {
        {"Zip", "62701"},
        {"ZipExt", "1234"},
        {"CorporateZip", "61602"},
        {"CorporateZipExt", ""},
        {"CorporateApplies", "T"},
        {"CFSP", "F"},
        {"FinalReturn", "T"},
        {"TelephoneForQuestions", "217-555-0100"},
        {"ContactForQuestions", "PAT O'NEIL"},
        {"TaxYear", "2010"}};
    for (const auto& [field, value] : derived) {
        const Field& f = a.fieldByName(field);
        // Boolean fields are compared as "T"/"F" so one expected string serves every field type.
        EXPECT_EQ(value,
                  f.type() == FieldType::Boolean ? QString(f.asBool() ? "T" : "F") : f.asString())
            << field;
    }
    EXPECT_EQ((QStringList{"CA/B 2/T", "NY/A-1/T"}), stateIds(first, "C100"));

    // Back to the layout from the stored client, into a fresh database.
    QStringList back(129);
    // Rebuilds a layout line from the stored row alone, undoing each derivation the import made.
    for (const LayoutField& f : kLayout)
        back[f.number - 1] = a.fieldByName(f.field).asString();
    // Rejoins Zip and ZipExt with a hyphen, giving "62701-1234" as in the original line.
    back[7] = a.fieldByName("Zip").asString() + "-" + a.fieldByName("ZipExt").asString();
    back[14] = a.fieldByName("CorporateZip").asString();
    // Turns the three stored booleans back into "X" or blank at positions 16 to 18.
    for (int i = 0; i < 3; ++i)
        back[15 + i] =
            a.fieldByName(QStringList{"CorporateApplies", "CFSP", "FinalReturn"}[i]).asBool() ? "X"
                                                                                              : "";
    // State pairs are written from position 30 in stateIds order, so CA now comes before NY,
    // unlike the original line.
    int pair = 29;
    for (const QString& row : stateIds(first, "C100")) {
        back[pair++] = row.section('/', 0, 0);
        back[pair++] = row.section('/', 1, 1);
    }
    // The log is not cleared, but the first import left it empty.
    ASSERT_EQ(1, import(second, fileOf({back}), log).imported);
    Table b(second, "Client");
    b.open();
    // Fields are compared by index, which relies on both databases using the same Client
    // definition.
    for (int i = 0; i < a.fieldCount(); ++i)
        EXPECT_EQ(a.field(i).value(), b.field(i).value()) << a.field(i).name();
    EXPECT_EQ(stateIds(first, "C100"), stateIds(second, "C100"));
}

// A bad line anywhere refuses the whole file with its line number, before anything is written.
TEST_F(ClientImportTest, ABadLineRefusesTheFileWithItsNumber)
{
    struct Case
    {
        const char* name;
        QList<QStringList> lines;
        // With errorBox true the text is expected in a message box followed by EAbort; otherwise
        // scan throws EImportError carrying the text.
        const char* message; // the "Import failed!" text, or the error box's text
        bool errorBox;
    };
    // One field short: 128 fields.
    QStringList shortLine = layoutLine();
    shortLine.removeLast();
    // One field over: 130 fields; it gets a distinct id so the lines before it are unique.
    QStringList longLine = layoutLine({"1", "C3"});
    longLine << "extra";
    // A short first line gives the "not a valid CLIENT import file" text with no record number,
    // while a long third line gives "Bad schema" with Record 3. Client ids are upper-cased before
    // their messages ("ab-1" is reported as "AB-1"), and the TIN type is read case-insensitively
    // ("ssn" is reported as "SSN").
    const Case cases[] = {
        {"128 fields on line 1",
         {shortLine, layoutLine()},
         "File specification\r\r/in/clients.txt\r\ris not a valid CLIENT import file!",
         false},
        {"130 fields on line 3",
         {layoutLine({"1", "C1"}), layoutLine({"1", "C2"}), longLine},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: Bad "
         "schema\rRecord: 3",
         false},
        {"no client id",
         {layoutLine(), layoutLine({"1", ""})},
         "A client id is required on record 2.",
         true},
        {"long client id",
         {layoutLine({"1", "ABCDEFGHI"})},
         "Client id \"ABCDEFGHI\" on record 1 exceeds 8 characters.",
         true},
        {"client id ab-1",
         {layoutLine(), layoutLine({"1", "ab-1"})},
         "Client id \"AB-1\" on record 2 contains unacceptable characters.",
         true},
        {"TIN type",
         {layoutLine({"20", "ITIN"})},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: Unknown TIN "
         "Type \"ITIN\"\r(SSN, EIN, or N/A required)\rRecord: 1",
         false},
        {"N/A with a TIN",
         {layoutLine({"20", "N/A"})},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: TIN Type "
         "\"N/A\" cannot be used with TIN \"361234567\"\rRecord: 1",
         false},
        {"EIN of 8 digits",
         {layoutLine({"21", "12345678"})},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: TIN Type "
         "\"EIN\" cannot be used with TIN \"12345678\"\rRecord: 1",
         false},
        {"SSN with a letter",
         {layoutLine({"20", "ssn", "21", "12345678A"})},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: TIN Type "
         "\"SSN\" cannot be used with TIN \"12345678A\"\rRecord: 1",
         false},
        {"employer F",
         {layoutLine({"22", "F"})},
         "Bad or missing import data!\r\rFile specification /in/clients.txt\rError: Unknown "
         "employer type \"F\"\rRecord: 1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer file;
        file.setData(fileOf(c.lines));
        file.open(QIODevice::ReadOnly);
        const TClientImport reader(QStringLiteral("/in/clients.txt"));
        // The prompter answers the expected box with OK, after which scan aborts.
        if (c.errorBox) {
            ScriptedPrompter prompts;
            prompts.expect(QString(), QLatin1String(c.message), {IDOK}, IDOK);
            EXPECT_THROW(reader.scan(file), EAbort);
        } else {
            // Any other exception type escapes the catch and fails the test.
            try {
                reader.scan(file);
                ADD_FAILURE() << "accepted";
            } catch (const EImportError& error) {
                EXPECT_EQ(QLatin1String(c.message), error.message());
            }
        }
    }
}

// A client file in UTF-8, with the mark or without (as spreadsheet programs export it), gives the
// names as written; one in the Windows code page gives them as before.
TEST_F(ClientImportTest, NamesComeInAsWrittenInUtf8OrTheCodePage)
{
    // Names with characters beyond ASCII; the contact also holds a typographic apostrophe.
    const QString name = QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez");
    const QString contact = QStringLiteral("Zo\u00eb O\u2019Brien");
    struct Case
    {
        const char* name;
        const char* id;
        QByteArray mark;
        QByteArray (*encode)(const QString&);
    };
    // Each case uses its own id because all three import into the same database, and a repeated id
    // would be excluded as already on file.
    const Case cases[] = {
        {"UTF-8 without the mark", "U1", "", [](const QString& s) { return s.toUtf8(); }},
        {"UTF-8 with the mark", "U2", "\xEF\xBB\xBF", [](const QString& s) { return s.toUtf8(); }},
        {"the Windows code page", "A1", "", [](const QString& s) { return toAnsi(s); }},
    };
    Table client(first, "Client");
    client.setIndexName("CLIENT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WriteImportRecord gives the comma text as a QString, which each case then encodes in its
        // own way.
        const QString line =
            WriteImportRecord(layoutLine({"1", QLatin1String(c.id), "2", name, "25", contact}));
        QStringList log;
        // The optional mark is placed before the encoded line and "\r\n" after it.
        ASSERT_EQ(1, import(first, c.mark + c.encode(line) + "\r\n", log).imported);
        // Reopened for each case so the rows just written are visible, and closed again at the end
        // of the loop.
        client.open();
        ASSERT_TRUE(client.findKey({QLatin1String(c.id)}));
        EXPECT_EQ(name, client.fieldByName("Name1").asString());
        EXPECT_EQ(contact, client.fieldByName("Contact").asString());
        client.close();
    }
}

// A UTF-8 client file with one line from an 8-bit file gives every name as written, the UTF-8
// ones and the code page one alike, wherever that line stands.
TEST_F(ClientImportTest, AUtf8FileWithACodePageLineGivesEveryNameAsWritten)
{
    struct Client
    {
        QString name;
        QString contact;
    };
    const Client utf8First = {QStringLiteral("\u0141ukasz \u00d8ster-Strau\u00df"),
                              QStringLiteral("Se\u00e1n O\u2019Brien")};
    const Client utf8Second = {QStringLiteral("Ji\u0159\u00ed \u0160imek"),
                               QStringLiteral("\u00c6sa \u0110or\u0111evi\u0107")};
    const Client codePage = {QStringLiteral("Caf\u00e9 M\u00fcller S\u00f6hne"),
                             QStringLiteral("Zo\u00eb O\u2019Neil \u017d\u00e1k")};
    // Each line ends with "\r\n", so joining the encoded lines with no separator still yields one
    // record per line.
    const auto lineOf = [](const QString& id, const Client& c) {
        return WriteImportRecord(layoutLine({"1", id, "2", c.name, "25", c.contact})) + "\r\n";
    };
    struct Case
    {
        const char* name;
        int codePageAt; // where the code page line stands among the three
        QByteArray mark;
    };
    const Case cases[] = {
        {"the code page line first", 0, ""},
        {"the code page line between", 1, ""},
        {"the code page line last", 2, ""},
        {"with the mark", 1, "\xEF\xBB\xBF"},
    };
    Table client(first, "Client");
    client.setIndexName("CLIENT");
    // Counts the cases so ids such as U1, V1 and A1 differ between them; all imports share one
    // database.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const QString utf8Id = QStringLiteral("U%1").arg(number);
        const QString otherId = QStringLiteral("V%1").arg(number);
        const QString codePageId = QStringLiteral("A%1").arg(number);
        QList<QByteArray> lines = {lineOf(utf8Id, utf8First).toUtf8(),
                                   lineOf(otherId, utf8Second).toUtf8()};
        // codePageAt 0, 1 or 2 puts the code page line first, between the two UTF-8 lines, or
        // last.
        lines.insert(c.codePageAt, toAnsi(lineOf(codePageId, codePage)));
        QStringList log;
        // All three lines must be imported; none may be lost or refused because of the mixed
        // encoding.
        ASSERT_EQ(3, import(first, c.mark + lines.join(), log).imported);
        client.open();
        for (const auto& [id, expected] :
             {std::pair{utf8Id, utf8First}, std::pair{otherId, utf8Second},
              std::pair{codePageId, codePage}}) {
            ASSERT_TRUE(client.findKey({id})) << id.toStdString();
            EXPECT_EQ(expected.name, client.fieldByName("Name1").asString());
            EXPECT_EQ(expected.contact, client.fieldByName("Contact").asString());
        }
        client.close();
    }
}

// Clients on file stay as they are and are logged; state ids are taken only in pairs of a
// two-letter state and an id; a state id that cannot be posted is logged.
TEST_F(ClientImportTest, ClientsOnFileAndStateIdsAreLogged)
{
    // Position 8 holds a bare "1234", which leaves Zip and ZipExt blank. Position 24 is blank, and
    // positions 30 to 37 hold four state pairs: (NY, ""), (N, 123), (ny, a1) and (NY, B2). Only
    // NY/A1 is stored, and one NY pair is logged. The second client has only blank pairs.
    const QByteArray bytes = fileOf(
        {layoutLine({"1",  "abc", "8",  "1234", "22", "r",  "24", "",   "30", "NY", "31", "",
                     "32", "N",   "33", "123",  "34", "ny", "35", "a1", "36", "NY", "37", "B2"}),
         layoutLine({"1", "C2", "30", "", "31", "", "32", "", "33", ""})});
    QStringList log;
    const TClientImportCounts once = import(first, bytes, log);
    EXPECT_EQ(2, once.imported);
    EXPECT_EQ(0, once.excluded);
    // Skipped pairs leave no trace in the log; only the NY entry that could not be posted is
    // logged.
    ASSERT_EQ(1, log.size());
    EXPECT_TRUE(log[0].startsWith("Client ID \"ABC\": state id NY on record 1 not imported: "))
        << log[0];
    EXPECT_EQ(QStringList{"NY/A1/T"}, stateIds(first, "ABC"));

    Table client(first, "Client");
    client.setIndexName("CLIENT");
    client.open();
    ASSERT_TRUE(client.findKey({"ABC"}));
    EXPECT_EQ("", client.fieldByName("Zip").asString());
    EXPECT_EQ("", client.fieldByName("ZipExt").asString());
    // The employer type is stored upper-cased.
    EXPECT_EQ("R", client.fieldByName("W2TypeOfEmployer").asString());
    // A blank telephone is stored as "999-999-9999", in TelephoneForQuestions as well.
    EXPECT_EQ("999-999-9999", client.fieldByName("Telephone").asString());
    EXPECT_EQ("999-999-9999", client.fieldByName("TelephoneForQuestions").asString());

    log.clear();
    // The same bytes again: both clients are excluded and logged, and their state ids produce no
    // further log entries.
    const TClientImportCounts twice = import(first, bytes, log);
    EXPECT_EQ(0, twice.imported);
    EXPECT_EQ(2, twice.excluded);
    EXPECT_EQ((QStringList{"Client ID \"ABC\" is already on file",
                           "Client ID \"C2\" is already on file"}),
              log);
}

// The export writes the chosen fields of every client in the table's order, each value by its
// type, in the comma text that the import reads back.
TEST_F(ClientImportTest, ExportWritesTheChosenFieldsAsCommaText)
{
    Table client(first, "Client");
    client.setIndexName("CLIENT");
    client.open();
    // Adds one client through the CLIENT-indexed table, setting each value through its own typed
    // setter.
    const auto add = [&client](const QString& id, const QString& name, bool foreign, qint64 cents,
                               double shares) {
        client.insert();
        client.fieldByName("Id").setAsString(id);
        client.fieldByName("Name1").setAsString(name);
        client.fieldByName("Foreign").setAsBool(foreign);
        client.fieldByName("T98Amortization").setAsMoney(Money::fromCents(cents));
        client.fieldByName("T98TotalShares").setAsFloat(shares);
        client.post();
    };
    // B2 is added before A1, but the export lists A1 first, following the CLIENT index.
    add("B2", "SMITH, \"JO\"", true, 123450, 2.5);
    add("A1", "PLAIN", false, 0, 0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The last argument asks for a header row of field names; the return is the number of clients
    // written.
    EXPECT_EQ(
        2, ExportClients(out, client,
                         {"Id", "Name1", "Foreign", "T98Amortization", "T98TotalShares", "Name2"},
                         true));
    // Booleans become "X" or blank, and 123450 cents is written as "1234.5". A zero amount or
    // float is written as "0". A blank Name2 is an empty field. A value holding a comma or quote
    // is quoted, with inner quotes doubled.
    EXPECT_EQ(QByteArray("Id,Name1,Foreign,T98Amortization,T98TotalShares,Name2\r\n"
                         "A1,PLAIN,,0,0,\r\n"
                         "B2,\"SMITH, \"\"JO\"\"\",X,1234.5,2.5,\r\n"),
              out.data());
    // The name comes back whole through the readers' splitter.
    EXPECT_EQ("SMITH, \"JO\"",
              SplitCSV(QString::fromLatin1(out.data().split('\n')[2]).trimmed())[1]);

    // With no header and one blank field, each row is written as a quoted empty string "", so no
    // row is an empty line.
    QBuffer single;
    single.open(QIODevice::WriteOnly);
    ExportClients(single, client, {"Name2"}, false);
    EXPECT_EQ(QByteArray("\"\"\r\n\"\"\r\n"), single.data());
}

// A name the code page holds is exported in it as it always was, one beyond it in UTF-8; the
// import reads either back as written.
TEST_F(ClientImportTest, ExportAndImportKeepEveryName)
{
    struct Case
    {
        QString name;
        QByteArray line;
    };
    // The first two names are expected as code page bytes. The third holds a character outside the
    // code page, so its expected line carries UTF-8 bytes. The first literal is split after "\xF1"
    // because a following "e" would otherwise extend the hex escape.
    const Case cases[] = {
        {QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"), "C1,\"Jos\xE9 N\xFA\xF1"
                                                      "ez\"\r\n"},
        {QStringLiteral("Zo\u00eb Bront\u00eb"), "C1,\"Zo\xEB Bront\xEB\"\r\n"},
        {QStringLiteral("\u0141\u00f3d\u017a Payroll"),
         "C1,\"\xC5\x81\xC3\xB3\x64\xC5\xBA Payroll\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A new database for each case, so every case can reuse id C1.
        Database db;
        db.openInMemory();
        db.createTable(Client_f::DefineTable());
        Table client(db, "Client");
        client.open();
        client.insert();
        client.fieldByName("Id").setAsString("C1");
        client.fieldByName("Name1").setAsString(c.name);
        client.post();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ExportClients(out, client, {"Id", "Name1"}, false);
        EXPECT_EQ(c.line, out.data());
        // Reopened read-only so the line just written is read from its start.
        out.close();
        out.open(QIODevice::ReadOnly);
        BeginImportLines(out);
        QString line;
        ASSERT_TRUE(ReadImportLine(out, line));
        EXPECT_EQ(c.name, SplitCSV(line).value(1));

        // A disk that refuses the file is reported, whether the line went out at once or
        // waited for the file's end.
        QBuffer refusing;
        // A buffer opened only for reading refuses every write, so the export must show the
        // disk-full box and abort.
        refusing.open(QIODevice::ReadOnly);
        ScriptedPrompter prompts;
        prompts.expect(QString(), "Unable to write record. Disk may be full.", {IDOK}, IDOK);
        EXPECT_THROW(ExportClients(refusing, client, {"Id", "Name1"}, false), EAbort);
        // Confirms that the box was actually shown, not merely that EAbort was thrown.
        EXPECT_TRUE(prompts.allAnswered());

        // A third database, so the import below is not refused for the C1 already exported from
        // db.
        Database into;
        into.openInMemory();
        into.createTable(Client_f::DefineTable());
        into.createTable(Csid_f::DefineTable());
        QStringList log;
        import(into, fileOf({layoutLine({"2", c.name})}), log);
        Table imported(into, "Client");
        imported.open();
        imported.first();
        // Position 2 is Name1, so the name must arrive unchanged through ImportRecordBytes and the
        // import.
        EXPECT_EQ(c.name, imported.fieldByName("Name1").asString());
    }
}

} // namespace

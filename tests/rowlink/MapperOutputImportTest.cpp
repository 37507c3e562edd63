// What the mapper writes, the main program's readers take: a mapped source run through the
// engine and read back by the 1099-MISC and W-2 text imports and the client import.
#include "rowlink/Mapping.h"
#include "rowlink/MappingRun.h"
#include "rowlink/SourceFile.h"

#include "core/AnsiCodePage.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "core/TextDecoder.h"
#include "datastore/ClientExport.h"
#include "datastore/ClientImport.h"
#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "forms/w2/EmployerStateIds.h"
#include "forms/w2/W2Rules.h"
#include "forms/w2/W2TextImport.h"
#include "importfile/ImportSchemaTable.h"
#include "support/TestEnvironment.h"
#include "support/W2TextImportAsTheWindow.h"

#include <QBuffer>
#include <QFile>

namespace {

// The schema number that loadSchema takes for the 1099-MISC layout; the field indexes given to the
// mapping below count within that layout, from 0.
constexpr int miscLayout = 14;

// The output as the readers get it: the file the mapper saves.
QByteArray savedOutput(const TestEnvironment& env, const TLineStore& lines)
{
    // Goes through WriteOutputFile, the same save the mapper uses, and reads the file back, so the
    // readers get the saved line endings and encoding rather than the in-memory lines. A failed
    // check here does not stop the caller: a file that cannot be opened yields an empty array, and
    // the callers' line counts then fail.
    const QString path = env.path("output.TXT");
    EXPECT_TRUE(WriteOutputFile(path, lines));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

// A fixture with no members of its own; the tests use the env it inherits for their scratch file
// paths.
class MapperOutputImportTest : public QyTest
{
};

TEST_F(MapperOutputImportTest, A1099MiscMappingIsTakenByTheEntryWindowsImport)
{
    // The header names layout fields so that mapByName can match them. Record 2 holds a quoted
    // name with doubled quotes, a nine-digit ZIP and a dollar amount with a comma. Record 3 has
    // TIN type "2", a dashed SSN, "100 50" for rents and the flags "N" and "TRUE". Then comes a
    // blank line, and last a row typed SSN with no id.
    const QStringList sourceLines = {
        "name line 1,Street address line 1,City,State,Zip code,TIN Type,Taxpayer id,Rents,"
        "Federal income tax withheld,Direct sales indicator,2nd TIN indicator,Reporting State 1,"
        "State 1 income,Client ID,Account number",
        "\"SMITH, \"\"JO\"\"\",1 ELM ST,AKRON,OH,443011234,,12-3456789,\"$1,500.00\",25,yes,0,OH,"
        "1500,c1,A-1",
        "BROWN,2 OAK ST,KENT,OH,44240,2,123-45-6789,100 50,0,N,TRUE,,0,C1,",
        "",
        "NOBODY,3 PINE,RAVENNA,OH,44266,SSN,,0,0,,,,,C1,",
    };
    TSourceFile source;
    source.setLines(sourceLines);

    // Mapped by name from the header, then run with the header skipped.
    TMapping mapping;
    // The delimiter is found from the header line itself, with no delimiter preset.
    mapping.delimiter = DetectDelimiter(source.firstLine(), SourceDelimiter::None);
    mapping.loadSchema(miscLayout);
    // All 15 header columns match a layout field by name.
    EXPECT_EQ(mapping.mapByName(source.fields(1, mapping.delimiter)), 15);
    mapping.header = HeaderMode::Skip;
    // The in-memory lines are not trimmed by the header mode, so the header, still record 1, is
    // dropped by hand to give what Skip gives a loaded file.
    source.deleteRecord(1);
    // The client id is upper-cased by the reader; a constant fills the name control.
    mapping.setConstant(12, "smit");
    const TRunResult run = RunMapping(mapping, source);
    ASSERT_EQ(run.outcome, RunOutcome::Written) << run.message;
    // Three lines from four data rows: the blank row is a null record and writes nothing.
    ASSERT_EQ(run.lines.size(), 3);

    const TFormDescriptor& form = *FormDescriptorOf(ftMISC);
    Database db;
    db.openInMemory();
    // The return table for client C1 is named by the form's table code followed by the client id,
    // and the Table on the next line opens it under that name.
    db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
    Table table(db, form.tableCode + QStringLiteral("C1"));
    table.open();
    QByteArray bytes = savedOutput(env, run.lines);
    // The buffer reads bytes without copying them, so the array must outlive it; both live to the
    // end of the test.
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TReturnTextImport reader(form);
    TReturnRules rules(form);
    // Scan counts three lines and three for C1, the "c1" of the first row among them, because the
    // reader upper-cases the client id. The block stops the test if scan throws instead of
    // returning.
    ASSERT_NO_THROW({
        const TTextImportScan scan = reader.scan(file, "C1");
        EXPECT_EQ(scan.lines, 3);
        EXPECT_EQ(scan.clientLines, 3);
    });
    // Scan has read the buffer to its end, so it is rewound before the import reads it again.
    file.seek(0);
    TTextImportOptions options;
    options.clientId = "C1";
    options.isCfspState = [](const QString& code) { return code == "OH"; };
    // Each new return row gets the C1 defaults before the imported values fill it.
    options.newReturn = [&](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
    EXPECT_EQ(reader.import(file, table, options), 3);

    // One row's expectations. Traced from the source: "$1,500.00" gives 150000 cents and "25"
    // gives 2500. "443011234" splits into 44301 and 1234. A blank type with "12-3456789" gives
    // EIN, "2" gives SSN, and "SSN" with no id gives N/A. The TIN loses its dashes. "yes" and
    // "TRUE" read as true, "N" and "0" as false.
    struct Expected
    {
        const char* name1;
        const char* zip;
        const char* zipExt;
        const char* tinType;
        const char* tin;
        qint64 rentsCents;
        qint64 federalCents;
        bool directSales;
        bool secondTin;
        const char* state1;
        const char* account;
    };
    const Expected expected[] = {
        {"SMITH, \"JO\"", "44301", "1234", "EIN", "123456789", 150000, 2500, true, false, "OH",
         "A-1"},
        {"BROWN", "44240", "", "SSN", "123456789", 15000, 0, false, true, "", ""},
        {"NOBODY", "44266", "", "N/A", "", 0, 0, false, false, "", ""},
    };
    // The rows are compared in table order, which must follow the order of the source rows.
    table.first();
    for (const Expected& e : expected) {
        ASSERT_FALSE(table.eof());
        const auto text = [&](const char* field) { return table.fieldByName(field).asString(); };
        EXPECT_EQ(text("Name1"), e.name1);
        EXPECT_EQ(text("Zip"), e.zip) << e.name1;
        EXPECT_EQ(text("ZipExt"), e.zipExt) << e.name1;
        EXPECT_EQ(text("TINType"), e.tinType) << e.name1;
        EXPECT_EQ(text("TIN"), e.tin) << e.name1;
        EXPECT_EQ(text("NameControl"), "SMIT") << e.name1;
        EXPECT_EQ(table.fieldByName("Rents").asMoney(), Money::fromCents(e.rentsCents)) << e.name1;
        EXPECT_EQ(table.fieldByName("Federal").asMoney(), Money::fromCents(e.federalCents))
            << e.name1;
        EXPECT_EQ(table.fieldByName("DirectSalesIndicator").asBool(), e.directSales) << e.name1;
        EXPECT_EQ(table.fieldByName("SecondTINNotice").asBool(), e.secondTin) << e.name1;
        EXPECT_EQ(text("State1"), e.state1) << e.name1;
        EXPECT_EQ(text("Account"), e.account) << e.name1;
        table.next();
    }
    // Exactly three rows, no more.
    EXPECT_TRUE(table.eof());
    table.cancel();
}

TEST_F(MapperOutputImportTest, AClientExportMappedToTheClientLayoutComesBack)
{
    Database from;
    from.openInMemory();
    from.createTable(Client_f::DefineTable());
    Table clients(from, "Client");
    // The CLIENT index fixes the order that the export and the later comparison walk.
    clients.setIndexName("CLIENT");
    clients.open();
    // The client fields the export writes, with the layout field each feeds (1-based).
    const std::pair<const char*, int> exported[] = {
        {"Id", 1},
        {"Name1", 2},
        {"Name2", 3},
        {"Street1", 4},
        {"City", 6},
        {"State", 7},
        {"Zip", 8},
        {"ZipExt", 0},
        {"CorporateName1", 9},
        {"CorporateApplies", 16},
        {"FinalReturn", 18},
        {"NameControl", 19},
        {"TINType", 20},
        {"TIN", 21},
        {"W2TypeOfEmployer", 22},
        {"Telephone", 24},
        {"Contact", 25},
        {"EMail", 27},
    };
    struct Client
    {
        const char* id;
        const char* name1;
        const char* zipExt;
        bool corporate;
        const char* tinType;
        const char* tin;
        const char* employer;
    };
    // A1 puts quotes and a comma in the name, a ZIP extension and type M. B2 has a blank type of
    // employer, which comes back as R, and C3 has N/A with type X. Every row also carries a street
    // with a comma and a contact with an apostrophe, so quoting is tested end to end.
    const Client stored[] = {
        {"A1", "ACME \"TOOLS\", INC.", "1234", true, "EIN", "361234567", "M"},
        {"B2", "SMITH JO", "", false, "SSN", "123456789", ""},
        {"C3", "NO TIN", "", false, "N/A", "", "X"},
    };
    for (const Client& c : stored) {
        clients.insert();
        clients.fieldByName("Id").setAsString(c.id);
        clients.fieldByName("Name1").setAsString(c.name1);
        clients.fieldByName("Name2").setAsString("DBA");
        clients.fieldByName("Street1").setAsString("12 ELM ST, SUITE 4");
        clients.fieldByName("City").setAsString("SPRINGFIELD");
        clients.fieldByName("State").setAsString("IL");
        clients.fieldByName("Zip").setAsString("62701");
        clients.fieldByName("ZipExt").setAsString(c.zipExt);
        clients.fieldByName("CorporateName1").setAsString("HOLDINGS");
        clients.fieldByName("CorporateApplies").setAsBool(c.corporate);
        // FinalReturn is the opposite of CorporateApplies, so both booleans carry true and false
        // across the three rows.
        clients.fieldByName("FinalReturn").setAsBool(!c.corporate);
        clients.fieldByName("NameControl").setAsString("ACME");
        clients.fieldByName("TINType").setAsString(c.tinType);
        clients.fieldByName("TIN").setAsString(c.tin);
        clients.fieldByName("W2TypeOfEmployer").setAsString(c.employer);
        clients.fieldByName("Telephone").setAsString("217-555-0100");
        clients.fieldByName("Contact").setAsString("PAT O'NEIL");
        clients.fieldByName("EMail").setAsString("pay@acme.example");
        clients.post();
    }
    // The names keep the order of exported, so export column n+1 holds exported[n].
    QStringList names;
    for (const auto& [name, layoutField] : exported)
        names << name;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(ExportClients(out, clients, names, true), 3);

    // The export as a source: header skipped, mapped by hand, the ZIP extension merged into the
    // ZIP.
    const QString exportPath = env.path("clients.csv");
    {
        // The inner scope closes the file, so the whole export is on disk before load reads it.
        QFile file(exportPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(out.data());
    }
    TSourceFile source;
    // Loaded from disk, the header is dropped by Skip at load, unlike the in-memory source of the
    // first test.
    ASSERT_TRUE(source.load(exportPath, HeaderMode::Skip));
    TMapping mapping;
    mapping.sourcePath = exportPath;
    mapping.header = HeaderMode::Skip;
    mapping.delimiter = SourceDelimiter::Comma;
    mapping.loadSchema(ImportLayoutClients);
    // The client layout has 129 fields; each layout number in exported must be one of them.
    ASSERT_EQ(mapping.fieldCount(), 129);
    for (int column = 0; column < int(std::size(exported)); ++column) {
        if (exported[column].second != 0) {
            // mapField takes the 0-based layout field and the 1-based source column. The empty
            // string it returns means the mapping was accepted.
            EXPECT_EQ(mapping.mapField(exported[column].second - 1, column + 1), "");
        }
    }
    // Source column 8, the ZIP extension, is merged onto column 7, the ZIP. The comparison below
    // needs ZipExt back as stored, so the client import must split the merged value again.
    EXPECT_EQ(mapping.toggleMerge(8, 7), "");
    // Saved and reopened on the way, as a user would.
    const QString mapPath = env.path("clients.MAP");
    ASSERT_TRUE(WriteMappingFile(mapPath, mapping.toFileData()));
    TMappingFileData data;
    ASSERT_TRUE(ReadMappingFile(mapPath, data));
    TMapping reopened;
    // The run uses the reopened mapping, so any setting the map file lost would show in the
    // imported clients.
    ASSERT_EQ(reopened.applyFileData(data), "");
    const TRunResult run = RunMapping(reopened, source);
    ASSERT_EQ(run.outcome, RunOutcome::Written) << run.message;
    ASSERT_EQ(run.lines.size(), 3);

    Database to;
    to.openInMemory();
    to.createTable(Client_f::DefineTable());
    // The client import writes both tables: clients and their state ids.
    to.createTable(Csid_f::DefineTable());
    QByteArray bytes = savedOutput(env, run.lines);
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TClientImport reader(env.path("output.TXT"));
    ASSERT_EQ(reader.scan(file), 3);
    file.seek(0);
    Table client(to, "Client");
    Table csid(to, "CSID");
    client.open();
    csid.open();
    QStringList log;
    to.startTransaction();
    // The write happens inside a transaction committed after it. The log gathers the import's
    // complaints, and it must stay empty.
    EXPECT_EQ(reader.write(file, client, csid, log).imported, 3);
    to.commit();
    EXPECT_TRUE(log.isEmpty()) << log.join('\n');

    Table back(to, "Client");
    back.setIndexName("CLIENT");
    back.open();
    clients.first();
    // Both tables are walked in CLIENT order, in step, one stored row to each imported row.
    for (back.first(); !back.eof(); back.next(), clients.next()) {
        ASSERT_FALSE(clients.eof());
        const QString id = clients.fieldByName("Id").asString();
        for (const auto& [name, layoutField] : exported) {
            const Field& a = clients.fieldByName(name);
            const Field& b = back.fieldByName(name);
            const QString employer = clients.fieldByName("W2TypeOfEmployer").asString();
            // A blank type of employer is written as R, the mapper's default.
            if (QLatin1String(name) == QLatin1String("W2TypeOfEmployer") && employer.isEmpty())
                EXPECT_EQ(b.asString(), "R") << id;
            else
                EXPECT_EQ(a.value(), b.value()) << id << name;
        }
    }
    // The same number of rows came back as were stored.
    EXPECT_TRUE(clients.eof());
}

namespace {

// A payroll export's bytes with the header "First name,Last name,Social security number,Wages",
// mapped by name to the W-2 layout for one client, run and saved: the output's bytes.
QByteArray mappedPayroll(const TestEnvironment& env, const QByteArray& bytes,
                         const QString& clientId)
{
    // The bytes go to disk so that load, not the test, decides the source's encoding. The file is
    // loaded once with the header read, so mapByName can match the four column names to W-2
    // fields. It is then loaded again with the header skipped for the run. ClientIdField gives a
    // 1-based number, hence the -1 for setConstant.
    const QString sourcePath = env.path("payroll.csv");
    {
        QFile file(sourcePath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const int w2Layout = ImportLayoutOfName("W-2");
    TSourceFile source;
    EXPECT_TRUE(source.load(sourcePath, HeaderMode::Read));
    TMapping mapping;
    mapping.sourcePath = sourcePath;
    mapping.delimiter = DetectDelimiter(source.firstLine(), SourceDelimiter::None);
    mapping.loadSchema(w2Layout);
    EXPECT_EQ(mapping.mapByName(source.fields(1, mapping.delimiter)), 4);
    mapping.header = HeaderMode::Skip;
    EXPECT_TRUE(source.load(sourcePath, HeaderMode::Skip));
    EXPECT_EQ(mapping.setConstant(ClientIdField(w2Layout) - 1, clientId), "");
    const TRunResult run = RunMapping(mapping, source);
    EXPECT_EQ(run.outcome, RunOutcome::Written) << run.message.toStdString();
    return savedOutput(env, run.lines);
}

// The W-2s that the W-2 text import makes of the file: "first last wages" each.
QStringList importedW2s(const QByteArray& output, const QString& clientId)
{
    // Builds a fresh in-memory database each call with the client's W-2 table, named "T0W2" plus
    // the id, and the CSID table. It then imports the way the entry window does. A refused file
    // fails the test and returns an empty list, so the caller's comparison fails too. toPlainText
    // writes the wages without grouping, as "1000.00".
    Database db;
    db.openInMemory();
    db.createTable(ReturnTableDefinitionOf(QStringLiteral("T0W2"))(clientId));
    db.createTable(Csid_f::DefineTable());
    Table w2(db, QStringLiteral("T0W2") + clientId);
    w2.open();
    QByteArray bytes = output;
    QBuffer file(&bytes);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    try {
        ImportW2TextAsTheWindow(TW2TextImport(), db, w2, clientId, file);
    } catch (const ETextImportRefused& refused) {
        ADD_FAILURE() << refused.message().toStdString();
        return {};
    }
    QStringList names;
    for (w2.first(); !w2.eof(); w2.next())
        names << w2.fieldByName("FirstName").asString() + " " +
                     w2.fieldByName("LastName").asString() + " " +
                     w2.fieldByName("Wages").asMoney().toPlainText();
    w2.cancel();
    return names;
}

} // namespace

// A payroll export in UTF-8, with the mark or without, or in the Windows code page, mapped to
// the W-2 layout: the mapper writes its output in the code page, which holds every name, and the
// W-2 text import reads that output into W-2s with the names as the export wrote them, those
// whose characters the code page holds in its bytes 0x80-0x9F (where it differs from Latin-1)
// too.
TEST_F(MapperOutputImportTest, APayrollExportsNamesReachTheW2sAsWritten)
{
    const QString header = QStringLiteral("First name,Last name,Social security number,Wages");
    // The quoted "1,000.00" comes back as 1000.00, and "50" as 50.00.
    const QStringList rows = {QStringLiteral("Jos\u00e9,N\u00fa\u00f1ez,111-22-3333,\"1,000.00\""),
                              QStringLiteral("Ann,Lee,222-33-4444,50"),
                              QStringLiteral("Mary,O\u2019Brien,333-44-5555,20"),
                              QStringLiteral("Jan,\u0160imek,444-55-6666,30")};
    // CRLF ends every line, the last one included.
    const QString text = header + "\r\n" + rows.join("\r\n") + "\r\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 without the mark", text.toUtf8()},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"the Windows code page", toAnsi(text)},
    };
    const QString clientId = QStringLiteral("1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rows in each encoding must give the same output bytes and the same W-2s.
        const QByteArray output = mappedPayroll(env, c.bytes, clientId);
        // The output is in the Windows code page, whatever the source's encoding.
        EXPECT_TRUE(output.contains("Jos\xE9,") && output.contains(",N\xFA\xF1"
                                                                   "ez,"))
            << output.toStdString();
        EXPECT_TRUE(output.contains(",O\x92"
                                    "Brien,") &&
                    output.contains(",\x8A"
                                    "imek,"))
            << output.toStdString();
        // A UTF-8 source's bytes copied through unconverted would show here.
        EXPECT_FALSE(output.contains("\xC3")) << output.toStdString();
        EXPECT_EQ(
            importedW2s(output, clientId),
            QStringList({QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez 1000.00"),
                         QStringLiteral("Ann Lee 50.00"), QStringLiteral("Mary O\u2019Brien 20.00"),
                         QStringLiteral("Jan \u0160imek 30.00")}));
    }
}

// The output keeps every character of its source: in the Windows code page when that holds
// every character as the import reads it back, else in UTF-8 throughout (without the mark, which
// the import needs not), and the W-2 text import gives every name as the source wrote it.
TEST_F(MapperOutputImportTest, AnOutputTheCodePageCannotHoldIsWrittenInUtf8)
{
    const QString header = QStringLiteral("First name,Last name,Social security number,Wages\r\n");
    const QString lukasz =
        QStringLiteral("\u0141ukasz,Ji\u0159\u00ed \u00d8ster,111-22-3333,10\r\n");
    const QString jose = QStringLiteral("Jos\u00e9,N\u00fa\u00f1ez,222-33-4444,20\r\n");
    const QString mary = QStringLiteral("Mary,O\u2019Brien,333-44-5555,30\r\n");
    // Characters whose code page bytes, C3 A9, are the UTF-8 of é.
    const QString mangled = QStringLiteral("Ren\u00c3\u00a9,Roy,444-55-6666,40\r\n");
    const QString lukaszW2 = QStringLiteral("\u0141ukasz Ji\u0159\u00ed \u00d8ster 10.00");
    const QString joseW2 = QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez 20.00");
    const QString maryW2 = QStringLiteral("Mary O\u2019Brien 30.00");
    enum class Written { CodePage, Utf8 };
    struct Case
    {
        const char* name;
        QByteArray source;
        Written written;
        QStringList w2s;
    };
    // One character the code page lacks puts the whole output in UTF-8, even when lines before it
    // fit the code page. So does text whose code page bytes would read back as UTF-8, and so does
    // a UTF-8 source with a line in the code page, which still yields José's W-2. Only when every
    // character fits and nothing reads as UTF-8 is the code page written.
    const Case cases[] = {
        {"UTF-8 with characters the code page lacks",
         (header + lukasz + mary).toUtf8(),
         Written::Utf8,
         {lukaszW2, maryW2}},
        {"the code page's characters before the first it lacks",
         (header + jose + mary + lukasz).toUtf8(),
         Written::Utf8,
         {joseW2, maryW2, lukaszW2}},
        {"characters whose code page bytes read as UTF-8",
         (header + jose + mangled).toUtf8(),
         Written::Utf8,
         {joseW2, QStringLiteral("Ren\u00c3\u00a9 Roy 40.00")}},
        {"UTF-8 with a line in the code page",
         (header + lukasz).toUtf8() + toAnsi(jose),
         Written::Utf8,
         {lukaszW2, joseW2}},
        {"UTF-8 the code page holds",
         (header + jose + mary).toUtf8(),
         Written::CodePage,
         {joseW2, maryW2}},
        {"the Windows code page",
         toAnsi(header + jose + mary),
         Written::CodePage,
         {joseW2, maryW2}},
    };
    const QString clientId = QStringLiteral("1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray output = mappedPayroll(env, c.source, clientId);
        if (c.written == Written::Utf8) {
            // The bytes are UTF-8 throughout exactly when decoding and re-encoding them gives the
            // same bytes.
            EXPECT_EQ(QString::fromUtf8(output).toUtf8(), output) << "not UTF-8 throughout";
            EXPECT_FALSE(output.startsWith("\xEF\xBB\xBF"));
        } else {
            // The same round trip through the code page must be exact. No source holds a '?', so
            // none may appear in the output.
            EXPECT_EQ(toAnsi(fromAnsi(output)), output);
            EXPECT_FALSE(output.contains('?'));
            EXPECT_FALSE(HoldsUtf8Sequence(output)) << "would read back as UTF-8";
        }
        // Whichever encoding was written, the import must give every name as the source wrote it.
        EXPECT_EQ(importedW2s(output, clientId), c.w2s);
    }
}

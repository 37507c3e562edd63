/*
 * Tests writing a client's returns to a file and reading backups back. The checks cover CSV
 * exports with a chosen field list and client id, how each file kind formats values, how a backup
 * is encoded and its TINs scrambled, how restore refuses a bad file, and which fields each form
 * descriptor lists for its files. ReturnFilesTest opens an in-memory database with one table for
 * client C1 and one for C2. add fills C1 through TReturnRules defaults, and write runs
 * WriteReturnFile into memory. restoredNames feeds bytes to TReturnBackupReader, calling load and
 * then restore into C2. The ReturnFilesLists tests use the descriptors alone.
 */
#include "forms/ReturnFiles.h"

#include "core/AnsiCodePage.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "core/TextFields.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <memory>
#include <set>

namespace {

class ReturnFilesTest : public QyTest
{
protected:
    // rules is built from form, which is declared before it and so already bound. Table 0 belongs
    // to C1 and is the one written. Table 1 belongs to C2 and receives restores.
    explicit ReturnFilesTest(int formType = ftMISC) : form(*FormDescriptorOf(formType)), rules(form)
    {
        db.openInMemory();
        for (const char* id : {"C1", "C2"}) {
            db.createTable(ReturnTableDefinitionOf(form.tableCode)(QString::fromLatin1(id)));
            tables.push_back(std::make_unique<Table>(db, form.tableCode + QString::fromLatin1(id)));
            tables.back()->open();
        }
    }
    // The index is not checked, and only 0 and 1 exist.
    Table& table(int i = 0) { return *tables[std::size_t(i)]; }

    void add(const QString& name, const QString& tinType, const QString& tin, qint64 rentCents,
             bool isVoid = false)
    {
        Table& t = table();
        t.append();
        // Defaults are inserted first so that the fields set after them override them. CreateDate
        // is fixed so that the written dates compare exactly. Returns always go to table 0 under
        // Id C1.
        rules.insertDefaults(t, "C1", {}, false);
        t.fieldByName("Name1").setAsString(name);
        t.fieldByName("TINType").setAsString(tinType);
        t.fieldByName("TIN").setAsString(tin);
        t.fieldByName("Rents").setAsMoney(Money::fromCents(rentCents));
        t.fieldByName("Void").setAsBool(isVoid);
        t.fieldByName("CreateDate").setAsDateTime(QDateTime(QDate(2011, 1, 31), QTime(9, 5)));
        t.post();
    }

    static void removeAll(Table& t)
    {
        // The cursor returns to the first record before each delete, and the loop ends when the
        // table is empty.
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }

    QByteArray write(const TReturnFileOptions& options, TReturnFileCounts* counts = nullptr)
    {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        // The counts are copied out only when the caller asks for them. Each call writes to a
        // fresh buffer, so results never mix.
        const TReturnFileCounts c = WriteReturnFile(table(), out, options);
        if (counts)
            *counts = c;
        return bytes;
    }

    // Restores a backup's bytes into the second client's table, emptied first: the names of its
    // returns, each of whose TINs must come back unscrambled.
    QStringList restoredNames(const QByteArray& bytes)
    {
        // C2 is emptied first, so the names listed come from these bytes alone. Load and restore
        // run in that order, and restore stamps the rows with C2.
        removeAll(table(1));
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TReturnBackupReader reader;
        reader.load(in, table(1));
        reader.restore(table(1), "C2");
        QStringList restored;
        for (table(1).first(); !table(1).eof(); table(1).next()) {
            restored << table(1).fieldByName("Name1").asString();
            EXPECT_EQ("123456789", table(1).fieldByName("TIN").asString());
        }
        return restored;
    }

    const TFormDescriptor& form;
    TReturnRules rules;
    Database db;
    std::vector<std::unique_ptr<Table>> tables;
};

} // namespace

TEST_F(ReturnFilesTest, ExportWritesTheChosenFieldsThenTheClient)
{
    // 125000 cents are written as 1250. A name holding a comma is quoted.
    add("ACME, INC", "EIN", "123456789", 125000);
    add("VOIDED", "SSN", "111111111", 100, true);
    TReturnFileOptions options;
    options.fields = {"Name1", "Rents", "Void"};
    options.clientId = "12345";
    TReturnFileCounts counts;
    // By default the header lists the fields plus ClientID, voids are left out, and a false flag
    // is written as nothing. Counts show one return exported and one excluded.
    EXPECT_EQ("Name1,Rents,Void,ClientID\r\n\"ACME, INC\",1250,,12345\r\n",
              write(options, &counts));
    EXPECT_EQ(1, counts.exported);
    EXPECT_EQ(1, counts.excluded);

    options.header = false;
    options.includeVoids = true;
    // Without a header and with voids included, VOIDED appears with "X" for its true Void flag.
    // Its 100 cents are written as 1.
    EXPECT_EQ("\"ACME, INC\",1250,,12345\r\nVOIDED,1,X,12345\r\n", write(options));
}

TEST_F(ReturnFilesTest, ValuesByKindOfFile)
{
    add("  acme \"best\" ", "SSN", "123456789", 123450);
    Table& t = table();
    t.first();
    // Royalties becomes a zero amount. Account gets a no-break space between blanks, which the
    // backup writes as a plain space after trimming.
    t.edit();
    t.fieldByName("Royalties").setAsMoney(Money());
    t.fieldByName("Account").setAsString(QString(" A\u00a0B "));
    t.post();
    struct Case
    {
        const char* field;
        TReturnFileKind kind;
        bool suppressZero;
        const char* value;
    };
    using K = TReturnFileKind;
    // Export keeps text exactly as stored. Print-and-mail trims and uppercases. Backup trims but
    // keeps case. Money is minimal plain text except in print-and-mail, which groups thousands and
    // keeps two decimals. With suppressZero, a zero amount is empty in print-and-mail but still
    // "0" in export. True flags are "X" and false ones empty. Dates are month/day/year and an
    // unset date is empty. TIN and TINType are scrambled only in a backup.
    const Case cases[] = {
        {"Name1", K::Export, false, "  acme \"best\" "},
        {"Name1", K::PrintAndMail, false, "ACME \"BEST\""},
        {"Name1", K::Backup, false, "acme \"best\""},
        {"Account", K::Backup, false, "A B"},
        {"Rents", K::Export, false, "1234.5"},
        {"Rents", K::PrintAndMail, false, "1,234.50"},
        {"Rents", K::Backup, false, "1234.5"},
        {"Royalties", K::PrintAndMail, true, ""},
        {"Royalties", K::PrintAndMail, false, "0.00"},
        {"Royalties", K::Export, true, "0"},
        {"Summary", K::Export, false, "X"},
        {"Printed", K::Export, false, ""},
        {"CreateDate", K::Export, false, "01/31/2011"},
        {"UpdateDate", K::Export, false, ""},
        {"TIN", K::Backup, false, "CEGIKMOQS"},
        {"TINType", K::Backup, false, "efb"},
        {"TIN", K::Export, false, "123456789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.value),
                  ReturnFileValue(t.fieldByName(c.field), c.kind, c.suppressZero))
            << c.field << " kind " << int(c.kind);
    // Fields with a blank, a comma or a quote are quoted, and inner quotes are doubled. An empty
    // field among others is written bare, but a line holding one empty field is written as two
    // quotes so it is not blank.
    EXPECT_EQ("\"a b\",c,\"\"\"q\"\"\",,\"x,y\"", CsvLine({"a b", "c", "\"q\"", "", "x,y"}));
    EXPECT_EQ("\"\"", CsvLine({""}));
}

TEST_F(ReturnFilesTest, BackupAndRestoreRoundTripKeepsVoidsAndUnscramblesTins)
{
    // The returns cover an SSN, a void EIN with zero rents, and an N/A type with no TIN.
    add("FIRST", "SSN", "123456789", 125050);
    add("SECOND", "EIN", "987654321", 0, true);
    add("N/A ONE", "N/A", "", 99);
    TReturnFileOptions options;
    options.kind = TReturnFileKind::Backup;
    // Counter is left out of a backup, and Id comes first.
    options.fields = BackupColumns(table());
    EXPECT_FALSE(options.fields.contains("Counter"));
    EXPECT_EQ("Id", options.fields.first());
    const QByteArray bytes = write(options);
    const QList<QByteArray> lines = bytes.split('\n');
    // The header is the field list uppercased, and lines end in CR LF, so splitting at LF leaves
    // the CR on each line.
    EXPECT_EQ(options.fields.join(',').toUpper().toLatin1() + '\r', lines[0]);
    EXPECT_FALSE(bytes.contains("123456789"));
    EXPECT_FALSE(bytes.contains("987654321"));

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TReturnBackupReader reader;
    reader.load(in, table(1));
    EXPECT_EQ(3, reader.returns());
    // Three returns are loaded and three restored. Each restored return carries Id C2, its void
    // mark, its create date and its unscrambled TIN; 125050 cents read back as 1250.50.
    EXPECT_EQ(3, reader.restore(table(1), "C2"));
    Table& restored = table(1);
    QStringList seen;
    for (restored.first(); !restored.eof(); restored.next())
        seen << restored.fieldByName("Id").asString() + '|' +
                    restored.fieldByName("Name1").asString() + '|' +
                    restored.fieldByName("TINType").asString() + '|' +
                    restored.fieldByName("TIN").asString() + '|' +
                    restored.fieldByName("Rents").asMoney().toPlainText() + '|' +
                    (restored.fieldByName("Void").asBool() ? "VOID" : "") + '|' +
                    restored.fieldByName("CreateDate").asDate().toString(Qt::ISODate);
    EXPECT_EQ((QStringList{"C2|FIRST|SSN|123456789|1250.50||2011-01-31",
                           "C2|SECOND|EIN|987654321|0.00|VOID|2011-01-31",
                           "C2|N/A ONE|N/A||0.99||2011-01-31"}),
              seen);
}

// Names the code page holds are written in it as they always were; a name beyond it turns the
// file to UTF-8. Either way the names come back as written and the TINs keep their scrambling.
TEST_F(ReturnFilesTest, BackupRestoresEveryNameAsWritten)
{
    struct Case
    {
        const char* name;
        QStringList names;
        QByteArray firstNameBytes;
    };
    // The first case expects the first name as single code-page bytes. The second expects UTF-8
    // bytes, because one name in that case lies beyond the code page.
    const Case cases[] = {
        {"code page names",
         {QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"), QStringLiteral("Zo\u00eb Bront\u00eb")},
         "Jos\xE9 N\xFA\xF1"
         "ez"},
        {"names beyond the code page",
         {QStringLiteral("\u0141ukasz \u00d8ster-Strau\u00df"),
          QStringLiteral("Ji\u0159\u00ed \u0160imek")},
         "\xC5\x81ukasz \xC3\x98ster-Strau\xC3\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeAll(table());
        removeAll(table(1));
        for (const QString& name : c.names)
            add(name, "SSN", "123456789", 100);
        TReturnFileOptions options;
        options.kind = TReturnFileKind::Backup;
        options.fields = {"Id", "Name1", "TIN"};
        const QByteArray bytes = write(options);
        // The scrambled TIN in the expected line shows that the encoding choice leaves scrambling
        // unchanged.
        EXPECT_TRUE(
            bytes.startsWith("ID,NAME1,TIN\r\nC1,\"" + c.firstNameBytes + "\",CEGIKMOQS\r\n"))
            << bytes.toStdString();
        EXPECT_EQ(c.names, restoredNames(bytes));
    }
}

// A backup is written whole in one encoding, so a restore decides it as a whole: an older backup
// in the code page, whose pairs such as "Í" before "Š" or "ß" before "’" happen to form UTF-8
// sequences, gives back every name as it was written.
TEST_F(ReturnFilesTest, AnOlderCodePageBackupRestoresEveryNameAsWritten)
{
    const QStringList names{
        QStringLiteral("M\u00cd\u0160A NOV\u00c1K"), QStringLiteral("REN\u00c9\u2019S CAF\u00c9"),
        QStringLiteral("STRAU\u00df\u2019S"), QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez")};
    QString text = "ID,NAME1,TIN\r\n";
    for (const QString& name : names)
        text += "C1,\"" + name + "\",CEGIKMOQS\r\n";
    // toAnsi gives the bytes a code-page backup holds. The assertion makes sure the byte pair that
    // also parses as UTF-8 is really present, so the case tests what it claims.
    const QByteArray codePage = toAnsi(text);
    ASSERT_TRUE(codePage.contains("M\xCD\x8A"
                                  "A"))
        << "the pair that reads as UTF-8";
    const QStringList utf8Names{QStringLiteral("\u0141ukasz \u00d8ster-Strau\u00df"),
                                QStringLiteral("REN\u00c9\u2019S CAF\u00c9")};
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList names;
    };
    // A leading byte-order mark ahead of code-page bytes does not turn the reader to UTF-8. A file
    // that is UTF-8 throughout is read as UTF-8.
    const Case cases[] = {
        {"an older backup in the code page", codePage, names},
        {"with the mark an editor adds", "\xEF\xBB\xBF" + codePage, names},
        {"a UTF-8 backup",
         ("ID,NAME1,TIN\r\nC1,\"" + utf8Names.join("\",CEGIKMOQS\r\nC1,\"") + "\",CEGIKMOQS\r\n")
             .toUtf8(),
         utf8Names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.names, restoredNames(c.bytes));
    }

    // Written today, the same names come back as written too.
    for (const QString& name : names)
        add(name, "SSN", "123456789", 100);
    TReturnFileOptions options;
    options.kind = TReturnFileKind::Backup;
    options.fields = {"Id", "Name1", "TIN"};
    // The same names, written now and restored, come back unchanged.
    EXPECT_EQ(names, restoredNames(write(options)));
}

// The print-and-mail service reads the code page only: the file is always in it, a letter it
// lacks as its Latin letters, never "?" and never UTF-8.
TEST_F(ReturnFilesTest, ThePrintAndMailFileIsAlwaysInTheCodePage)
{
    add(QStringLiteral("\u0141ukasz \u00d8ster-Strau\u00df"), "SSN", "123456789", 100);
    add(QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"), "SSN", "123456789", 100);
    add(QStringLiteral("Ann O\u2019Neil \u674e?"), "SSN", "123456789", 100);
    TReturnFileOptions options;
    options.kind = TReturnFileKind::PrintAndMail;
    options.fields = {"Name1"};
    options.header = false;
    // Names are uppercased. Ł becomes L and ß becomes SS. Accented letters the code page holds
    // stay as single bytes, and so does the right quote. The character with no Latin letters is
    // dropped, while the question mark already typed in the name is kept.
    EXPECT_EQ(write(options), QByteArray("\"LUKASZ \xD8STER-STRAUSS\"\r\n"
                                         "\"JOS\xC9 N\xDA\xD1"
                                         "EZ\"\r\n"
                                         "\"ANN O\x92NEIL ?\"\r\n"));
}

// A disk that refuses the file is reported, whether a line goes out at once or waits for the
// file's end.
TEST_F(ReturnFilesTest, ARefusedWriteIsReported)
{
    for (const QString& name :
         {QStringLiteral("Jose Nunez"), QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"),
          QStringLiteral("\u0141ukasz")}) {
        SCOPED_TRACE(name.toStdString());
        removeAll(table());
        add(name, "SSN", "123456789", 100);
        // A QBuffer opened read-only refuses every write, so WriteReturnFile must raise the
        // disk-full error for each of the three names.
        QBuffer out;
        out.open(QIODevice::ReadOnly);
        TReturnFileOptions options;
        options.fields = {"Name1"};
        options.header = false;
        try {
            WriteReturnFile(table(), out, options);
            ADD_FAILURE() << "no error";
        } catch (const EQyError& error) {
            EXPECT_EQ("Unable to write record. Disk may be full", error.message());
        }
    }
}

TEST_F(ReturnFilesTest, RestoreRefusesABadFileBeforeWritingAnything)
{
    const QString header = "ID,NAME1,TIN,RENTS";
    struct Case
    {
        const char* name;
        QString text;
        int line;
        bool empty = false;
    };
    const Case cases[] = {
        {"header only", header + "\r\n", 1, true},
        {"empty", "", 0, true},
        {"unknown column", "ID,NAME1,NOSUCH\r\nC1,A,B\r\n", 1},
        {"calculated column", "ID,TAXPAYERID\r\nC1,A\r\n", 1},
        {"too few values", header + "\r\nC1,A,CEGIKMOQS,1\r\nC1,B\r\n", 3},
    };
    for (const Case& c : cases) {
        QBuffer in;
        in.setData(c.text.toLatin1());
        in.open(QIODevice::ReadOnly);
        TReturnBackupReader reader;
        try {
            // load must throw before restore is ever called. Table 1 is not emptied between cases
            // and stays empty only because each case is refused.
            reader.load(in, table(1));
            ADD_FAILURE() << c.name;
        } catch (const EBackupRestoreRefused& refused) {
            EXPECT_EQ(c.line, refused.line()) << c.name;
            EXPECT_EQ(c.empty, refused.empty()) << c.name;
        }
        EXPECT_TRUE(table(1).isEmpty()) << c.name;
    }
}

// The lists of the windows name fields of their tables or of the windows' calculated fields.
TEST(ReturnFilesLists, EveryListedFieldExists)
{
    // Twelve types are checked. A listed name passes if it is a field of the table or one of the
    // calculated names gathered below: TaxpayerID, ZipCode, each payer-state calc field and each
    // calculated field of the descriptor.
    for (int type : {ftMISC, ftG, ftH, ftINT, ftLTC, ftR, ftW2, ftW2C, ftOID, ftPATR, ftQ, ftS}) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        ASSERT_TRUE(d.files.has_value()) << d.formName;
        const TableDef def = ReturnTableDefinitionOf(d.tableCode)("1");
        QStringList calculated{"TaxpayerID", "ZipCode"};
        for (const TPayerStateHint& state : d.payerStates)
            calculated << state.calcField;
        for (const TCalculatedField& field : d.calculatedFields)
            calculated << field.name;
        const QStringList lists[] = {d.files->exportChosen, d.files->exportAvailable,
                                     d.files->printAndMail};
        for (const QStringList& list : lists)
            for (const QString& name : list)
                EXPECT_TRUE(def.field(name) || calculated.contains(name))
                    << d.formName << ": " << name;
        // Apart from W-2 and W-2c, each type chooses eleven export fields in advance.
        if (type != ftW2 && type != ftW2C) {
            EXPECT_EQ(11, d.files->exportChosen.size());
        }
    }
    // The print-and-mail columns after the recipient block, in their order.
    const std::pair<int, QStringList> mailed[] = {
        {ftOID,
         {"Original", "Other", "Early", "Federal", "Description1", "Description2", "OriginalUS",
          "Investment"}},
        {ftPATR,
         {"Patronage", "NonPatronage", "PerUnitRetain", "Federal", "Redemption",
          "DomesticDeduction", "InvestmentCredit", "WorkOpportunityCredit", "PatronAMTAdjustment",
          "Box10", "Box10Type"}},
        {ftQ,
         {"Box1", "Box2", "Box3", "Box4", "Box5P", "Box5S", "Box5C", "Box6", "FMV", "DistCode"}},
        {ftS,
         {"Closing", "Gross", "Description1", "Description2", "Description3", "Description4",
          "Receive", "Tax"}},
    };
    // Only the tail of each list is compared, starting as many columns from the end as the
    // expected list holds.
    for (const auto& [type, columns] : mailed) {
        const QStringList list = FormDescriptorOf(type)->files->printAndMail;
        EXPECT_EQ(list.mid(list.size() - columns.size()), columns) << FormNameOf(type);
    }
    // Each padded type code shown is three characters long.
    EXPECT_EQ("00A", FormDescriptorOf(ftMISC)->paddedTypeCode());
    EXPECT_EQ("W2C", FormDescriptorOf(ftW2C)->paddedTypeCode());
    EXPECT_EQ("006", FormDescriptorOf(ftINT)->paddedTypeCode());
    EXPECT_EQ("00T", FormDescriptorOf(ftLTC)->paddedTypeCode());
}

// 1099-R's print-and-mail columns after the recipient's: its boxes in the form's order, each state
// followed by the payer's id for it; its export offers the same boxes after the recipient's.
TEST(ReturnFilesLists, The1099RListsItsBoxesInTheFormsOrder)
{
    const TFormDescriptor& r = *FormDescriptorOf(ftR);
    ASSERT_TRUE(r.files.has_value());
    const QStringList boxes{"RothDate",  "Gross",    "Taxable",       "TaxableNotDetermined",
                            "TotalDist", "Capital",  "Federal",       "Employee",
                            "NetUnreal", "DistCode", "IRASEP",        "Other",
                            "OtherPct",  "YourPct",  "TotalEmployee", "State1"};
    // Each state comes first and is followed by the payer's id for it, then that state's tax and
    // distribution and its local columns, so PayerState2Number falls right after State2.
    QStringList mail = boxes;
    mail << "PayerState1Number"
         << "State1Tax"
         << "State1Dist"
         << "Local1"
         << "Local1Tax"
         << "Local1Dist"
         << "State2"
         << "PayerState2Number"
         << "State2Tax"
         << "State2Dist"
         << "Local2"
         << "Local2Tax"
         << "Local2Dist";
    const QStringList& columns = r.files->printAndMail;
    // The list is compared from RothDate to its end, so the recipient columns before it are not
    // checked here.
    EXPECT_EQ(columns.mid(columns.indexOf("RothDate")), mail);
    QStringList offered = r.files->exportChosen + r.files->exportAvailable;
    for (const QString& box : boxes)
        EXPECT_TRUE(offered.contains(box)) << box.toStdString();
    // The payer's state ids are mailed but not offered for export.
    EXPECT_FALSE(offered.contains("PayerState1Number"));
}

namespace {

// The field names of a list written as one text, a blank between two names.
QStringList words(const char* text)
{
    // SkipEmptyParts keeps a leading, trailing or doubled blank from producing an empty name.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Every type's export chooser: the fields chosen in advance, in their order, and the fields
// offered beside them, in the order of the window's field list; nothing else is offered.
TEST(ReturnFilesLists, EveryTypeOffersItsExportFieldsInItsFieldOrder)
{
    // The W-2c offers every box of both columns, each column in the order its table keeps them.
    QStringList corrections;
    // All the P fields come first and then all the C fields, each side in the same box order.
    for (const char* side : {"P", "C"})
        for (const QString& field : words(
                 "Wages Federal SSWages SSTax MDWages MDTax SSTips AllTips AdvEIC DepCare Nonqual "
                 "B12Code1 B12Amt1 B12Code2 B12Amt2 B12Code3 B12Amt3 B12Code4 B12Amt4 STA RET "
                 "TPS B14Line1 B14Line2 B14Line3 State1 State1ID State1Wages State1Tax "
                 "Local1Wages Local1Tax Local1 State2 State2ID State2Wages State2Tax Local2Wages "
                 "Local2Tax Local2"))
            corrections << QLatin1String(side) + field;
    // In each expected list the four history fields follow the form's own fields, and any fields
    // after them are offered last.
    const QStringList history = words("CreateDate CreateUser UpdateDate UpdateUser");
    const char* recipient = "Name1 Name2 Street Street2 Street3 Apartment City State Zip ZipExt "
                            "DeliveryPoint";
    struct Case
    {
        const char* name;
        int formType;
        const char* chosen;
        QStringList offered;
    };
    const Case cases[] = {
        {"1099-MISC", ftMISC, recipient,
         words("CFSP NameControl Account Rents Royalties Other Federal Fishing Medical "
               "Nonemployee Substitute DirectSalesIndicator CropInsurance ExcessGoldenParachute "
               "AttorneyFees Box15a Box15b State1 State1Income State1IncomeTax State2 "
               "State2Income State2IncomeTax") +
             history + words("TaxpayerID")},
        {"1099-G", ftG, recipient,
         words("CFSP NameControl Account Box1 Box2 Box3 Box4 Box5 Box6 Box7 Box8") + history +
             words("TaxpayerID Box9 BlankBox State1 State1IncomeTax")},
        {"1099-H", ftH, recipient,
         words("NameControl HCTCAdvance Months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec") +
             history + words("TaxpayerID")},
        {"1099-INT", ftINT, recipient,
         words("CFSP NameControl Account InterestIncome Early InterestOnBonds Federal Investment "
               "ForeignTax ForeignCountry TaxExempt PrivateActivity") +
             history + words("TaxpayerID CUSIP")},
        {"1099-LTC", ftLTC, recipient,
         words("NameControl Account Qualified Box1 Box2 PerDiem Reimbursed InsName1 InsName2 "
               "InsStreet InsStreet2 InsStreet3 InsCity InsState InsZip Chronic Terminal "
               "Certified") +
             history + words("TaxpayerID InsuredSSN")},
        {"1099-A", ftA, recipient,
         words("NameControl Account Acquired Responsible Balance FairMarket Description1 "
               "Description2") +
             history + words("TaxpayerID")},
        {"1099-B", ftB, recipient,
         words("NameControl CorporateLine1 CorporateLine2 Account Sale Cusip Stocks Gp Gplc "
               "Bartering Federal Shares Classes Description Profit UnrealLastYear "
               "UnrealThisYear Aggregate Box12") +
             history + words("TaxpayerID")},
        {"1099-C", ftC, recipient,
         words("NameControl Account Canceled Bankrupt Amount Interest FairMarket Description1 "
               "Description2") +
             history + words("TaxpayerID Description3 Liable")},
        {"1099-CAP", ftCAP, recipient,
         words("NameControl Account TransactionDate Receipts Shares Classes") + history +
             words("TaxpayerID")},
        {"1099-DIV", ftDIV, recipient,
         words("CFSP NameControl Account Ordinary QualifiedDividends Capital S1250 S1202 "
               "Collectibles Nondividend Federal Investment ForeignTax ForeignCountry Cash "
               "NonCash") +
             history + words("TaxpayerID")},
        {"1099-OID", ftOID, recipient,
         words("CFSP NameControl Account Original Other Early Federal OriginalUS Investment "
               "Description1 Description2") +
             history + words("TaxpayerID")},
        {"1099-PATR", ftPATR, recipient,
         words("CFSP NameControl Account Patronage NonPatronage PerUnitRetain Federal Redemption "
               "DomesticDeduction InvestmentCredit WorkOpportunityCredit PatronAMTAdjustment "
               "Box10 Box10Type") +
             history + words("TaxpayerID")},
        {"1099-Q", ftQ, recipient,
         words("NameControl Account Box1 Box2 Box3 Box4 Box5P Box5S Box5C Box6 FMV DistCode") +
             history + words("TaxpayerID")},
        {"1099-R", ftR, recipient,
         words("CFSP NameControl Account RothDate Gross Taxable TaxableNotDetermined TotalDist "
               "Capital Federal Employee NetUnreal DistCode IRASEP Other OtherPct YourPct "
               "TotalEmployee State1 State1Tax State1Dist Local1 Local1Tax Local1Dist State2 "
               "State2Tax State2Dist Local2 Local2Tax Local2Dist") +
             history + words("TaxpayerID")},
        {"1099-S", ftS, recipient,
         words("NameControl Account Closing Gross Description1 Description2 Description3 "
               "Description4 Receive Tax") +
             history + words("TaxpayerID")},
        {"1098", ft1098, recipient,
         words("OwnedFrom OwnedTo Account NameControl TotalShares MntPaidPct Interest PointsPaid "
               "Refund Insurance RETax Amortization Desc1 Desc2 Desc3 Desc4") +
             history + words("TaxpayerID CapitalReserve")},
        {"1098-C", ft1098C, recipient,
         words("NameControl Box1 Box2 Box3 Box4a Box4b Box4c Box5a Box5b Box5c Box6a Box6b Box6c "
               "Box6cDesc Box7") +
             history + words("TaxpayerID")},
        {"1098-E", ft1098E, recipient,
         words("NameControl Account Box1 Box2") + history + words("TaxpayerID")},
        {"1098-T", ft1098T, recipient,
         words("NameControl Account Box1 Box2 Box3 Box4 Box5 Box6 Box7 Halftime Graduate Box10") +
             history + words("TaxpayerID")},
        {"W-2G offers no name control", ftW2G,
         "Name1 Name2 Street Street3 Apartment City State Zip ZipExt",
         words("Box4 Box5 Box1 Box2 Box3Type Box3Amount Box6 Box7 Box8 Box10 Box11 Box12 Box13 "
               "Box14") +
             history + words("TaxpayerID WagerDescription PayerStateID")},
        {"5498", ft5498, recipient,
         words("CFSP NameControl Account IRA Rollover RothIRAConversion Rechar FairMarket "
               "LifeInsurance IRAInd SEPInd SIMPLEInd RothIRAInd SEP SIMPLE RothIRA RMDInd") +
             history + words("TaxpayerID Box12a Box12b Box13a Box13b Box13c Box14a Box14b")},
        {"5498-ESA", ft5498ESA, recipient,
         words("NameControl Account Box1 Box2") + history + words("TaxpayerID")},
        {"5498-SA", ft5498SA, recipient,
         words("NameControl Account Box1 Box2 Box3 Box4 Box5 Box6HSA Box6Archer Box6MSA") +
             history + words("TaxpayerID")},
        {"1099-SA", ftSA, recipient,
         words("NameControl Account Box1 Box2 DistributionCode Box4 Box5HSA Box5Archer Box5MSA") +
             history + words("TaxpayerID")},
        {"3921", ft3921, recipient,
         words("NameControl Account OptionGranted OptionExercised SharePrice FMV Other1 Other2 "
               "Other3 Other4") +
             history + words("TaxpayerID SharesTransferred")},
        {"3922", ft3922, recipient,
         words("NameControl Account OptionGranted OptionExercised FMVG FMVE SharePrice "
               "TransferDate SharePriceDetermined") +
             history + words("TaxpayerID SharesTransferred")},
        {"W-2", ftW2,
         "LastName MiddleInitial FirstName Suffix EmployeeFullName Street Street2 City State Zip "
         "ZipExt DeliveryPoint ForeignStatePostalCC ForeignCountry",
         words("Control Foreign ForeignState ForeignPostalCode CountryCode Wages Federal SSWages "
               "SSTax MDWages MDTax SSTips AllTips AdvEIC DepCare Nonqual NonqualNot457 B12Code1 "
               "B12Amt1 B12Code2 B12Amt2 B12Code3 B12Amt3 B12Code4 B12Amt4 B14Line1 B14Line2 "
               "B14Line3 StatutoryEmployee RetirementPlan ThirdPartySickPay Reissue Corrected "
               "State1 State1Wages State1Tax Local1 Local1Wages Local1Tax State2 State2Wages "
               "State2Tax Local2 Local2Wages Local2Tax") +
             history + words("AppliedFor TaxpayerID")},
        {"W-2c", ftW2C,
         "LastName MiddleInitial FirstName Suffix EmployeeFullName EmployeePFullName Street "
         "Street2 City State Zip ZipExt ForeignStatePostalCC ForeignCountry TaxpayerID "
         "IncorrectSSN Year",
         corrections + history},
    };
    // types collects each row's form type. A repeated type would leave the set smaller than
    // ReturnTypeCount, so the final check needs exactly one row for every type.
    std::set<int> types;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        types.insert(c.formType);
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        ASSERT_TRUE(d.files.has_value());
        EXPECT_EQ(d.files->exportChosen, words(c.chosen));
        EXPECT_EQ(d.files->exportAvailable, c.offered);
    }
    EXPECT_EQ(types.size(), std::size_t(ReturnTypeCount)) << "every return type has its row";
}

/*
 * Checks the IRSTAX payee records written for 1099-A, 1099-C and 1099-CAP returns against golden
 * files. It also reads written or edited files back through TReturnIrsImport. The fixture fills
 * the client's filer fields once. open() then creates and opens one form type's table in the
 * shared returns member, and expectGolden() writes that same member to folder/IRSTAX and compares
 * it. So each golden test calls open() before appending returns and before expectGolden(). The
 * import tests build each new row through TReturnRules::insertDefaults and check what the reading
 * keeps.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "efile/ReturnIrsImport.h"
#include "forms/ReturnRules.h"

#include <QBuffer>
#include <QFile>

#include <QDate>
#include <QDir>
#include <memory>

namespace {

// The payee records of 1099-A, 1099-C and 1099-CAP: each type's dates, marks, joined
// descriptions and counts in its own positions, written byte for byte as the golden files
// spell them out.
class ACCapReportingTest : public EfileTest
{
protected:
    // The client row goes into edit mode before the fields are set and is posted after, so the
    // filer's address, TIN type, name control and phone are stored before any file is written from
    // it.
    ACCapReportingTest()
    {
        dm->Client.edit();
        Table& c = dm->Client;
        set(c, "Street1", "200 Elm Street");
        set(c, "City", "Columbus");
        set(c, "State", "OH");
        set(c, "Zip", "43215");
        set(c, "ZipExt", "0001");
        set(c, "TINType", "EIN");
        set(c, "NameControl", "BRIG");
        set(c, "OfficeCode", "OF1");
        set(c, "TelephoneForQuestions", "(614) 555-0142");
        dm->Client.post();
        // The folder is created up front because IRSTAX is written into options.folder;
        // reportingYear 2010 matches the dates put on the returns.
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
    }
    // Releasing the table in the body closes it before the other members and the base fixture are
    // torn down.
    ~ACCapReportingTest() override { returns.reset(); }

    // Makes sure the type's table exists for client ACME, named by the type's code followed by
    // ACME. It then replaces whatever table returns held and opens the new one on IX_DEFAULT. The
    // returned reference is valid only until the next open() or the end of the fixture.
    Table& open(int formType)
    {
        const QString code = FormTypeTableCode(formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
        return *returns;
    }
    // formType must be the one last passed to open(): the layout comes from the argument, but the
    // rows come from returns.
    void expectGolden(int formType, const char* golden)
    {
        WriteMagFile(*dm, *returns, *MagLayoutOfFormType(formType), options);
        EXPECT_TRUE(SameAsGolden(golden, folder + "/IRSTAX", {ConfiguredVendorBlock}));
    }

    // Null until open() is called, so expectGolden() dereferences null if it runs first.
    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(ACCapReportingTest, Form1099APayeeRecords)
{
    // Two payees: a domestic one with every 1099-A field set, then a foreign one with only a date,
    // a balance and a short description.
    Table& a = open(ftA);
    AppendReturn(a, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "loan-9");
        t.fieldByName("Acquired").setAsDate(QDate(2010, 6, 15));
        set(t, "Responsible", true);
        // 12500050 cents is $125,000.50 and 9800000 is $98,000.00, so the amounts include one with
        // a cents part and one without.
        t.fieldByName("Balance").setAsMoney(Money::fromCents(12500050));
        t.fieldByName("FairMarket").setAsMoney(Money::fromCents(9800000));
        set(t, "Description1", "123 Main St Akron OH");
        set(t, "Description2", "Single family home");
    });
    AppendReturn(a, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        // The last day of the reporting year, with a balance of 99 cents, which is under one
        // dollar.
        t.fieldByName("Acquired").setAsDate(QDate(2010, 12, 31));
        t.fieldByName("Balance").setAsMoney(Money::fromCents(99));
        set(t, "Description1", "ABC");
    });
    expectGolden(ftA, "reporting-1099a");
}

// 1099-A's description reads back as its first 26 positions and the rest, each as it stands:
// the blank that joined a full first line to the second leads the second, and the padding stays.
TEST_F(ACCapReportingTest, Form1099ADescriptionReadsBackAsItStands)
{
    // Each case pairs the two description lines entered with what the import must read back into
    // each field.
    struct Case
    {
        const char* first;
        const char* second;
        const char* readFirst;
        const char* readSecond;
    };
    // Traced: "123 Main St Akron OH" (20 characters), a joining blank and "Single family home"
    // (18) make 39 upper-cased characters. The first 26 are "123 MAIN ST AKRON OH SINGL" and the
    // last 13 are "E FAMILY HOME". A full 26-letter first line puts the joining blank at position
    // 27, so it leads the second field.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Lot 4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", " LOT 4       "},
        {"Lot 4", "", "LOT 4                     ", "             "},
        {"123 Main St Akron OH", "Single family home", "123 MAIN ST AKRON OH SINGL",
         "E FAMILY HOME"},
    };
    Table& a = open(ftA);
    for (const Case& c : cases)
        AppendReturn(a, "ACME", "John Smith", "smit", [&](Table& t) {
            t.fieldByName("Acquired").setAsDate(QDate(2010, 6, 15));
            set(t, "Description1", c.first);
            set(t, "Description2", c.second);
        });
    // Written without a golden comparison; the file only serves as input to the import below.
    WriteMagFile(*dm, a, *MagLayoutOfFormType(ftA), options);

    // The read-back goes into a separate COPY table of the same form, so imported rows never mix
    // with the ACME rows just written.
    const TFormDescriptor& form = *FormDescriptorOf(ftA);
    ASSERT_TRUE(dm->EnsureFormTable(form.tableCode, "COPY"));
    Table copy(dm->CurrentYear(), form.tableCode + "COPY");
    copy.setIndexName("IX_DEFAULT");
    copy.open();
    QFile file(folder + "/IRSTAX");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TReturnRules rules(form);
    TIrsImportOptions import;
    import.clientTin = "987654321";
    import.newReturn = [&](Table & row, const TRuleContext& context) {
        rules.insertDefaults(row, "COPY", {}, false, context);
};
// Three rows come back, one for each written return.
ASSERT_EQ(TReturnIrsImport(form).import(file, copy, import), 3);
// The loop walks the copy from its first row in step with the cases, so rows must come back in the
// order they were written.
copy.first();
for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(copy.fieldByName("Description1").asString(), c.readFirst);
    EXPECT_EQ(copy.fieldByName("Description2").asString(), c.readSecond);
    copy.next();
}
} // namespace

TEST_F(ACCapReportingTest, Form1099CPayeeRecords)
{
    Table& c = open(ftC);
    AppendReturn(c, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "debt-1");
        t.fieldByName("Canceled").setAsDate(QDate(2010, 11, 30));
        set(t, "Bankrupt", true);
        set(t, "Liable", true);
        t.fieldByName("Amount").setAsMoney(Money::fromCents(500000));
        t.fieldByName("Interest").setAsMoney(Money::fromCents(12525));
        set(t, "Description1", "Credit card");
        set(t, "Description2", "Visa");
        set(t, "Description3", "Acct 1234");
    });
    AppendReturn(c, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        t.fieldByName("Canceled").setAsDate(QDate(2010, 1, 4));
        t.fieldByName("Amount").setAsMoney(Money::fromCents(60000));
        t.fieldByName("FairMarket").setAsMoney(Money::fromCents(45075));
        set(t, "Description1", "Auto loan");
    });
    expectGolden(ftC, "reporting-1099c");
}

TEST_F(ACCapReportingTest, Form1099CapPayeeRecords)
{
    Table& cap = open(ftCAP);
    AppendReturn(cap, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "cap-3");
        t.fieldByName("TransactionDate").setAsDate(QDate(2010, 9, 30));
        t.fieldByName("Receipts").setAsMoney(Money::fromCents(1234567));
        t.fieldByName("Shares").setAsInteger(1500);
        set(t, "Classes", "Common A");
    });
    AppendReturn(cap, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        t.fieldByName("TransactionDate").setAsDate(QDate(2010, 10, 1));
        t.fieldByName("Receipts").setAsMoney(Money::fromCents(1));
    });
    expectGolden(ftCAP, "reporting-1099cap");
}

// A payee date of the type's golden file that does not convert ends the import with nothing
// kept, the message naming the record; a date read only with the payment amounts is not
// looked at without them.
TEST_F(ACCapReportingTest, ADateThatDoesNotConvertEndsTheImportNamingItsRecord)
{
    // Each case names a golden file, the date field the refusal message must name, whether amounts
    // are imported, and the value import() must return.
    struct Case
    {
        const char* name;
        int formType;
        const char* golden;
        const char* field;
        bool amounts;
        int written; // 0: refused at record 4
    };
    // 1099-A and 1099-C refuse the date whatever includeAmounts says. 1099-CAP refuses it only
    // with amounts; without them, the two payee records that Form1099CapPayeeRecords writes into
    // that golden file are imported.
    const Case cases[] = {
        {"1099-A, always read", ftA, "reporting-1099a", "Acquired", false, 0},
        {"1099-C, always read", ftC, "reporting-1099c", "Canceled", false, 0},
        {"1099-CAP with the amounts", ftCAP, "reporting-1099cap", "TransactionDate", true, 0},
        {"1099-CAP without them", ftCAP, "reporting-1099cap", "TransactionDate", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile golden(QStringLiteral(QY_IRSTAX_GOLDEN "/%1.irstax").arg(c.golden));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        QByteArray bytes = golden.readAll();
        // Records are 750 bytes, so 3 * 750 skips three records, and 547 is the zero-based offset
        // of position 548. The eight bytes become 2010-13-01, whose month 13 cannot convert to a
        // date.
        bytes.replace(3 * 750 + 547, 8, "20101301"); // record 4, the date at 548-555
        // The edit stays in memory; the golden file on disk is left as it was.
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        // Each iteration reopens the type's ACME table through the fixture, so the two CAP cases
        // share one table, and the refused case leaves it empty for the next.
        Table& copy = open(c.formType);
        const TFormDescriptor& form = *FormDescriptorOf(c.formType);
        const TReturnRules rules(form);
        TIrsImportOptions import;
        import.clientTin = "987654321";
        import.includeAmounts = c.amounts;
        import.newReturn = [&](Table & row, const TRuleContext& context) {
            rules.insertDefaults(row, "ACME", {}, false, context);
    };
    const TReturnIrsImport reader(form);
    // A refusal must throw EIrsImportRefused; a normal return fails the refused cases through
    // EXPECT_NE with the message "accepted".
    try {
        EXPECT_EQ(reader.import(file, copy, import), c.written);
        EXPECT_NE(c.written, 0) << "accepted";
    } catch (const EIrsImportRefused& refused) {
        EXPECT_EQ(c.written, 0);
        EXPECT_EQ(refused.record(), 4);
        EXPECT_EQ(refused.message(),
                  QStringLiteral("'20101301' is not a valid date for %1").arg(c.field));
        // Refreshed before counting, so the check sees the stored table: no row is kept, not even
        // from the records before the fourth.
        copy.refresh();
        EXPECT_EQ(copy.recordCount(), 0);
    }
}
} // namespace

} // namespace

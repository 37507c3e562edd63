// The W2REPORT import: a file the wage-file writer made comes back into another employer's
// table field for field, and the records of other employers, years and kinds are left alone.
#include "forms/w2/W2ReportImport.h"
#include "EfileFixture.h"
#include "SsaFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "datastore/SeedData.h"
#include "db/Query.h"
#include "efile/SsaElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// Every field of a W-2 that the wage file carries.
const char* const CarriedFields[] = {"TIN",
                                     "FirstName",
                                     "MiddleInitial",
                                     "LastName",
                                     "Suffix",
                                     "Street",
                                     "Street2",
                                     "City",
                                     "State",
                                     "Zip",
                                     "ZipExt",
                                     "Foreign",
                                     "ForeignState",
                                     "ForeignPostalCode",
                                     "CountryCode",
                                     "Wages",
                                     "Federal",
                                     "SSWages",
                                     "SSTax",
                                     "MDWages",
                                     "MDTax",
                                     "SSTips",
                                     "AllTips",
                                     "AdvEIC",
                                     "DepCare",
                                     "Nonqual",
                                     "NonqualNot457",
                                     "B12Code1",
                                     "B12Amt1",
                                     "B12Code2",
                                     "B12Amt2",
                                     "B12Code3",
                                     "B12Amt3",
                                     "B12Code4",
                                     "B12Amt4",
                                     "StatutoryEmployee",
                                     "RetirementPlan",
                                     "ThirdPartySickPay",
                                     "State1",
                                     "State1Wages",
                                     "State1Tax",
                                     "Local1",
                                     "Local1Type",
                                     "Local1Wages",
                                     "Local1Tax",
                                     "State2",
                                     "State2Wages",
                                     "State2Tax",
                                     "Local2",
                                     "Local2Type",
                                     "Local2Wages",
                                     "Local2Tax"};

// Writes each named value into the row; a currency field takes text such as 50000.00 parsed by
// Money::parse, and text that fails to parse fails the test and returns before later fields are
// set, while other fields take the variant as it is.
void setValues(Table& row, const Values& values)
{
    for (const auto& [name, value] : values) {
        Field& field = row.fieldByName(QLatin1String(name));
        if (field.type() == FieldType::Currency) {
            Money amount;
            ASSERT_TRUE(Money::parse(value.toString(), amount)) << name;
            field.setAsMoney(amount);
        } else {
            field.setValue(value);
        }
    }
}

// Gives a field as comparable text: currency as plain text like 50000.00, booleans as true or
// false, anything else as its string, so a source row and a target row compare alike whatever each
// field stores.
QString shown(Table& row, const char* name)
{
    const Field& field = row.fieldByName(QLatin1String(name));
    switch (field.type()) {
    case FieldType::Currency:
        return field.asMoney().toPlainText();
    case FieldType::Boolean:
        return field.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return field.asString();
    }
}

// Fixture with two W-2 tables of the current year: source holds ACME's W-2s, which the wage file
// is written from, and target is ZETA's table, which the import fills.
class W2ReportImportTest : public EfileTest
{
protected:
    W2ReportImportTest()
    {
        setTransmitter("EIN", "123456789");
        setTransmitter("PIN", "AB12CD34");
        setTransmitter("SubmitterName", "Acme Filing Services");
        setTransmitter("SubmitterDeliveryAddress", "1 Main St");
        setTransmitter("SubmitterCity", "Dayton");
        setTransmitter("SubmitterState", "OH");
        setTransmitter("SubmitterZip", "45402");
        setTransmitter("SubmitterContact", "Pat Doe");
        setTransmitter("SubmitterTelephone", "9375550100");
        setClient("Street1", "200 Elm Street");
        setClient("City", "Columbus");
        setClient("State", "OH");
        setClient("Zip", "43215");
        setClient("W2TypeOfEmployer", "R");
        setClient("MMREFTaxCode", "?");
        // Both tables are created if absent and opened on their default index; the conditional
        // picks which pointer owns each one.
        for (const char* id : {"ACME", "ZETA"}) {
            EXPECT_TRUE(dm->EnsureFormTable(FormTypeTableCode(ftW2), id));
            auto table = std::make_unique<Table>(dm->CurrentYear(),
                                                 FormTypeTableCode(ftW2) + QLatin1String(id));
            table->setIndexName("IX_DEFAULT");
            table->open();
            (QLatin1String(id) == QLatin1String("ACME") ? source : target) = std::move(table);
        }
        // Employer records without an agent indicator are taken only when their EIN matches this
        // TIN, as the second test's cases show.
        options.clientTin = "987654321";
        // State records carry FIPS codes; through this mapping 39 and 42 come back as OH and PA in
        // the third test.
        options.stateOfFips = [](const QString& code) { return StateOfFipsCode(code); };
        QDir().mkpath(folder);
    }
    // Both tables are closed in the destructor body, before the base fixture is torn down.
    ~W2ReportImportTest() override
    {
        source.reset();
        target.reset();
    }

    // Each W-2 gets Id ACME and Mag first, then the test's own values, which may override them.
    void addW2(const Values& values)
    {
        source->append();
        setValues(*source, {{"Id", "ACME"}, {"Mag", true}});
        setValues(*source, values);
        source->post();
    }

    // Runs both passes over one device: the scan reads it through, so it is rewound to 0 before
    // the import, and the W-2s imported must number the employees the scan counted.
    TW2ReportScan scanAndImport(QIODevice& file)
    {
        const TW2ReportScan scan = TW2ReportImport().scan(file, options);
        file.seek(0);
        EXPECT_EQ(TW2ReportImport().import(file, *target, options), scan.employees);
        return scan;
    }

    QString folder = env.path("ssa");
    TW2ReportOptions options;
    std::unique_ptr<Table> source, target;
    ScriptedPrompter prompts;
};

// An employer record of the layout, and an employee record with its name and wages.
QString employer(const char* year, const char* ein, char agent = ' ')
{
    // Fields sit at 1-based positions: RE at 1, the tax year at 3, the agent indicator at 7 and
    // the EIN at 8; line() ends each record with CR LF, which the third test strips.
    return LayoutRecord().at(1, "RE").at(3, year).at(7, QString(agent)).at(8, ein).line();
}
QString employee(const char* ssn, const char* last, const char* wagesCents = "00000001000")
{
    // The RW record puts the SSN at 3, the last name at 42 and wages at 188 as eleven digits of
    // cents, so the default 00000001000 is 10.00.
    return LayoutRecord().at(1, "RW").at(3, ssn).at(42, last).at(188, wagesCents).line();
}

} // namespace

TEST_F(W2ReportImportTest, AFileTheWriterMadeComesBackFieldForField)
{
    // Every carried field gets a distinct value, so a field lost or swapped on the way through the
    // file shows up.
    const Values domestic{{"TIN", "111223333"},
                          {"FirstName", "ANN"},
                          {"MiddleInitial", "B"},
                          {"LastName", "LEE"},
                          {"Suffix", "JR"},
                          {"Street", "1 ELM ST"},
                          {"Street2", "SUITE 5"},
                          {"City", "AKRON"},
                          {"State", "OH"},
                          {"Zip", "44301"},
                          {"ZipExt", "1234"},
                          {"Foreign", false},
                          {"Wages", "50000.00"},
                          {"Federal", "5000.00"},
                          {"SSWages", "50000.00"},
                          {"SSTax", "3100.00"},
                          {"MDWages", "50000.00"},
                          {"MDTax", "725.00"},
                          {"SSTips", "100.00"},
                          {"AllTips", "200.00"},
                          {"AdvEIC", "50.00"},
                          {"DepCare", "1000.00"},
                          {"Nonqual", "300.00"},
                          {"NonqualNot457", "400.00"},
                          // The order the file gives them back: the employee record's codes, then
                          // the optional record's; A and B share one field, split 6.2 to 1.45.
                          {"B12Code1", "D"},
                          {"B12Amt1", "1000.00"},
                          {"B12Code2", "AA"},
                          {"B12Amt2", "500.00"},
                          {"B12Code3", "A"},
                          {"B12Amt3", "62.00"},
                          {"B12Code4", "B"},
                          {"B12Amt4", "14.50"},
                          {"StatutoryEmployee", true},
                          {"RetirementPlan", true},
                          {"ThirdPartySickPay", false},
                          {"State1", "OH"},
                          {"State1Wages", "50000.00"},
                          {"State1Tax", "1500.00"},
                          {"Local1", "AKRON"},
                          {"Local1Type", "D"},
                          {"Local1Wages", "50000.00"},
                          {"Local1Tax", "1000.00"},
                          {"State2", "PA"},
                          {"State2Wages", "100.00"},
                          {"State2Tax", "3.00"},
                          {"Local2", "ERIE"},
                          {"Local2Type", "C"},
                          {"Local2Wages", "100.00"},
                          {"Local2Tax", "1.00"}};
    // A foreign employee with no TIN, accented names and three other box 12 codes covers the
    // foreign address fields and the folding of names.
    const Values foreign{{"TIN", ""},
                         {"FirstName", QString::fromUtf8("José")},
                         {"LastName", QString::fromUtf8("NÚÑEZ")},
                         {"Street", "10 KING ST W"},
                         {"City", "TORONTO"},
                         {"Foreign", true},
                         {"ForeignState", "ONTARIO"},
                         {"ForeignPostalCode", "M5V 2T6"},
                         {"CountryCode", "CA"},
                         {"Wages", "1000.00"},
                         {"B12Code1", "W"},
                         {"B12Amt1", "250.00"},
                         {"B12Code2", "R"},
                         {"B12Amt2", "75.00"},
                         {"B12Code3", "CC"},
                         {"B12Amt3", "20.00"}};
    addW2(domestic);
    addW2(foreign);
    TW2FileOptions fileOptions;
    fileOptions.folder = folder;
    // Writes W2REPORT from the ACME table, and both W-2s must reach the file.
    ASSERT_EQ(WriteW2File(*dm, *source, fileOptions).employees, 2);

    QFile file(QDir(folder).filePath("W2REPORT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Amounts are imported too; without this setting only names come back, as the third test
    // shows.
    options.includeAmounts = true;
    const TW2ReportScan scan = scanAndImport(file);
    // Both W-2s sit under the one employer record the writer made.
    EXPECT_EQ(scan.employers, 1);
    ASSERT_EQ(target->recordCount(), 2);

    // Accented letters come back as their base letters, in the file's upper case.
    const std::vector<std::pair<const char*, QString>> changed{{"FirstName", "JOSE"},
                                                               {"LastName", "NUNEZ"}};
    source->first();
    target->first();
    // Both tables are walked in step, so row 1 is the foreign W-2 in each, and its two name fields
    // are held against the folded forms instead.
    for (int row = 0; row < 2; ++row, source->next(), target->next()) {
        for (const char* name : CarriedFields) {
            QString want = shown(*source, name);
            for (const auto& [field, value] : changed)
                if (row == 1 && qstrcmp(field, name) == 0)
                    want = value;
            EXPECT_EQ(shown(*target, name), want) << "W-2 " << row << " " << name;
        }
        EXPECT_EQ(target->fieldByName("Control").asString(), "") << "the file has none";
    }
}

TEST_F(W2ReportImportTest, OnlyTheEmployersOwnRecordsOfTheYearsAreTaken)
{
    // A case gives the file text, the agent EIN to set, the counts the scan must report and the
    // last names the target must end with.
    struct Case
    {
        const char* name;
        QString file;
        const char* agentEin;
        int employers, employees;
        QStringList lastNames;
    };
    // Against client TIN 987654321: a 2008 file and another EIN are refused, a 2009 file is taken,
    // an agent record (indicator 1) matches only the agent EIN, and of three employer blocks only
    // the RW under our RE is taken.
    const Case cases[] = {
        {"tax year 2008", employer("2008", "987654321") + employee("111111111", "A"), "", 0, 0, {}},
        {"another employer's EIN",
         employer("2010", "555555555") + employee("111111111", "A"),
         "",
         0,
         0,
         {}},
        {"last year's file",
         employer("2009", "987654321") + employee("111111111", "A"),
         "",
         1,
         1,
         {"A"}},
        {"an agent's record is matched by the agent EIN",
         employer("2010", "444444444", '1') + employee("111111111", "A"),
         "444444444",
         1,
         1,
         {"A"}},
        {"an agent's record is not matched by the employer EIN",
         employer("2010", "987654321", '1') + employee("111111111", "A"),
         "444444444",
         0,
         0,
         {}},
        {"two employers",
         employer("2010", "555555555") + employee("111111111", "NOT OURS") +
             employer("2010", "987654321") + employee("222222222", "OURS") +
             employer("2010", "555555555") + employee("333333333", "NOR THIS"),
         "",
         1,
         1,
         {"OURS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is emptied through SQL while closed and then reopened, so each case starts
        // with no W-2s.
        target->close();
        Query empty(dm->CurrentYear());
        empty.prepare("DELETE FROM T0W2ZETA");
        empty.exec();
        target->open();
        options.agentEin = QLatin1String(c.agentEin);
        // The file is served from memory as Latin-1 bytes.
        QByteArray bytes = c.file.toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        const TW2ReportScan scan = TW2ReportImport().scan(file, options);
        EXPECT_EQ(scan.employers, c.employers);
        EXPECT_EQ(scan.employees, c.employees);
        file.seek(0);
        TW2ReportImport().import(file, *target, options);
        QStringList names;
        for (target->first(); !target->eof(); target->next())
            names << target->fieldByName("LastName").asString();
        EXPECT_EQ(names, c.lastNames);
    }
}

TEST_F(W2ReportImportTest, WithoutWagesOnlyTheEmployeeWithThemStatesFillTwoSlots)
{
    // A state record with FIPS 39 and 100.00 of state wages at 276; it appears twice, and the
    // expected slots and wages show the repeat fills no third slot and adds nothing to the 100.00.
    const QString state = LayoutRecord().at(1, "RS").at(274, "39").at(276, "00000010000").line();
    // One employee: SSN 000000000 comes back as an empty TIN, the middle name BETH as initial B,
    // 5000 cents as 50.00, and the control text at 490 keeps its leading spaces but loses its
    // trailing ones. The RO record's 76.50 at 23 splits 6.2 to 1.45 into box 12 A 62.00 and B
    // 14.50, and the PA record's locality PHILADELPH comes back cut to PHILADE.
    const QString records = employer("2010", "987654321") +
                            LayoutRecord()
                                .at(1, "RW")
                                .at(3, "000000000")
                                .at(12, "ANN")
                                .at(27, "BETH")
                                .at(42, "LEE")
                                .at(188, "00000005000")
                                .at(490, "  C-7     ")
                                .line() +
                            LayoutRecord().at(1, "RO").at(23, "00000007650").line() + state +
                            LayoutRecord().at(1, "RS").at(3, "42").at(298, "PHILADELPH").line() +
                            state + LayoutRecord().at(1, "RT").line();
    struct Case
    {
        const char* name;
        bool amounts;
        bool lineBreaks;
        QStringList want;
    };
    const Case cases[] = {
        {"names only", false, true, {"", "ANN", "B", "LEE", "  C-7", "0.00", "", "0.00", ""}},
        {"with wages",
         true,
         true,
         {"", "ANN", "B", "LEE", "  C-7", "50.00", "A=62.00 B=14.50", "100.00", "OH PA PHILADE"}},
        {"a file without line breaks reads alike",
         true,
         false,
         {"", "ANN", "B", "LEE", "  C-7", "50.00", "A=62.00 B=14.50", "100.00", "OH PA PHILADE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->close();
        Query empty(dm->CurrentYear());
        empty.prepare("DELETE FROM T0W2ZETA");
        empty.exec();
        target->open();
        // Without amounts the wages are 0.00 and the codes and state slots are empty, while names
        // and control still come back.
        options.includeAmounts = c.amounts;
        QString text = records;
        // With CR LF dropped the fixed-length records run back to back and must read the same.
        if (!c.lineBreaks)
            text.remove(QStringLiteral("\r\n"));
        QByteArray bytes = text.toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        scanAndImport(file);
        ASSERT_EQ(target->recordCount(), 1);
        target->first();
        const auto f = [this](const char* name) { return shown(*target, name); };
        // The first two box 12 slots are joined as code=amount, or left empty when no code came
        // back.
        const QString codes = f("B12Code1").isEmpty() ? QString()
                                                      : f("B12Code1") + "=" + f("B12Amt1") + " " +
                                                            f("B12Code2") + "=" + f("B12Amt2");
        const QString stateSlots = (f("State1") + " " + f("State2") + " " + f("Local2")).trimmed();
        EXPECT_EQ((QStringList{f("TIN"), f("FirstName"), f("MiddleInitial"), f("LastName"),
                               f("Control"), f("Wages"), codes, f("State1Wages"), stateSlots}),
                  c.want);
    }
}

TEST_F(W2ReportImportTest, AnSsnThatIsNotNineDigitsRefusesTheFile)
{
    // Each SSN holds a letter, spaces or dashes instead of nine digits.
    for (const char* ssn : {"12345678X", "1234567  ", "123-45-67"}) {
        SCOPED_TRACE(ssn);
        QByteArray bytes =
            (employer("2010", "987654321") + employee("111111111", "A") + employee(ssn, "B"))
                .toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        try {
            // The scan alone must throw, before any import is tried.
            TW2ReportImport().scan(file, options);
            ADD_FAILURE() << "accepted";
        } catch (const EW2ReportRefused& refused) {
            EXPECT_EQ(refused.message(), QStringLiteral("Invalid Social Security # ") + ssn);
            // Records count from 1: the RE, the good RW, then the bad RW as the third.
            EXPECT_EQ(refused.record(), 3);
        }
    }
}

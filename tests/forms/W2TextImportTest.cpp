/*
 * Tests the W-2 text import, where each line is a comma-separated record with fields at fixed
 * layout positions. A scan checks the whole file before anything is written; the lines then become
 * new W-2s or, with rollup, add into an employee's existing W-2. Imports run through the same
 * helper the entry window uses, and the hooks capture warnings so a test can compare them. The
 * cases cover matching an employee for rollup, the encodings of names, placing box 12, state and
 * local amounts in their slots, refusals with their line numbers, and splitting a full name after
 * asking the user.
 */
#include "forms/w2/W2TextImport.h"
#include "W2Fixture.h"

#include "core/AnsiCodePage.h"
#include "db/Query.h"
#include "forms/w2/EmployerStateIds.h"
#include "forms/w2/NameParse.h"
#include "forms/w2/W2Rules.h"
#include "support/FileBytes.h"
#include "support/W2TextImportAsTheWindow.h"

#include <QBuffer>
#include <QMap>
#include <limits>

namespace {

// A line of the W-2 import layout: the fields at their layout numbers (from 1), the SSN at 18.
QString line(const QMap<int, QString>& at)
{
    // QStringList(n) holds n empty strings, so unlisted positions stay blank and every line has
    // FieldCount fields. Keys must lie from 1 to FieldCount.
    QStringList fields(TW2TextImport::FieldCount);
    for (auto it = at.begin(); it != at.end(); ++it)
        fields[it.key() - 1] = it.value();
    return fields.join(QLatin1Char(','));
}

class W2TextImportTest : public W2Fixture
{
protected:
    // Records each warning as 'caption|text', which is the form the rollup cases expect.
    W2TextImportTest()
    {
        hooks.warn = [this](const QString& caption, const QString& text) {
            warnings << caption + "|" + text;
        };
    }

    // Scans and imports the lines as the window does, new W-2s with the import's defaults.
    int import(const QStringList& lines, bool rollup) { return import(CrlfLines(lines), rollup); }
    // The same of a file's bytes.
    int import(QByteArray bytes, bool rollup)
    {
        // The buffer reads the by-value copy of bytes, which lives until the import returns.
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        // The result is the count the tests compare with the number of lines, whether the lines
        // merged or not.
        return ImportW2TextAsTheWindow(TW2TextImport(hooks), db, *w2, clientId, file, rollup);
    }

    QString text(const char* field) { return w2->fieldByName(QLatin1String(field)).asString(); }

    // The current W-2 holds the values: amounts as decimal texts.
    void expectValues(const W2Values& values)
    {
        for (const auto& [name, value] : values) {
            const Field& f = w2->fieldByName(QLatin1String(name));
            // Amounts compare as Money parsed from the expected text, so '350' and 350.00 agree.
            if (f.type() == FieldType::Currency)
                EXPECT_EQ(f.asMoney(), money(value.toString().toLatin1().constData())) << name;
            else if (f.type() == FieldType::Boolean)
                EXPECT_EQ(f.asBool(), value.toBool()) << name;
            else
                EXPECT_EQ(f.asString(), value.toString()) << name;
        }
    }

    // Rows are deleted through SQL while the table is closed, and reopening lets w2 see the empty
    // table, so each case starts with no W-2s.
    void emptyTable()
    {
        w2->close();
        Query empty(db);
        empty.prepare(QStringLiteral("DELETE FROM T0W2") + clientId);
        empty.exec();
        w2->open();
    }

    TW2TextImportHooks hooks;
    QStringList warnings;
};

} // namespace

TEST_F(W2TextImportTest, AppendMakesAW2PerLineRollupAddsUpOneEmployee)
{
    struct Case
    {
        const char* name;
        bool rollup;
        QMap<int, QString> first, second;
        int w2s;
        const char* wages; // of the last W-2
    };
    // A rollup match tries the SSN first, then the control number, then the name. In the name
    // case, the second line's middle 'B' matches the first's 'BETH'. A line with an SSN never
    // joins a row without one. Box 1 rounds half to even: 10.005 becomes 10.00, and adding 0.01
    // gives 10.01 where rounding up would give 10.02.
    const Case cases[] = {
        {"append: the same SSN twice",
         false,
         {{4, "LEE"}, {2, "ANN"}, {18, "111223333"}, {19, "10"}},
         {{4, "LEE"}, {2, "ANN"}, {18, "111223333"}, {19, "5"}},
         2,
         "5.00"},
        {"rollup by SSN",
         true,
         {{4, "LEE"}, {2, "ANN"}, {18, "111223333"}, {19, "10"}},
         {{4, "OTHER"}, {2, "ANN"}, {18, "111223333"}, {19, "5.50"}},
         1,
         "15.50"},
        {"rollup by control number without SSN",
         true,
         {{1, "C-7"}, {4, "LEE"}, {2, "ANN"}, {19, "1"}},
         {{1, "C-7"}, {4, "KIM"}, {2, "BO"}, {19, "2"}},
         1,
         "3.00"},
        {"rollup by name without SSN and control",
         true,
         {{4, "LEE"}, {2, "ANN"}, {3, "BETH"}, {19, "1"}},
         {{4, "LEE"}, {2, "ANN"}, {3, "B"}, {19, "2"}},
         1,
         "3.00"},
        {"an SSN never matches by name",
         true,
         {{4, "LEE"}, {2, "ANN"}, {19, "1"}},
         {{4, "LEE"}, {2, "ANN"}, {18, "111223333"}, {19, "2"}},
         2,
         "2.00"},
        {"box 1 rounds to cents, halves to even",
         true,
         {{18, "111223333"}, {19, "10.005"}},
         {{18, "111223333"}, {19, "0.01"}},
         1,
         "10.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable();
        EXPECT_EQ(import({line(c.first), line(c.second)}, c.rollup), 2);
        EXPECT_EQ(w2->recordCount(), c.w2s);
        // 'Last' follows the default index, so it reaches the W-2 whose wages the case names; in
        // the append case that is the 5.00 one.
        w2->setIndexName(QStringLiteral("IX_DEFAULT"));
        w2->last();
        EXPECT_EQ(amount("Wages").toPlainText(), QLatin1String(c.wages));
    }
}

// An employee's name reaches the W-2 as the file writes it: in UTF-8, with the mark or without
// (as payroll programs export it), or in the Windows code page.
TEST_F(W2TextImportTest, NamesReachTheW2AsWrittenInUtf8OrTheCodePage)
{
    const QMap<int, QString> fields = {
        {1, "C-1"}, {2, "Jos\u00e9"}, {4, "N\u00fa\u00f1ez"}, {18, "111223333"}, {19, "10"}};
    const QString record = line(fields);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The second case starts with the UTF-8 byte-order mark; the third writes the same record in
    // the Windows code page.
    const Case cases[] = {
        {"UTF-8 without the mark", record.toUtf8() + "\r\n"},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + record.toUtf8() + "\r\n"},
        {"the Windows code page", toAnsi(record) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable();
        EXPECT_EQ(import(c.bytes, false), 1);
        w2->first();
        EXPECT_EQ(text("Control"), "C-1");
        EXPECT_EQ(text("FirstName"), QStringLiteral("Jos\u00e9"));
        EXPECT_EQ(text("LastName"), QStringLiteral("N\u00fa\u00f1ez"));
    }
}

// A payroll export in UTF-8 with one line from an 8-bit file gives every employee's name as
// written, the UTF-8 ones and the code page one alike, wherever that line stands.
TEST_F(W2TextImportTest, AUtf8FileWithACodePageLineGivesEveryNameAsWritten)
{
    // Each record has its own control number and SSN, so no two lines match and each makes a W-2.
    const auto record = [](int control, const QString& first, const QString& last,
                           const char* ssn) {
        return line({{1, QString::number(control)}, {2, first}, {4, last}, {18, ssn}, {19, "10"}});
    };
    const QString lukasz = QStringLiteral("\u0141ukasz");
    const QString oster = QStringLiteral("\u00d8ster-Strau\u00df");
    const QString jiri = QStringLiteral("Ji\u0159\u00ed");
    const QString simek = QStringLiteral("\u0160imek");
    const QString hans = QStringLiteral("Hans");
    const QString muller = QStringLiteral("M\u00fcller O\u2019Neil");
    const QByteArray utf8Lukasz = record(1, lukasz, oster, "111223333").toUtf8() + "\r\n";
    const QByteArray utf8Jiri = record(3, jiri, simek, "333445555").toUtf8() + "\r\n";
    const QByteArray ansiMuller = toAnsi(record(2, hans, muller, "222334444")) + "\r\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The code-page line stands between, first and last; the last one has chopped(2) remove its
    // CRLF, so the file ends without a line end.
    const Case cases[] = {
        {"the code page line between", utf8Lukasz + ansiMuller + utf8Jiri},
        {"the code page line first", ansiMuller + utf8Lukasz + utf8Jiri},
        {"the code page line last, without its end", utf8Lukasz + utf8Jiri + ansiMuller.chopped(2)},
        {"with the mark", "\xEF\xBB\xBF" + utf8Lukasz + ansiMuller + utf8Jiri},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable();
        EXPECT_EQ(import(c.bytes, false), 3);
        QStringList names;
        for (w2->first(); !w2->eof(); w2->next())
            names << text("Control") + " " + text("FirstName") + " " + text("LastName");
        // The table's row order is not under test, so the names are sorted before they are
        // compared.
        names.sort();
        EXPECT_EQ(names, QStringList({"1 " + lukasz + " " + oster, "2 " + hans + " " + muller,
                                      "3 " + jiri + " " + simek}));
    }
}

TEST_F(W2TextImportTest, RolledUpLinesFindTheirSlotsOrWarn)
{
    struct Case
    {
        const char* name;
        W2Values onFile; // the employee's W-2 (SSN 111223333) before the line
        QMap<int, QString> line;
        W2Values after;
        const char* warning; // empty for none
    };
    // Positions as these cases use them: 19 wages; 30/31 and 32/33 box 12 code and amount pairs;
    // 44/45 and 51/52/53 state, wages and tax; 47 to 50 local wages, tax, name and type. In order:
    // D adds 250 + 100 = 350 in its own slot. A new code takes the first free slot. A fifth code
    // or third state warns while the line's other values are still taken. 'PA ' is cut to PA.
    // PHILADELPHIA is cut to PHILADE. AKRON's 5 + 7 = 12.
    const Case cases[] = {
        {"a code on file adds to its own slot",
         {{"B12Code1", "E"}, {"B12Amt1", "10"}, {"B12Code2", "D"}, {"B12Amt2", "250"}},
         {{30, "D"}, {31, "100"}},
         {{"B12Amt2", "350"}, {"B12Code3", ""}, {"B12Amt1", "10"}},
         ""},
        {"a new code takes the first free slot",
         {{"B12Code1", "E"}, {"B12Amt1", "10"}},
         {{32, "W"}, {33, "40"}},
         {{"B12Code2", "W"}, {"B12Amt2", "40"}},
         ""},
        {"a fifth code warns and the rest is taken",
         {{"B12Code1", "C"}, {"B12Code2", "D"}, {"B12Code3", "E"}, {"B12Code4", "F"}},
         {{19, "5"}, {30, "G"}, {31, "1250"}},
         {{"Wages", "5"}},
         "Employee: ANN LEE|Failed to rollup BOX 12 code G for $1,250.00"},
        {"a third state warns",
         {{"State1", "NY"}, {"State2", "PA"}},
         {{44, "NJ"}, {45, "10"}},
         {{"State1Wages", "0"}, {"State2Wages", "0"}},
         "Employee: ANN LEE|Failed to rollup STATE NJ"},
        {"a state code is cut to two letters and its amounts go to its slot",
         {{"State1", "NY"}},
         {{51, "PA "}, {52, "100"}, {53, "3.5"}},
         {{"State2", "PA"}, {"State2Wages", "100"}, {"State2Tax", "3.5"}},
         ""},
        {"a locality is cut to seven and a blank type is D",
         {},
         {{44, "PA"}, {49, "PHILADELPHIA"}, {47, "20"}, {48, "1"}},
         {{"State1", "PA"},
          {"Local1", "PHILADE"},
          {"Local1Type", "D"},
          {"Local1Wages", "20"},
          {"Local1Tax", "1"}},
         ""},
        {"a blank type rolls into a D slot",
         {{"State1", "OH"}, {"Local1", "AKRON"}, {"Local1Type", "D"}, {"Local1Wages", "5"}},
         {{44, "OH"}, {49, "AKRON"}, {47, "7"}},
         {{"Local1Wages", "12"}, {"State2", ""}},
         ""},
        {"a third locality warns",
         {{"State1", "OH"},
          {"Local1", "AKRON"},
          {"Local1Type", "D"},
          {"State2", "PA"},
          {"Local2", "ERIE"},
          {"Local2Type", "C"}},
         {{44, "OH"}, {49, "KENT"}, {50, "E"}, {47, "7"}},
         {{"Local1Wages", "0"}},
         "Employee: ANN LEE|Failed to rollup LOCALITY OH: KENT (E)"},
        {"box 13 flags are set, never cleared; box 14 lines replaced when given",
         {{"RetirementPlan", true}, {"B14Line1", "OLD 1"}, {"B14Line2", "OLD 2"}},
         {{38, "X"}, {42, "NEW 2"}},
         {{"StatutoryEmployee", true},
          {"RetirementPlan", true},
          {"B14Line1", "OLD 1"},
          {"B14Line2", "NEW 2"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable();
        // Each W-2 on file carries SSN 111223333, and the line is forced to the same SSN, so every
        // case rolls up into that single W-2.
        W2Values onFile{{"TIN", "111223333"}, {"FirstName", "ANN"}, {"LastName", "LEE"}};
        onFile.insert(onFile.end(), c.onFile.begin(), c.onFile.end());
        addW2(onFile);
        warnings.clear();
        QMap<int, QString> fields = c.line;
        fields[18] = QStringLiteral("111223333");
        import({line(fields)}, true);
        ASSERT_EQ(w2->recordCount(), 1);
        w2->first();
        expectValues(c.after);
        // An empty C string means no warning is expected.
        EXPECT_EQ(warnings, *c.warning ? QStringList{QLatin1String(c.warning)} : QStringList());
    }
}

TEST_F(W2TextImportTest, ANewW2TakesTheLinesEmployeeAndTheImportFlags)
{
    // Even with OH reporting for this client, the imported W-2 keeps State1 and the local types
    // empty, like the text-import defaults.
    addStateId("OH", "OH-1", true);
    import({line({{1, "C-1"},
                  {2, "ANN"},
                  {3, "B"},
                  {4, "LEE"},
                  {5, "JR"},
                  {7, "1 ELM ST"},
                  {8, "APT 2"},
                  {9, "AKRON"},
                  {10, "OH"},
                  {11, "44301"},
                  {12, "1234"},
                  {13, "12"},
                  { 18,
                    "111223333" }})},
           false);
    w2->first();
    const W2Values want{{"Control", "C-1"},   {"FirstName", "ANN"}, {"MiddleInitial", "B"},
                        {"LastName", "LEE"},  {"Suffix", "JR"},     {"Street", "1 ELM ST"},
                        {"Street2", "APT 2"}, {"City", "AKRON"},    {"State", "OH"},
                        {"Zip", "44301"},     {"ZipExt", "1234"},   {"DeliveryPoint", "12"},
                        {"Foreign", false},   {"TINType", "SSN"},   {"TIN", "111223333"},
                        {"Void", false},      {"Printed", false},   {"Summary", true},
                        {"Mag", true},        {"Reissue", false},   {"Corrected", false},
                        {"Local1Type", ""},   {"Local2Type", ""},   {"State1", ""}};
    expectValues(want);
}

TEST_F(W2TextImportTest, TheScanRefusesABadLineBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        QString secondLine;
        const char* reason; // empty: accepted
        bool badFile;
    };
    const Case cases[] = {
        {"nine digits", line({{18, "123456789"}}), "", false},
        {"no SSN", line({}), "", false},
        {"eight digits", line({{18, "12345678"}}), "Invalid Social Security # 12345678", false},
        {"a letter", line({{18, "12345678A"}}), "Invalid Social Security # 12345678A", false},
        {"dashes", line({{18, "123-45-678"}}), "Invalid Social Security # 123-45-678", false},
        {"thousands separator", line({{19, "\"1,234.56\""}}),
         "\"1,234.56\" is not an amount for Wages", false},
        {"a state amount", line({{52, "ten"}}), "\"ten\" is not an amount for State 2 wages",
         false},
        {"the widest amount", line({{19, "-9999999999.99"}}), "", false},
        {"wider than the agencies' files", line({{19, "922337203685477"}}),
         "\"922337203685477\" is larger than the largest amount (9,999,999,999.99) for Wages",
         false},
        {"57 fields", line({}).section(',', 1), "Bad schema", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = (line({}) + "\r\n" + c.secondLine + "\r\n").toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        try {
            // The scan uses default hooks and only reads the buffer.
            const TTextImportScan scan = TW2TextImport().scan(file, clientId);
            // Reached only when the scan accepts, so the case must expect no reason.
            EXPECT_STREQ(c.reason, "");
            EXPECT_EQ(scan.lines, 2);
        } catch (const ETextImportRefused& refused) {
            EXPECT_EQ(refused.message(), QLatin1String(c.reason));
            EXPECT_EQ(refused.line(), 2);
            EXPECT_EQ(refused.badFile(), c.badFile);
        }
    }
    // A first line of the wrong width marks the whole file as bad, where a later one refuses only
    // its own line.
    QByteArray first = "A,B\r\n";
    QBuffer file(&first);
    file.open(QIODevice::ReadOnly);
    try {
        TW2TextImport().scan(file, clientId);
        ADD_FAILURE() << "a file of two fields";
    } catch (const ETextImportRefused& refused) {
        EXPECT_TRUE(refused.badFile());
    }
}

// Wages and the box 12 sum that would leave the range of an amount refuse their line.
TEST_F(W2TextImportTest, ARollupPastTheLargestAmountRefusesItsLine)
{
    // The largest raw amount less 50 cents, so adding 1.00 from the line overflows.
    const Money nearTop = Money::fromRaw(std::numeric_limits<qint64>::max()) - Money::fromCents(50);
    struct Case
    {
        const char* name;
        const char* field;
        QMap<int, QString> line;
    };
    const Case cases[] = {
        {"wages", "Wages", {{18, "111223333"}, {19, "1"}}},
        {"box 12", "B12Amt1", {{18, "111223333"}, {30, "D"}, {31, "1"}}},
        {"state wages", "State1Wages", {{18, "111223333"}, {44, "NJ"}, {45, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable();
        // Code D and state NJ put the line's box 12 and state amounts into slot 1, on top of
        // nearTop.
        addW2({{"TIN", "111223333"}, {"B12Code1", "D"}, {"State1", "NJ"}});
        w2->first();
        w2->edit();
        w2->fieldByName(QLatin1String(c.field)).setAsMoney(nearTop);
        w2->post();
        try {
            import({line({{ 18, "999999999" }}), line(c.line)}, true);
            ADD_FAILURE() << "accepted";
        } catch (const ETextImportRefused& refused) {
            EXPECT_EQ(refused.line(), 2);
            EXPECT_EQ(
                refused.message(),
                QStringLiteral("The sum of %1 is larger than the largest amount").arg(c.field));
        }
        w2->cancel();
        // Found again by SSN, the stored amount is still nearTop: the refused line added nothing.
        w2->setIndexName(QStringLiteral("IX_TIN"));
        ASSERT_TRUE(w2->findKey({"111223333"}));
        EXPECT_EQ(amount(c.field), nearTop);
    }
}

TEST_F(W2TextImportTest, AFullNameIsSplitOrTheUserIsAskedAndMayAbort)
{
    int asked = 0;
    bool accept = true;
    // The hook counts each question, picks last-first-middle and reformats; the answer comes from
    // accept.
    hooks.confirmNames = [&](TNameParse& names) {
        ++asked;
        names.SetFormat(TNameFormat::LastFirstMiddle);
        names.Reformat();
        return accept;
    };
    import({line({{6, "\"GARCIA, ELENA R\""},
                  { 18,
                    "111111111" }}),
            line({{6, "LEE ANN"},
                  { 18,
                    "222222222" }}),
            line({{2, "KIM"},
                  {4, "BO"},
                  {6, "IGNORED NAME"},
                  { 18,
                    "333333333" }})},
           false);
    EXPECT_EQ(asked, 1) << "the format chosen once holds for the import";
    QStringList names;
    for (w2->first(); !w2->eof(); w2->next())
        names << text("FirstName") + "/" + text("MiddleInitial") + "/" + text("LastName");
    // Field 6 is split only when first and last name are empty, so the third line keeps KIM and
    // BO. The format picked for the first line turns 'LEE ANN' into ANN LEE.
    EXPECT_EQ(names, QStringList({"ELENA/R/GARCIA", "ANN//LEE", "KIM//BO"}));

    // Declining the question ends the import with a refusal that names the line being split.
    accept = false;
    try {
        import({line({{6, "ROSA MARIA DE LEON"}, { 18, "444444444" }})}, false);
        ADD_FAILURE() << "Abort ends the import";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.message(), "Import aborted");
        EXPECT_EQ(refused.line(), 1);
    }
}

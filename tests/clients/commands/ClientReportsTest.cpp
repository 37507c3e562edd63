/*
 * Runs the client master list and activity report directly against a data module, without the
 * register or its commands, renders their pages to a PDF and compares its text lines. The fixture
 * pins the report clock and sets a transmitter name, which each report prints under its page
 * header. Clients and state ids go straight into the module's tables, and the activity report
 * reads a result table built by hand in the work database.
 */
#include "reports/ClientReports.h"

#include "datastore/ClientActivity.h"
#include "datastore/DataModule.h"
#include "print/PdfText.h"
#include "support/DataFolderFixture.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// The lines of the report's pages as pdftotext reads them from a PDF, runs of blanks made one.
QStringList pdfLines(const TReportForm& form)
{
    // The temporary folder and its PDF are removed when the function returns, after the text has
    // been read.
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    {
        // The writer and painter close at the end of this block, so the PDF is complete before
        // PdfText reads it. The 300 dpi resolution matches the 300 passed to RenderReportPage for
        // both axes.
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        for (int i = 0; i < form.Report.pageCount(); ++i) {
            if (i > 0)
                pdf.newPage();
            RenderReportPage(painter, form.Report.pages()[std::size_t(i)], form.Report.page, 300,
                             300);
        }
    }
    QStringList lines;
    for (const QString& line : PdfText(file).split('\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

class ClientReportsTest : public DataFolderTest
{
protected:
    ClientReportsTest()
    {
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm = std::make_unique<TQYDM>();
        Table& transmitter = dm->Transmitter;
        // The first transmitter row is edited if one exists; otherwise one is appended, so the
        // name is always posted.
        if (transmitter.isEmpty())
            transmitter.append();
        else
            transmitter.edit();
        transmitter.fieldByName("Name1").setAsString("QUILL PAYROLL SERVICES");
        transmitter.post();
    }
    ~ClientReportsTest() override { TReport::DefaultClock() = nullptr; }

    void addClient(const QList<std::pair<const char*, QVariant>>& values)
    {
        Table& client = dm->Client;
        client.append();
        for (const auto& [field, value] : values)
            client.fieldByName(field).setValue(value);
        client.post();
    }

    void addStateId(const QString& id, const QString& state, const QString& stateId)
    {
        Table& csid = dm->Csid;
        csid.append();
        csid.fieldByName("ClientID").setAsString(id);
        csid.fieldByName("State").setAsString(state);
        csid.fieldByName("StateID").setAsString(stateId);
        csid.post();
    }

    std::unique_ptr<TQYDM> dm;
};

TEST_F(ClientReportsTest, ClientMasterListPrintsEachClientBlock)
{
    addClient({{"Id", "A1"},
               {"Name1", "ALPHA TOOLS"},
               {"Street1", "12 ELM ST"},
               {"City", "SPRINGFIELD"},
               {"State", "IL"},
               {"Zip", "62701"},
               {"TINType", "EIN"},
               {"TIN", "361234567"},
               {"Telephone", "217-555-0100"}});
    addClient({{"Id", "B2"},
               {"Name1", "BRAVO LTD"},
               {"Name2", "EXPORT DIVISION"},
               {"Street1", "1 KING ST W"},
               {"Street3", "TORONTO ON M5H 1A1"},
               {"Foreign", true},
               {"MMREFCountryCode", "CA"},
               {"FinalReturn", true},
               {"TINType", "SSN"},
               {"TIN", "123456789"},
               {"Contact", "PAYROLL OFFICE"},
               {"EMail", "pay@bravo.example"}});
    for (const char* state : {"AL", "AZ", "CA", "CO", "NY", "TX"})
        addStateId("B2", state, QStringLiteral("ID-") + state);
    // The state-id filter is set to A1 before the run, yet B2's six ids still print; the check at
    // the end shows the filter is restored.
    dm->SetCsidClientFilter("A1");
    dm->Client.setIndexName("IX_NAME");

    TrptClientMaster report(*dm);
    ASSERT_TRUE(report.Report.run());
    ASSERT_EQ(1, report.Report.pageCount());
    EXPECT_EQ((QStringList{
                  "Page 1 Client Master List (2010) 1/14/2011 9:30:00 AM",
                  "QUILL PAYROLL SERVICES",
                  "Alphabetical Listing",
                  "Client ID Name and Address Taxpayer ID Year Telephone E-Mail",
                  "A1 ALPHA TOOLS 36-1234567 2010 217-555-0100",
                  "12 ELM ST",
                  "SPRINGFIELD IL 62701",
                  "B2 BRAVO LTD 123-45-6789 2010 pay@bravo.example",
                  "(Foreign) EXPORT DIVISION",
                  "(Final) 1 KING ST W AL/ID-AL PAYROLL OFFICE (W-2 Contact)",
                  "TORONTO ON M5H 1A1 AZ/ID-AZ",
                  "CA/ID-CA",
                  "CANADA CO/ID-CO",
                  "Total clients recorded: 2",
              }),
              pdfLines(report));
    // The data module's own state-id filter is left as it was.
    EXPECT_EQ("A1", dm->CsidClientId());
}

TEST_F(ClientReportsTest, ActivityReportPrintsCountsAndTotals)
{
    // The result table is created under a fixed name in the work database and opened on its
    // primary index; it holds the rows the report prints.
    Database& work = dm->WorkDatabase;
    const QString name = "00000042C";
    work.createTable(ClientActivity::ResultTableDef(name));
    Table result(work, name);
    result.setIndexName("IX_PRIMARY");
    result.open();
    const auto row = [&result](const char* id, const char* client, const char* tin,
                               const char* form, int current, int prior) {
        result.append();
        result.fieldByName("Id").setAsString(id);
        result.fieldByName("Name").setAsString(client);
        result.fieldByName("TaxpayerID").setAsString(tin);
        result.fieldByName("Form").setAsString(form);
        result.fieldByName("CCount").setAsInteger(current);
        result.fieldByName("PCount").setAsInteger(prior);
        result.post();
    };
    row("A1", "ALPHA TOOLS", "36-1234567", "1099-MISC", 3, 2);
    // A row with an empty name and TIN prints only its id, form and counts. Its total adds current
    // and prior: 0 + 4 = 4.
    row("A1", "", "", "1099-DIV", 0, 4);
    row("B2", "BRAVO LTD", "123-45-6789", "W-2", 12, 0);

    // IX_NAME orders the rows, which the header shows as Sorted Alphabetically.
    TrptActiveForms report(*dm, result, "IX_NAME");
    ASSERT_TRUE(report.Report.run());
    EXPECT_EQ((QStringList{
                  "Page 1 Reporting Year 2010/2009 Activity Report 1/14/2011 9:30:00 AM",
                  "QUILL PAYROLL SERVICES",
                  "Sorted Alphabetically",
                  "Client ID Client's Name Taxpayer ID Tax Form 2010 2009 Total",
                  "A1 ALPHA TOOLS 36-1234567 1099-MISC 3 2 5",
                  "A1 1099-DIV 0 4 4",
                  "B2 BRAVO LTD 123-45-6789 W-2 12 0 12",
              }),
              pdfLines(report));
}

} // namespace

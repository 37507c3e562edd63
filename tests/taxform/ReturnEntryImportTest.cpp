/*
 * Tests the 1099-MISC entry window's import commands against client 1001's table T00A1001. The
 * fixture writes an import file into its own temporary folder: comma-separated lines, or fixed
 * 750-byte records for the IRS file. It answers the file, filter, mode and options dialogs through
 * ScopedDialogHook and runs the menu command through runCommand. It then reads back each return as
 * "Name1=Rents" in Counter order. Tests cover a file refused for one bad line, erase with rollup,
 * cancelling with Escape, copying another client's returns, rolling forward from a prior-year
 * database and the IRS file. Several tests also check that no transaction or importing state is
 * left behind.
 */
#include "TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "datastore/tables/TableCatalog.h"
#include "shell/RollForwardDialog.h"
#include "support/FileBytes.h"
#include "taxform/ImportFilterDialog.h"
#include "taxform/IrstaxImportDialog.h"
#include "taxform/RollupOptionDialog.h"
#include "taxform/SearchDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder, which is removed with the fixture.
class EntryImportTest : public TaxFormTest
{
protected:
    // A 1099-MISC import line of 37 fields: the recipient, then Rents at 18, the client id.
    static QString line(const QString& name, const QString& tin, const QString& rents,
                        const QString& client = QStringLiteral("1001"))
    {
        QStringList fields{name, "", "1 ELM ST", "",    "AKRON", "OH", "44301",
                           "",   "", "",         "SSN", tin,     ""};
        // Pads the 13 fixed fields with 23 empty ones to 36, so index 17 exists before the rents
        // go in and the client id is appended as field 37.
        while (fields.size() < 36)
            fields << QString();
        fields[17] = rents;
        fields << client;
        return fields.join(',');
    }
    QString write(const QStringList& lines)
    {
        // Every call uses the same file name in the fixture's folder.
        const QString path = dir.filePath("MISC.TXT");
        WriteFileBytes(path, CrlfLines(lines));
        return path;
    }
    // Runs the command with the file chosen, the filter dialog's answer when it shows and the
    // mode dialog's choice.
    bool import(TReturnEntryWindow& w, const QString& path, int mode, bool erase)
    {
        // The hooks live until import returns, so they answer dialogs that show at any point while
        // the command runs; the filter hook simply accepts if that dialog appears.
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook filter("TfmASCImportDialog",
                                [](QDialog&) { return int(QDialog::Accepted); });
        // mode is the dialog's item index; with 1, lines of one TIN are merged, as the rollup test
        // shows with 10.50 + 5 = 15.50.
        ScopedDialogHook rollup("TfmTwoPass", [mode, erase](QDialog& dialog) {
            auto& d = static_cast<TfmTwoPass&>(dialog);
            d.SetItemIndex(mode);
            d.SetEraseExisting(erase);
            return int(QDialog::Accepted);
        });
        // Gives runCommand's result, which the tests expect false when the command ends on an
        // error box or a cancel.
        return runCommand([&] { w.muMainFileImportTextClick(); });
    }
    QStringList rents()
    {
        // Counter order is the order the returns were added; asMoney(...).toPlainText() gives
        // amounts such as "20.00".
        Query query(dm->CurrentYear(), "SELECT Name1, Rents FROM T00A1001 ORDER BY Counter");
        query.exec();
        QStringList rows;
        while (query.next())
            rows << query.asString("Name1") + "=" + query.asMoney("Rents").toPlainText();
        return rows;
    }

    QTemporaryDir dir;
};

} // namespace

// The second line's TIN "2222" is refused with type SSN, and the message names it as record 2. The
// first line is not kept either, so only the one return added beforehand stays. The command itself
// still completes.
TEST_F(EntryImportTest, ALineRefusedAnywhereImportsNothingAndNamesIt)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    const QString path = write({line("A", "111111111", "10"), line("B", "2222", "20")});
    ScriptedPrompter prompts;
    prompts.expectContaining("Import failed!",
                             "Error: TIN Type \"SSN\" cannot be used with TIN "
                             "\"2222\"\rRecord: 2",
                             IDOK);
    ASSERT_TRUE(import(w, path, 0, true));
    EXPECT_EQ(rents(), QStringList({"RECIPIENT 0=0.00"}));
}

// Four lines but three records: the line for client 9999 belongs to another client. Erase removes
// the two returns added beforehand, and rollup merges the two lines with TIN 111111111. The window
// ends idle, with its controls on, outside any transaction and back on IX_DEFAULT.
TEST_F(EntryImportTest, EraseAndRollupRunAsOneTransaction)
{
    addMiscReturns(2);
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    const QString path =
        write({line("A", "111111111", "10.50"), line("B", "222222222", "20"),
               line("A AGAIN", "111111111", "5"), line("OTHER", "333333333", "1", "9999")});
    ScriptedPrompter prompts;
    prompts.expectContaining("", "contains 3 record(s).", IDYES);
    ASSERT_TRUE(import(w, path, 1, true));
    EXPECT_EQ(rents(), QStringList({"A=15.50", "B=20.00"}));
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
    EXPECT_FALSE(w.txForm().controlsDisabled());
    EXPECT_FALSE(w.txForm().database().inTransaction());
    EXPECT_EQ(w.txForm().indexName(), "IX_DEFAULT");
}

// Three hundred recipients with TINs 100000000 to 100000299, so that the import is still running
// when the key arrives.
TEST_F(EntryImportTest, EscapeCancelsALongImportAndNothingStays)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << line("R" + QString::number(i), QString::number(100000000 + i), "1");
    const QString path = write(lines);
    ScriptedPrompter prompts;
    prompts.expectContaining("", "contains 300 record(s).", IDYES);
    prompts.expectContaining("", "Okay to cancel this process?", IDYES);
    // The queued Escape is delivered only once the import processes events. After the cancel is
    // confirmed, the command returns false. The erased original return is back, so the erase did
    // not stay either.
    QCoreApplication::postEvent(misc(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(import(*misc(), path, 0, true));
    EXPECT_EQ(rents(), QStringList({"RECIPIENT 0=0.00"}));
    EXPECT_FALSE(misc()->txForm().database().inTransaction());
}

// Client 2002 gets four returns. The loop voids the first three and stops on the fourth, which
// gets 75.00 and every print and correction flag. That leaves exactly one non-void return, whose
// copy appears as "RECIPIENT 3".
TEST_F(EntryImportTest, AnotherClientsNonVoidReturnsAreCopiedAllOrNone)
{
    addClient("2002");
    addMiscReturns(4, "2002");
    {
        Table source(dm->CurrentYear(), "T00A2002");
        source.open();
        for (int i = 0; i < 3; ++i, source.next()) {
            source.edit();
            source.fieldByName("Void").setAsBool(true);
            source.post();
        }
        source.edit();
        source.fieldByName("Rents").setAsMoney(Money::fromDollars(75));
        source.fieldByName("Printed").setAsBool(true);
        source.fieldByName("CorrectedG").setAsBool(true);
        source.fieldByName("CorrectedC").setAsBool(true);
        source.post();
    }
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    ScopedDialogHook picker("TSearchDialog", [](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Select the client whose 1099-MISCs you want to import");
        d.Search("2002");
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Client \"2002\" contains 1 non-void return.", IDYES);
        // Empty texts match any box; this one closes the progress window.
        prompts.expectContaining("", "", IDOK); // the progress window's result
        ASSERT_TRUE(runCommand([&] { w.muMainFileImportClientClick(); }));
    }
    EXPECT_EQ(rents(), QStringList({"RECIPIENT 0=0.00", "RECIPIENT 3=75.00"}));
    // The copy is a new original of this client, never printed.
    Query copied(dm->CurrentYear(), "SELECT Id, Printed, CorrectedG, CorrectedC FROM T00A1001 "
                                    "ORDER BY Counter DESC");
    copied.exec();
    ASSERT_TRUE(copied.next());
    EXPECT_EQ(copied.asString("Id"), "1001");
    EXPECT_FALSE(copied.asBool("Printed"));
    EXPECT_FALSE(copied.asBool("CorrectedG"));
    EXPECT_FALSE(copied.asBool("CorrectedC"));
    copied.close();
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
}

TEST_F(EntryImportTest, RollForwardCarriesLastYearsReturnsAllOrNone)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    // Points at a file in the empty temporary folder, so the first run finds no prior year.
    ctx().PriorYearDatabaseFile = dir.filePath("2009.abs");
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Prior year information not found", IDOK);
        EXPECT_FALSE(runCommand([&] { w.muMainFileImportRollForwardClick(); }));
    }
    {
        // Scoped so the test's handles on the prior-year file are destroyed before the command
        // opens it.
        Database prior;
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(ctx().PriorYearDatabaseFile, options);
        prior.createTable(ReturnTableDefinitionOf("T00A")("1001"));
        Table last(prior, "T00A1001");
        last.open();
        // Three returns of last year, all printed, one of them void.
        for (const auto& [name, isVoid] :
             {std::pair{"LAST A", false}, {"LAST VOID", true}, {"LAST B", false}}) {
            last.append();
            last.fieldByName("Id").setAsString("1001");
            last.fieldByName("Name1").setAsString(name);
            last.fieldByName("TIN").setAsString("123456789");
            last.fieldByName("Rents").setAsMoney(Money::fromDollars(40));
            last.fieldByName("Void").setAsBool(isVoid);
            last.fieldByName("Printed").setAsBool(true);
            last.post();
        }
    }
    // The dialog sees all three source records; excluding voids is what brings the import down to
    // 2.
    ScopedDialogHook dialog("TqyRollForwardDlg", [](QDialog& d) {
        auto& roll = static_cast<TqyRollForwardDlg&>(d);
        EXPECT_EQ(roll.Source().records, 3);
        EXPECT_TRUE(roll.Options().excludeVoids);
        EXPECT_FALSE(roll.Options().zeroNumerics); // 1099-MISC keeps last year's amounts
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Total records imported = 2", IDOK);
        ASSERT_TRUE(runCommand([&] { w.muMainFileImportRollForwardClick(); }));
    }
    EXPECT_EQ(rents(), QStringList({"RECIPIENT 0=0.00", "LAST A=40.00", "LAST B=40.00"}));
    Query rolled(dm->CurrentYear(), "SELECT COUNT(*) FROM T00A1001 WHERE Printed = 1");
    rolled.exec();
    ASSERT_TRUE(rolled.next());
    EXPECT_EQ(rolled.value(0).toInt(), 0); // the flags start afresh
    rolled.close();
    EXPECT_FALSE(dm->RollForwardTable.isActive());
}

namespace {

// An IRS file of 750-byte records with the client's payer block and another client's.
class IrstaxImportTest : public EntryImportTest
{
protected:
    // Gives client 1001 the TIN that writeIrstax puts in the first payer block, so that block
    // counts as this client's.
    IrstaxImportTest()
    {
        dm->Client.setIndexName("CLIENT");
        dm->Client.findKey({"1001"});
        dm->Client.edit();
        dm->Client.fieldByName("TIN").setAsString("987654321");
        dm->Client.post();
    }
    static QByteArray record(char type, const QMap<int, QString>& at)
    {
        // Positions in at are 1-based: {12, tin} writes the nine digits over bytes 11 to 19. The
        // 748 blanks plus "\r\n" make each record 750 bytes.
        QByteArray bytes(748, ' ');
        bytes[0] = type;
        for (auto it = at.begin(); it != at.end(); ++it)
            bytes.replace(it.key() - 1, it.value().size(), it.value().toLatin1());
        return bytes + "\r\n";
    }
    static QByteArray payee(const QString& name, const QString& rents)
    {
        // Rents are twelve digits with two implied decimals: "000000001050" imports as 10.50.
        return record('B', {{2, "2010"}, {11, "2"}, {12, "123456789"}, {55, rents}, {248, name}});
    }
    QString writeIrstax(const QString& tin)
    {
        // One file holds two payer blocks. The block with the given TIN has payees FIRST and
        // SECOND, and a block for 111111111 has NOT OURS, between a leading T and a trailing F
        // record.
        const QString path = dir.filePath("IRSTAX");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(record('T', {{2, "2010"}}));
        file.write(record('A', {{2, "2010"}, {12, tin}, {26, "A"}}));
        file.write(payee("FIRST", "000000001050"));
        file.write(payee("SECOND", "000000002000"));
        file.write(record('A', {{2, "2010"}, {12, "111111111"}, {26, "A"}}));
        file.write(payee("NOT OURS", "000000000100"));
        file.write(record('F', {}));
        return path;
    }
    bool importIrstax(TReturnEntryWindow& w, const QString& path, bool amounts,
                      QString* counts = nullptr)
    {
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        // The counts are read as "A/B" before payment info is set; only the client's block is
        // counted, so the file above gives "1/2".
        ScopedDialogHook options("TfmIRSTAX", [amounts, counts](QDialog& dialog) {
            auto& d = static_cast<TfmIRSTAX&>(dialog);
            if (counts)
                *counts = QStringLiteral("%1/%2").arg(d.ACount()).arg(d.BCount());
            d.SetIncludePaymentInfo(amounts);
            return int(QDialog::Accepted);
        });
        return runCommand([&] { w.muMainFileImportIrstaxClick(); });
    }
};

} // namespace

// The import remembers the file's folder with a trailing slash as the IRS directory. The second
// run, without amounts, adds both payees again: 1 + 2 + 2 = 5 rows, the last one with 0.00.
TEST_F(IrstaxImportTest, TheClientsPayeesBecomeNewReturns)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    const QString path = writeIrstax("987654321");
    QString counts;
    ASSERT_TRUE(importIrstax(w, path, true, &counts));
    EXPECT_EQ(counts, "1/2");
    EXPECT_EQ(rents(), QStringList({"RECIPIENT 0=0.00", "FIRST=10.50", "SECOND=20.00"}));
    EXPECT_EQ(ctx().prefs.IRSTAXDirectory, dir.path() + "/");
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
    EXPECT_FALSE(w.txForm().controlsDisabled());
    EXPECT_FALSE(w.txForm().database().inTransaction());

    // Without the amounts, and a second time: every return again.
    ASSERT_TRUE(importIrstax(w, path, false));
    EXPECT_EQ(rents().size(), 5);
    EXPECT_EQ(rents().last(), "SECOND=0.00");
}

// With TIN 555555555 no payer block matches. The message ends the command with false and adds
// nothing.
TEST_F(IrstaxImportTest, AFileWithoutTheClientsReturnsSaysSo)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    const QString path = writeIrstax("555555555");
    ScriptedPrompter prompts;
    prompts.expectContaining("", "does not contain any 1099-MISC returns for this filer", IDOK);
    EXPECT_FALSE(importIrstax(*misc(), path, true)); // the error box ends the command
    EXPECT_EQ(rents().size(), 1);
}

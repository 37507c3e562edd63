// The W-2c window's imports and files driven as a user would: the comma-text file, all of it or
// none, another employer's W-2cs, and the backup of the W-2cs read back by Restore.
#include "W2cWindowFixture.h"

#include "common/DialogRunner.h"
#include "core/FormTypeTable.h"
#include "support/FileBytes.h"
#include "taxform/SearchDialog.h"
#include "taxform/w2c/W2cWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMap>
#include <QTemporaryDir>

namespace {

// A line of the W-2c import layout: the values at their column numbers (from 1), the year
// corrected 2009.
QString line(const QMap<int, QString>& at, int count = 98)
{
    // Starts with count empty fields, so the default 98 values join into a line of 97 commas;
    // column 1 is preset to 2009 before the loop, so a key of 1 replaces the year, as KIM's 1990
    // does.
    QStringList fields(count);
    fields[0] = QStringLiteral("2009");
    // Column numbers count from 1, so key 6 fills index 5; keys must lie in 1..count.
    for (auto it = at.begin(); it != at.end(); ++it)
        fields[it.key() - 1] = it.value();
    // Values are joined without quoting, so a value holding a comma would shift every later
    // column.
    return fields.join(',');
}

// Every case starts with client 1001 holding one W-2c, OLD, and a created backup folder; the text
// files go to a temporary folder of their own.
class W2cFilesTest : public W2cEmployerTest
{
protected:
    W2cFilesTest()
    {
        ctx().prefs.AutoInsert = false;
        // OLD gets the shared values of addW2cs, so it reads back as OLD=1000.00/1200.50 in every
        // expected list.
        addW2cs("1001", {{"OLD", "111223333", false}});
        // The folder is created here so the backup's folder dialog can be pointed at a folder that
        // exists.
        folder = env.path("office");
        QDir().mkpath(folder);
    }
    struct Employee
    {
        const char* last;
        const char* ssn;
        bool isVoid;
    };
    // Every employee gets the same corrections on top of the fixture's values: 100000 cents reads
    // back as 1000.00 previous wages and 120050 cents as 1200.50 corrected. The previous last name
    // holds an apostrophe, a comma and double quotes, which the backup and restore round trip must
    // carry intact.
    void addW2cs(const QString& client, std::initializer_list<Employee> employees)
    {
        for (const Employee& e : employees)
            addW2c(
                "ANN", e.last, e.ssn,
                [&e](Table& t) {
                    set(t, "IncorrectSSN", "999887777");
                    set(t, "PLastName", "O'NEIL, \"A\"");
                    set(t, "Void", e.isVoid);
                    t.fieldByName("PWages").setAsMoney(Money::fromCents(100000));
                    t.fieldByName("CWages").setAsMoney(Money::fromCents(120050));
                    set(t, "CB12Code1", "D");
                    t.fieldByName("CB12Amt1").setAsMoney(Money::fromCents(2500));
                },
                client);
    }

    // Opens the W-2c window, checks that it is a TW2cWindow, and makes the main window active
    // before any menu command is triggered.
    TW2cWindow& window()
    {
        EXPECT_TRUE(open(ftW2C));
        TW2cWindow* w = qobject_cast<TW2cWindow*>(TTaxChild::Instance(ftW2C));
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(main.get());
        return *w;
    }

    // "last=previous/correct wages" of the client's W-2cs in the order they were written.
    QStringList w2cs(const QString& client = QStringLiteral("1001"))
    {
        // Counter gives the order in which the records were written, so imported or copied W-2cs
        // come after OLD.
        Query query(dm->CurrentYear(),
                    "SELECT LastName, PWages, CWages, Id FROM TW2C" + client + " ORDER BY Counter");
        query.exec();
        QStringList rows;
        // Each row reads like OLD=1000.00/1200.50.
        while (query.next())
            rows << query.asString("LastName") + "=" + query.asMoney("PWages").toPlainText() + "/" +
                        query.asMoney("CWages").toPlainText();
        return rows;
    }

    // Every stored value of the client's W-2cs but the counter and the stamps of each save; an
    // empty flag or amount reads as false or zero.
    QStringList rows()
    {
        // Restoring writes the records anew, so the auto-increment counter and the save stamps
        // change; leaving them out lets the rows before a backup and after its restore compare
        // equal.
        Table t(dm->CurrentYear(), "TW2C1001");
        t.open();
        const QStringList stamps{"CreateDate", "CreateUser", "UpdateDate", "UpdateUser"};
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const FieldDef& field : t.definition().fields) {
                if (field.type == FieldType::AutoInc || stamps.contains(field.name))
                    continue;
                Field& f = t.fieldByName(field.name);
                // Flags read as 0 or 1 and amounts as plain text such as 1200.50; every other
                // field uses its string value.
                values << field.name + "=" +
                              (field.type == FieldType::Boolean    ? QString::number(f.asBool())
                               : field.type == FieldType::Currency ? f.asMoney().toPlainText()
                                                                   : f.asString());
            }
            out << values.join('|');
        }
        return out;
    }

    // Every import, copy, backup and restore must end in this state, the refused imports included:
    // nothing importing, controls enabled, no open transaction and the table browsing.
    void expectAtRest(TW2cWindow& w)
    {
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
        EXPECT_FALSE(w.txForm().controlsDisabled());
        EXPECT_FALSE(w.txForm().database().inTransaction());
        EXPECT_EQ(w.txForm().state(), TableState::Browse);
    }

    QString write(const QStringList& lines)
    {
        // Each write uses the same name and replaces the previous file, which is why the import
        // prompt names W2C.TXT.
        const QString path = dir.filePath("W2C.TXT");
        // The lines are written with CR LF endings.
        WriteFileBytes(path, CrlfLines(lines));
        return path;
    }

    // File > Import > ASCII Text File with the file chosen; no other dialog may come up.
    bool importText(TW2cWindow& w, const QString& path)
    {
        // The hook answers the open dialog by its class name: it checks the title and filters,
        // selects the file and returns Accepted as the user's choice.
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            EXPECT_EQ(dialog.windowTitle(), "Locate the ASCII Text File for Client \"1001\"");
            EXPECT_EQ(dialog.nameFilters(),
                      QStringList({"Text files (*.TXT *.txt)", "All files (*)"}));
            dialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        return runCommand([&] { w.MenuItem("muMainFileImportText")->trigger(); });
    }

    // The folder dialog of the backup and the file dialog of the restore.
    static ScopedDialogHook pick(const QString& path, const char* dialogClass)
    {
        // A folder path only sets the directory, as the backup's folder dialog needs; a file path
        // also checks the restore dialog's title and first filter before selecting the file. The
        // hook lasts as long as the caller keeps the returned object.
        return ScopedDialogHook(dialogClass, [path](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            if (QFileInfo(path).isDir()) {
                dialog.setDirectory(path);
            } else {
                EXPECT_EQ(dialog.windowTitle(), "Restore W2C Backup for Client \"1001\"");
                EXPECT_TRUE(dialog.nameFilters().value(0).startsWith("W2C Backup files (*.W2C)"))
                    << dialog.nameFilters().value(0).toStdString();
                dialog.setDirectory(QFileInfo(path).absolutePath());
                dialog.selectFile(path);
            }
            return int(QDialog::Accepted);
        });
    }

    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST_F(W2cFilesTest, TextLinesBecomeNewW2csWithoutAskingForAMode)
{
    TW2cWindow& w = window();
    // LEE carries an SSN in column 19; KIM overrides the year in column 1 and puts N in column 15.
    // The expected rows and flags below are what the import makes of these columns.
    const QString path =
        write({line({{6, "LEE"}, {19, "123456789"}, {24, "1000"}, {63, "1000"}}),
               line({{1, "1990"}, {6, "KIM"}, {24, "1000"}, {63, "1200"}, {15, "N"}})});
    {
        ScriptedPrompter prompts;
        // The only scripted prompt counts the 2 lines and names the file and the folder with
        // native separators; it is answered Yes.
        prompts.expect("",
                       "File specification W2C.TXT in folder\r\n" +
                           QDir::toNativeSeparators(dir.path()) +
                           " contains 2 record(s).\r\n\r\nOkay to import?",
                       {}, IDYES);
        ASSERT_TRUE(importText(w, path));
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_EQ(w2cs(), QStringList({"OLD=1000.00/1200.50", "LEE=0.00/0.00", "KIM=1000.00/1200.00"}));
    // KIM's Id comes out as the client, its Year from column 1, Summary and Mag set, Void and
    // Printed clear.
    Query kim(dm->CurrentYear(), "SELECT * FROM TW2C1001 WHERE LastName = 'KIM'");
    kim.exec();
    ASSERT_TRUE(kim.next());
    EXPECT_EQ(kim.asString("Id"), "1001");
    EXPECT_EQ(kim.asString("Year"), "1990");
    EXPECT_TRUE(kim.asBool("Foreign"));
    EXPECT_TRUE(kim.asBool("Summary") && kim.asBool("Mag"));
    EXPECT_FALSE(kim.asBool("Void") || kim.asBool("Printed"));
    kim.close();
    expectAtRest(w);
    // The window's own count sees both imported W-2cs besides OLD.
    EXPECT_EQ(w.RecordCount(), 3);
}

TEST_F(W2cFilesTest, ARefusedFileLeavesTheW2csAsTheyWere)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        const char* message;
    };
    // One case per refusal: a line one value short of 98, a bad amount on the third of three
    // lines, and a year above 2010. A %1 in the message stands for the file's path.
    const Case cases[] = {
        {"97 values on line 1",
         {line({}, 97)},
         "File specification\r\r%1\r\ris not a valid W2C import file!"},
        {"an amount that is no number on line 3",
         {line({{6, "A"}, {24, "1"}}), line({{6, "B"}, {24, "2"}}), line({{63, "ten"}})},
         "Bad or missing import data!\r\rFile specification %1\rError: \"ten\" is not an amount "
         "for CWages\rRecord: 3"},
        {"year 2011", {line({{1, "2011"}})}, "Reporting years exceeding 2010 are not supported"},
    };
    TW2cWindow& w = window();
    // Taken once and compared after every case; in the second case two valid lines come before the
    // bad one, so none of the file may be kept.
    const QStringList before = w2cs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.lines);
        ScriptedPrompter prompts;
        const QString message = QString::fromLatin1(c.message);
        prompts.expectContaining("Import failed!",
                                 message.contains("%1") ? message.arg(path) : message, IDOK);
        EXPECT_TRUE(importText(w, path));
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(w2cs(), before);
        expectAtRest(w);
    }
}

TEST_F(W2cFilesTest, AnotherEmployersNonVoidW2csAreCopied)
{
    // Client 2002 holds a void W-2c and a non-void one; only TAKEN must reach client 1001.
    addClient("2002");
    addW2cs("2002", {{"VOIDED", "222334444", true}, {"TAKEN", "333445555", false}});
    TW2cWindow& w = window();
    w.muMainFileImportClick();
    QAction* item = w.MenuItem("muMainFileImportAnotherClientsW2CReturns");
    ASSERT_TRUE(item->isEnabled());
    // The search dialog looks up client 2002 and is accepted as if picked.
    ScopedDialogHook picker("TSearchDialog", [](QDialog& dialog) {
        static_cast<TSearchDialog&>(dialog).Search("2002");
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    // The count leaves out the void VOIDED, so one return is announced.
    prompts.expectContaining("", "Client \"2002\" contains 1 non-void return.", IDYES);
    prompts.expectContaining("", "", IDOK); // the progress window's result
    ASSERT_TRUE(runCommand([&] { item->trigger(); }));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(w2cs(), QStringList({"OLD=1000.00/1200.50", "TAKEN=1000.00/1200.50"}));
    // Sorting by Counter descending puts the copy first; its Id becomes 1001 while its SSN stays
    // that of TAKEN.
    Query copied(dm->CurrentYear(), "SELECT Id, SSN FROM TW2C1001 ORDER BY Counter DESC");
    copied.exec();
    ASSERT_TRUE(copied.next());
    EXPECT_EQ(copied.asString("Id") + "/" + copied.asString("SSN"), "1001/333445555");
    copied.close();
    expectAtRest(w);
}

TEST_F(W2cFilesTest, BackupThenRestoreGivesBackTheSameW2cs)
{
    // A void W-2c joins OLD, so the backup holds two returns and voids must survive the round trip
    // too.
    addW2cs("1001", {{"GONE", "444556666", true}});
    const QStringList before = rows();
    TW2cWindow& w = window();
    const QString backupFile = QDir(folder).filePath("QY2010_1001_W2C.W2C");
    {
        ScriptedPrompter prompts;
        // The backup first asks with Yes and No, naming the file and folder; Yes goes on, then the
        // success notice is answered OK.
        prompts.expect("Create Client Backup File",
                       "W2C forms for client \"1001\" will be written to\r\n\r\nFile Spec: "
                       "QY2010_1001_W2C.W2C\r\nIn Folder: " +
                           QDir::toNativeSeparators(folder) + "\r\n\r\nOkay to proceed?",
                       {IDYES, IDNO}, IDYES);
        prompts.expectContaining("", "Client backup file successfully created!", IDOK);
        // The folder dialog is a plain QFileDialog, answered with the folder only.
        auto folderDialog = pick(folder, "QFileDialog");
        ASSERT_TRUE(runCommand([&] { w.MenuItem("muMainFileBackup")->trigger(); }));
        EXPECT_TRUE(prompts.allAnswered());
    }
    QFile file(backupFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    // The correct SSNs are scrambled, the previously reported ones are not.
    EXPECT_TRUE(written.startsWith("ID,VOID,PRINTED,SUMMARY,MAG,YEAR,SSN,FIRSTNAME,"))
        << written.left(100).toStdString();
    // Both records share IncorrectSSN 999887777, so finding it once shows the previous SSN is
    // written as entered, while neither SSN field appears as entered.
    EXPECT_FALSE(written.contains("111223333") || written.contains("444556666"));
    EXPECT_TRUE(written.contains("999887777"));

    ScriptedPrompter prompts;
    // Restore announces two returns, then asks whether to erase the existing ones; Yes replaces
    // OLD and GONE instead of adding copies, so the rows and the count of 2 match what was there.
    prompts.expect("",
                   "The selected file,\r\n\r\n" + QDir::toNativeSeparators(backupFile) +
                       "\r\n\r\ncontains 2 return(s).\r\n\r\nOkay to restore?",
                   {}, IDYES);
    prompts.expect("Restore W2C Backup for Client \"1001\"",
                   "Do you want to erase the existing returns prior to restoring?",
                   {IDYES, IDNO, IDCANCEL}, IDYES);
    // The restore's file dialog is answered with the backup file itself.
    auto fileDialog = pick(backupFile, "TTopMostOpenDialog");
    ASSERT_TRUE(runCommand([&] { w.MenuItem("muMainFileRestore")->trigger(); }));
    EXPECT_TRUE(prompts.allAnswered());
    // Every stored value is compared, so the restored SSNs must match the originals and the quoted
    // previous name must come back unchanged.
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w.RecordCount(), 2);
    expectAtRest(w);
}

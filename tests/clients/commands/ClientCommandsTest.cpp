#include "clients/commands/ClientCommands.h"

#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "importfile/ImportRecord.h"
#include "support/DataFolderFixture.h"
#include "support/ScriptedPrompter.h"

#include <QFileDialog>

namespace {

QStringList clientLine(const QString& id, const QString& tin)
{
    QStringList fields(129);
    fields[0] = id;
    fields[1] = id + " CO";
    fields[19] = "EIN";
    fields[20] = tin;
    return fields;
}

class ClientCommandsTest : public DataFolderTest
{
protected:
    ClientCommandsTest()
    {
        dm = std::make_unique<TQYDM>();
        locate = std::make_unique<TqyLocateClient>(*dm);
        InstallClientCommands(*locate, *dm);
    }

    QString writeFile(const QList<QStringList>& lines)
    {
        const QString path = ctx().folders.DataFolder + "/clients.txt";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (const QStringList& line : lines)
            file.write(ImportRecordBytes(line));
        return path;
    }

    bool import(const QString& path)
    {
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        return runCommand([&] { locate->runOtherCommand("Import"); });
    }

    int clients()
    {
        dm->Client.refresh();
        return dm->Client.recordCount();
    }

    std::unique_ptr<TQYDM> dm;
    std::unique_ptr<TqyLocateClient> locate;
};

TEST_F(ClientCommandsTest, ImportIsAllOrNothing)
{
    const QString bad = writeFile({clientLine("C1", "361234567"), clientLine("C2", "361234568"),
                                   clientLine("C3", "3612345")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Import failed!", "Record: 3", IDOK);
        import(bad);
    }
    EXPECT_EQ(0, clients());

    const QString good = writeFile({clientLine("C1", "361234567"), clientLine("c2", "")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "TIN Type \"EIN\" cannot be used with TIN \"\"", IDOK);
        import(good);
    }
    const QString fine = writeFile({clientLine("C1", "361234567"), clientLine("c2", "361234568")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "contains 2 record(s).", IDYES);
        prompts.expectContaining("", "Total records imported = 2", IDOK);
        import(fine);
    }
    EXPECT_EQ(2, clients());
    EXPECT_TRUE(dm->Client.findKey({"C2"}));
    EXPECT_EQ("999-999-9999", dm->Client.fieldByName("Telephone").asString());
    EXPECT_FALSE(dm->CurrentYear().inTransaction());
}

} // namespace

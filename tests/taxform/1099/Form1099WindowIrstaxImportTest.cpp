// The IRSTAX import of the information returns' windows as a user meets it: the open dialog
// starts in the folder of the agency file chosen last, which the settings keep, and afterwards
// the window stands on the return it stood on (on its first return when it had none).
#include "FamilyWindowFixture.h"

#include "core/Preferences.h"
#include "platform/Registry.h"
#include "taxform/IrstaxImportDialog.h"

#include <QFileDialog>
#include <QMap>
#include <QTemporaryDir>

namespace irstaximport {

struct Case
{
    const char* name;
    int formType;
    const char* typeCode; // the type of return of the payer records
    // Positions a payee record of the type needs to be taken whole (the dates read always).
    QMap<int, QString> own;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

const Case kCases[] = {
    {"Miscellaneous", ftMISC, "A", {}},   {"Government", ftG, "F", {}},
    {"HealthCoverage", ftH, "J", {}},     {"Interest", ftINT, "6", {}},
    {"LongTermCare", ftLTC, "T", {}},     {"Acquisition", ftA, "4", {{548, "20100315"}}},
    {"Proceeds", ftB, "B", {}},           {"Cancellation", ftC, "5", {{548, "20100315"}}},
    {"CorporateControl", ftCAP, "P", {}}, {"Dividends", ftDIV, "1", {}},
};

class IrstaxPlaceTest : public TypeWindowTest, public ::testing::WithParamInterface<Case>
{
protected:
    IrstaxPlaceTest() : TypeWindowTest(GetParam().formType)
    {
        dm->Client.setIndexName("CLIENT");
        dm->Client.findKey({"1001"});
        dm->Client.edit();
        dm->Client.fieldByName("TIN").setAsString("987654321");
        dm->Client.post();
    }

    const TFormDescriptor& descriptor() const { return *FormDescriptorOf(GetParam().formType); }

    // Returns of the type on file before the window opens, "RECIPIENT 0" onwards.
    void addReturns(int count)
    {
        dm->EnsureFormTable(descriptor().tableCode, QString());
        dm->EnsureFormTable(descriptor().tableCode, "1001");
        Table returns(dm->CurrentYear(), descriptor().tableCode + "1001");
        returns.open();
        for (int i = 0; i < count; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + i));
            returns.fieldByName("Name1").setAsString(QString("RECIPIENT %1").arg(i));
            returns.post();
        }
    }

    static QByteArray record(char type, const QMap<int, QString>& at)
    {
        QByteArray bytes(748, ' ');
        bytes[0] = type;
        for (auto it = at.begin(); it != at.end(); ++it)
            bytes.replace(it.key() - 1, it.value().size(), it.value().toLatin1());
        return bytes + "\r\n";
    }

    // An IRSTAX file in its own folder with two payees of the client's payer block.
    QString writeIrstax()
    {
        const QString path = files.filePath("IRSTAX");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(record('T', {{2, "2010"}}));
        file.write(record('A', {{2, "2010"}, {12, "987654321"}, {26, GetParam().typeCode}}));
        for (const auto& [tin, name] :
             {std::pair{"111111111", "IMPORTED ONE"}, std::pair{"222222222", "IMPORTED TWO"}}) {
            QMap<int, QString> at = GetParam().own;
            at.insert(2, "2010");
            at.insert(11, "2");
            at.insert(12, tin);
            at.insert(248, name);
            file.write(record('B', at));
        }
        file.write(record('F', {}));
        return path;
    }

    // File > Import > IRSTAX File with the file chosen and the names and addresses taken; the
    // folder the open dialog started in.
    QString import(T1099Window& w, const QString& path)
    {
        QString startedIn;
        ScopedDialogHook open("TTopMostOpenDialog", [&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            startedIn = files.directory().absolutePath();
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook options("TfmIRSTAX", [](QDialog& dialog) {
            EXPECT_EQ(static_cast<TfmIRSTAX&>(dialog).BCount(), 2);
            static_cast<TfmIRSTAX&>(dialog).SetIncludePaymentInfo(false);
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(runCommand([&] { w.muMainFileImportIrstaxClick(); }));
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
        return startedIn;
    }

    int count()
    {
        Query query(dm->CurrentYear(),
                    "SELECT COUNT(*) FROM " + descriptor().tableCode + QStringLiteral("1001"));
        query.exec();
        return query.next() ? query.value(0).toInt() : -1;
    }

    QString current(T1099Window& w) { return w.txForm().fieldByName("Name1").asString(); }

    QTemporaryDir files;
};

// Imported from the fourth of five returns, the window stands on the fourth again.
TEST_P(IrstaxPlaceTest, TheWindowStaysOnItsReturn)
{
    addReturns(5);
    T1099Window& w = openWindow(false);
    ASSERT_TRUE(w.txForm().locate({"Name1"}, {"RECIPIENT 3"}));
    import(w, writeIrstax());
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(current(w), QStringLiteral("RECIPIENT 3"));
}

// Into a table without returns, the window stands on the first of the new ones.
TEST_P(IrstaxPlaceTest, AnEmptyWindowGoesToTheFirstReturn)
{
    T1099Window& w = openWindow();
    import(w, writeIrstax());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(current(w), QStringLiteral("IMPORTED ONE"));
}

// The open dialog starts in the folder the settings keep, and the folder of the file chosen is
// kept at once: a rereading of the settings (the text import's) and the next start find it.
TEST_P(IrstaxPlaceTest, TheOpenDialogStartsInTheStoredFolder)
{
    QTemporaryDir stored;
    Registry("QUILLARY").writeString("Import", "IRSTAXDirectory", stored.path() + "/");
    main->LoadSettings();
    T1099Window& w = openWindow();
    const QString chosenFolder = files.path() + "/";
    EXPECT_EQ(import(w, writeIrstax()), QDir(stored.path()).absolutePath());
    EXPECT_EQ(ctx().prefs.IRSTAXDirectory, chosenFolder);
    main->LoadSettings();
    EXPECT_EQ(ctx().prefs.IRSTAXDirectory, chosenFolder);
    EXPECT_EQ(Registry("QUILLARY").readString("Import", "IRSTAXDirectory", {}), chosenFolder);
}

INSTANTIATE_TEST_SUITE_P(Types, IrstaxPlaceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace irstaximport

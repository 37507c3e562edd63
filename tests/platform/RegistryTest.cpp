/*
 * Exercises Registry, a tree of named keys holding string, integer and boolean values under a root
 * name, and backed by a file whose path is set with Registry::setFilePath. The tests cover
 * creating, reading, overwriting and deleting keys and values, and check that names match in any
 * case and that subkeys are listed in order. They also check that values survive a reload from the
 * file, that a write inside a Batch keeps lines another program appended, and that a file which
 * cannot be written makes a write throw.
 */
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace {

class RegistryTest : public QyTest
{
};

TEST_F(RegistryTest, KeysValuesAndSubkeys)
{
    // A fresh fixture starts without this root, so reads fall back to the default passed last.
    Registry reg(QStringLiteral("QUILLARY"));
    EXPECT_FALSE(reg.keyExists());
    EXPECT_EQ(QStringLiteral("dflt"), reg.readString("Import", "QY2010", "dflt"));

    reg.createKey("Empty");
    EXPECT_TRUE(reg.keyExists("Empty")) << "an existing empty key";
    EXPECT_FALSE(reg.keyExists("Missing"));
    EXPECT_TRUE(reg.valueNames("Empty").isEmpty());

    reg.writeString("Import", "QY2010", "/opt/rowlink");
    // A backslash nests keys, so Import\QY2010 is a subkey of Import while QY2010 is also a value
    // name there, as the next checks expect.
    reg.writeString("Import\\QY2010", "TextDirectory", "/data");
    reg.writeInteger("Printer", "VReg", -5);
    reg.writeBool("Desktop", "EnterIsTab", false);
    EXPECT_EQ(QStringLiteral("/opt/rowlink"), reg.readString("import", "qy2010", {})) << "any case";
    EXPECT_EQ(-5, reg.readInteger("Printer", "VReg", 0));
    EXPECT_FALSE(reg.readBool("Desktop", "EnterIsTab", true));
    EXPECT_EQ(QStringList{QStringLiteral("QY2010")}, reg.valueNames("Import"));
    EXPECT_EQ(QStringList{QStringLiteral("QY2010")}, reg.subKeys("Import"));
    // Top-level subkeys come back sorted and include the empty key created earlier.
    EXPECT_EQ((QStringList{"Desktop", "Empty", "Import", "Printer"}), reg.subKeys());

    reg.writeString("Import", "QY2010", "/new");
    EXPECT_EQ(QStringLiteral("/new"), reg.readString("Import", "QY2010", {}))
        << "overwritten in place";
    reg.deleteValue("Import", "QY2010");
    EXPECT_FALSE(reg.valueExists("Import", "QY2010"));
    EXPECT_TRUE(reg.keyExists("Import"));
    // Erasing a key removes its subkeys with it.
    reg.eraseKey("Import");
    EXPECT_FALSE(reg.keyExists("Import\\QY2010"));

    // A root containing a backslash addresses the parent root's subkey, and an empty key name
    // writes to that root itself.
    Registry tips(QStringLiteral("ZORV\\Tips"));
    tips.writeInteger(QString(), "Index", 3);
    EXPECT_EQ(3, Registry(QStringLiteral("ZORV")).readInteger("Tips", "Index", 0));
}

TEST_F(RegistryTest, ValuesSurviveTheFileAndKeepTheirCharacters)
{
    // A line break, an equals sign, a backslash, brackets and a non-ASCII letter must all
    // round-trip through the file unchanged.
    const QString odd = QStringLiteral("line1\r\nline2 = \\ [x] caf\u00e9");
    {
        Registry reg(QStringLiteral("QUILLARY"));
        reg.writeString("Memo", "Text", odd);
        reg.createKey("Blank");
    }
    const QString file = Registry::filePath();
    Registry::setFilePath(file); // forget what this process holds; read the file again
    Registry reg(QStringLiteral("QUILLARY"));
    EXPECT_EQ(odd, reg.readString("Memo", "Text", {}));
    EXPECT_TRUE(reg.keyExists("Blank"));
}

TEST_F(RegistryTest, AnotherProgramsWritesAreKept)
{
    Registry reg(QStringLiteral("QUILLARY"));
    reg.writeString("Desktop", "EnterIsTab", "1");
    // Another program appends its own value to the file.
    QFile file(Registry::filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[QUILLARY\\Import]\nQY2010=/usr/bin/Rowlink\n");
    file.close();
    {
        // The write made inside the batch must keep the line appended outside the registry as well
        // as add its own value.
        Registry::Batch batch;
        reg.writeString("Desktop", "AutoInsert", "0");
    }
    EXPECT_EQ(QStringLiteral("/usr/bin/Rowlink"), reg.readString("Import", "QY2010", {}));
    EXPECT_EQ(QStringLiteral("0"), reg.readString("Desktop", "AutoInsert", {}));
}

TEST_F(RegistryTest, UnwritableFileRaises)
{
    // A path under /proc cannot be created, so the first write throws rather than failing quietly.
    Registry::setFilePath(QStringLiteral("/proc/no/such/registry.ini"));
    Registry reg(QStringLiteral("QUILLARY"));
    EXPECT_THROW(reg.writeString("Desktop", "EnterIsTab", "1"), std::runtime_error);
}

} // namespace

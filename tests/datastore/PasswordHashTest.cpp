/*
 * Tests PasswordHash's stored form, "$pbkdf2-sha256$<iterations>$<salt>$<hash>" with the salt and
 * hash in Base64, together with verify, isProtected and isWellFormed. Because the value begins
 * with '$', section 0 is empty, section 2 is the iteration count, section 3 the salt and section 4
 * the hash.
 */
#include "datastore/PasswordHash.h"
#include "datastore/tables/ClientTable.h"
#include "support/QStringPrinting.h"
#include "support/TestEnvironment.h"

namespace {

// Few iterations keep the cases quick; the stored form carries its own count.
constexpr int QuickIterations = 1000;

TEST(PasswordHash, KnownAnswerOfPbkdf2Sha256)
{
    // RFC 7914, section 11: P = "passwd", S = "salt", c = 1 (its first 32 bytes).
    const QString stored = PasswordHash::hashWithSalt("passwd", "salt", 1);
    const QByteArray expected =
        QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    // The salt field carries the given salt in Base64, and the hash field the derived bytes in
    // Base64.
    EXPECT_EQ(QStringLiteral("$pbkdf2-sha256$1$c2FsdA==$") +
                  QString::fromLatin1(expected.toBase64()),
              stored);
    EXPECT_TRUE(PasswordHash::verify("passwd", stored));
}

TEST(PasswordHash, RoundTripAtTheDefaultStrength)
{
    const QString stored = PasswordHash::hash("Sesame 1");
    EXPECT_TRUE(stored.startsWith(
        QStringLiteral("$pbkdf2-sha256$%1$").arg(PasswordHash::DefaultIterations)));
    // The stored form must fit the Client table's password field.
    EXPECT_LE(stored.size(), Client_f::PasswordFieldSize);
    EXPECT_FALSE(stored.contains("Sesame"));
    EXPECT_TRUE(PasswordHash::verify("Sesame 1", stored));
    EXPECT_FALSE(PasswordHash::verify("Sesame 2", stored));
}

TEST(PasswordHash, EntriesComparedTrimmedAndCaseSensitive)
{
    const QString stored = PasswordHash::hash("Secret", QuickIterations);
    struct Case
    {
        const char* entry;
        bool accepted;
    };
    // Only surrounding spaces are forgiven; case, length and inner spaces must all match.
    const Case cases[] = {
        {"Secret", true},   {"  Secret ", true}, // the prompts hand over trimmed entries
        {"secret", false},  {"SECRET", false},   {"Secre", false},
        {"Secret!", false}, {"Sec ret", false},  {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, PasswordHash::verify(c.entry, stored)) << c.entry;
}

TEST(PasswordHash, EachHashHasItsOwnSalt)
{
    const QString first = PasswordHash::hash("same", QuickIterations);
    const QString second = PasswordHash::hash("same", QuickIterations);
    EXPECT_NE(first, second);
    // Section 3 is the salt, so a fresh random salt per call makes equal passwords store
    // differently.
    EXPECT_NE(first.section('$', 3, 3), second.section('$', 3, 3));
    EXPECT_TRUE(PasswordHash::verify("same", first));
    EXPECT_TRUE(PasswordHash::verify("same", second));
}

TEST(PasswordHash, BlankMeansUnprotected)
{
    // A blank password yields an empty stored value, which means "no password".
    EXPECT_TRUE(PasswordHash::hash("   ", QuickIterations).isEmpty());
    struct Case
    {
        const char* stored;
        bool isProtected;
    };
    // Only empty or all-blank values count as unprotected; even a bare scheme prefix counts as
    // protected.
    const Case cases[] = {{"", false}, {"   ", false}, {"x", true}, {"$pbkdf2-sha256$", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.isProtected, PasswordHash::isProtected(c.stored)) << c.stored;
}

TEST(PasswordHash, UnreadableStoredValuesMatchNothing)
{
    const QString good = PasswordHash::hash("pw", QuickIterations);
    const QString salt = good.section('$', 3, 3);
    const QString hash = good.section('$', 4, 4);
    struct Case
    {
        const char* name;
        QString stored;
    };
    // Each case changes one part of a good value. For example, "bad base64" puts '*' at index 10
    // of the hash, and "no leading mark" drops the first '$', which shifts every section down by
    // one.
    const Case cases[] = {
        {"typed text", "pw"},
        {"empty", ""},
        {"other scheme", "$pbkdf2-sha1$1000$" + salt + "$" + hash},
        {"zero iterations", "$pbkdf2-sha256$0$" + salt + "$" + hash},
        {"negative iterations", "$pbkdf2-sha256$-5$" + salt + "$" + hash},
        {"absurd iterations", "$pbkdf2-sha256$2000000000$" + salt + "$" + hash},
        {"no salt", "$pbkdf2-sha256$1000$$" + hash},
        {"bad base64", "$pbkdf2-sha256$1000$" + salt + "$" + hash.left(10) + "*" + hash.mid(11)},
        {"short hash", "$pbkdf2-sha256$1000$" + salt + "$" + hash.left(20)},
        {"extra part", good + "$x"},
        {"no leading mark", good.mid(1)},
    };
    // The unchanged value passes, so each rejection below comes from its one change.
    EXPECT_TRUE(PasswordHash::isWellFormed(good));
    for (const Case& c : cases) {
        EXPECT_FALSE(PasswordHash::isWellFormed(c.stored)) << c.name;
        EXPECT_FALSE(PasswordHash::verify("pw", c.stored)) << c.name;
    }
}

} // namespace

/*
 * Turns passwords into "$pbkdf2-sha256$iterations$salt$hash" strings and checks them against such
 * strings. hash draws a random salt and passes it to hashWithSalt, which formats the derived key.
 * verify and isWellFormed both go through parse, which accepts only that exact shape. derive works
 * on the trimmed password, so a password matches with or without blanks around it.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace PasswordHash {

namespace {

const QLatin1String Scheme("pbkdf2-sha256");

// Refuses counts that would make a crafted stored value stall the program.
constexpr int MaxIterations = 10'000'000;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Returns true only when every check passes; on false, parsed may be partly filled and must not be
// used.
bool parse(const QString& stored, Parsed& parsed)
{
    // "$scheme$iterations$salt$hash" splits into an empty first part and four more.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != Scheme)
        return false;
    bool ok = false;
    parsed.iterations = parts[2].toInt(&ok);
    // A count of 0, a negative count, or one above 10,000,000 is refused before any work is done.
    if (!ok || parsed.iterations < 1 || parsed.iterations > MaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[4].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // A Base64 error aborts decoding, so a stray character fails here; the hash must decode to
    // exactly HashSize (32) bytes.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashSize)
        return false;
    parsed.salt = salt.decoded;
    parsed.hash = hash.decoded;
    return true;
}

// PBKDF2 with HMAC-SHA256 (RFC 8018), on Qt Core's HMAC so that the engine needs no network
// module for it.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.trimmed().toUtf8());
    QByteArray key;
    // SHA-256 gives 32 bytes, so with HashSize 32 one block is enough. Block 1 is appended as the
    // big-endian index 00 00 00 01.
    for (quint32 block = 1; key.size() < HashSize; ++block) {
        QByteArray index(4, '\0');
        index[0] = char(block >> 24);
        index[1] = char(block >> 16);
        index[2] = char(block >> 8);
        index[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Each round hashes the previous u and XORs it into t; with iterations 1 the loop is
        // skipped and t equals u.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        key += t;
    }
    return key.left(HashSize);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Only the length can end the comparison early, and a derived key always has HashSize bytes.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString hashWithSalt(const QString& password, const QByteArray& salt, int iterations)
{
    // A blank password yields an empty string, which isProtected reads as no password.
    if (password.trimmed().isEmpty() || salt.isEmpty() || iterations < 1 ||
        iterations > MaxIterations)
        return QString();
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(Scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

QString hash(const QString& password, int iterations)
{
    // SaltSize 16 fills four 32-bit words.
    std::array<quint32, SaltSize / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), SaltSize);
    return hashWithSalt(password, salt, iterations);
}

bool verify(const QString& password, const QString& stored)
{
    Parsed parsed;
    if (!parse(stored, parsed))
        return false;
    return constantTimeEquals(derive(password, parsed.salt, parsed.iterations), parsed.hash);
}

bool isProtected(const QString& stored)
{
    // Any non-blank value counts as protected, even one that parse would reject.
    return !stored.trimmed().isEmpty();
}

bool isWellFormed(const QString& stored)
{
    Parsed parsed;
    return parse(stored, parsed);
}

} // namespace PasswordHash

#pragma once

#include <QByteArray>
#include <QString>

// Passwords are never stored as typed: the client's deletion password and the per-form passwords
// hold "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in Base64). An empty column
// means no password; anything else, even a value this unit cannot read, means protected.
// Passwords are compared trimmed of blanks, as the password prompts hand them over.
namespace PasswordHash {

inline constexpr int DefaultIterations = 200000;
inline constexpr int SaltSize = 16;
inline constexpr int HashSize = 32;

// The stored form of the password under a fresh random salt; empty for a blank password.
QString hash(const QString& password, int iterations = DefaultIterations);

// The same under a given salt, for checks against known results.
QString hashWithSalt(const QString& password, const QByteArray& salt, int iterations);

// Whether the password matches the stored form. A blank or unreadable stored value matches
// nothing; the hashes are compared in constant time.
bool verify(const QString& password, const QString& stored);

// "Not blank" means protected.
bool isProtected(const QString& stored);

// Whether the value is a stored form this unit can verify.
bool isWellFormed(const QString& stored);

} // namespace PasswordHash

#pragma once

#include "core/Exceptions.h"

#include <QString>

// Codes of the engine's errors. The lock and conflict codes keep the numbers that the data
// module and the entry windows map to their messages:
//   -13 TableLocked     another station uses the table exclusively, or holds the database's
//                       write lock longer than the busy timeout ("Table is locked!"; Retry)
//   -12 RecordLocked    another station (or another cursor) is editing the record
//                       ("Record is locked by another user!"; Retry)
//    -8 KeyViolation    a unique or primary index already holds the key; engineText() names the
//                       table and index ("<text>. Modify the record and try again.")
//    -7 RecordDeleted   the record was gone when an edit or a delete started
//    -6 RecordDeletedOnPost  the record was deleted by another station while being edited
//                       (-7 and -6: "Record was deleted by another user..."; refresh)
//    -5 RecordModified  the record was changed without its lock (a bulk UPDATE of another
//                       station) between the start of the edit and the post
//    -4 RecordModifiedOnDelete  the record changed after it was read and before its delete
//                       (-5 and -4: "This record was modified by another user..."; refresh)
// Every other code is shown with the error's own message.
enum class DbErrorCode : int {
    TableLocked = -13,
    RecordLocked = -12,
    TransactionActive = -11, // a transaction is already open on the database
    ReadOnly = -10,          // the database or table cannot be written
    CannotOpen = -9,         // database file or table missing or unreadable
    KeyViolation = -8,
    RecordDeleted = -7,
    RecordDeletedOnPost = -6,
    RecordModified = -5,
    RecordModifiedOnDelete = -4,
    UnknownName = -3,      // a field, index or table name that the definitions do not hold
    InvalidOperation = -2, // the cursor's state does not allow the call
    General = -1,          // any other failure reported by SQLite
};

// An error raised by the database engine layer: a code and the engine's own description.
class EDBEngineError : public EQyError
{
public:
    EDBEngineError(DbErrorCode code, const QString& engineText)
        : EQyError(engineText), m_code(code), m_engineText(engineText)
    {
    }

    DbErrorCode code() const { return m_code; }
    int errorCode() const { return static_cast<int>(m_code); }
    // The engine's description of the failure, without any advice added by the program.
    const QString& engineText() const { return m_engineText; }

    // The text an error of that code carries when the engine has nothing more to say.
    static QString defaultText(DbErrorCode code);

private:
    DbErrorCode m_code;
    QString m_engineText;
};

// What an edit, post or delete error handler decides.
enum class DbErrorAction {
    Fail,  // the error goes on to the caller
    Abort, // the operation is abandoned silently (EAbort)
    Retry, // the operation is tried again at once
};

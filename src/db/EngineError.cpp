/*
 * Gives each DbErrorCode the text an error carries when the engine has nothing more specific to
 * say. The deleted and modified codes share one text per pair, and General, like any value with no
 * case of its own, falls through to the generic engine message.
 */
#include "EngineError.h"

QString EDBEngineError::defaultText(DbErrorCode code)
{
    switch (code) {
    case DbErrorCode::TableLocked:
        return QStringLiteral("Table is locked!");
    case DbErrorCode::RecordLocked:
        return QStringLiteral("Record is locked by another user!");
    case DbErrorCode::TransactionActive:
        return QStringLiteral("A transaction is already active");
    case DbErrorCode::ReadOnly:
        return QStringLiteral("The table cannot be modified");
    case DbErrorCode::CannotOpen:
        return QStringLiteral("Cannot open the database");
    case DbErrorCode::KeyViolation:
        return QStringLiteral("Key violation");
    case DbErrorCode::RecordDeleted:
    case DbErrorCode::RecordDeletedOnPost:
        return QStringLiteral("Record was deleted by another user.");
    case DbErrorCode::RecordModified:
    case DbErrorCode::RecordModifiedOnDelete:
        return QStringLiteral("This record was modified by another user.");
    case DbErrorCode::UnknownName:
        return QStringLiteral("Unknown name");
    case DbErrorCode::InvalidOperation:
        return QStringLiteral("Operation not allowed in the table's state");
    case DbErrorCode::General:
        break;
    }
    return QStringLiteral("Database engine error");
}

#pragma once

#include <QString>

// Re-allocating the current-year database to another folder: the file is copied beside its
// new place while no station can write to it, the copy is compared with the original and
// checked by the engine, and only then put in place. The original is never changed, so the
// program can go on with it until the new file opens. A database already at the new place is
// not overwritten but kept under a name of its own.
struct DatabaseCopy
{
    QString target;
    // Where a database that stood at the target was kept; empty when there was none.
    QString keptFile;
};

// Copies source to target as above; throws EQyError with the reason when anything fails, in
// which case the target folder is as it was.
DatabaseCopy CopyDatabaseFile(const QString& source, const QString& target);

// The name under which a database at the target is kept when another one replaces it.
QString KeptDatabaseName(const QString& target, const QString& stamp);

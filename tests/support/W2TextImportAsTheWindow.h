#pragma once

// Header only: the test programs that include it link the return types' library.
#include "db/Database.h"
#include "db/Table.h"
#include "forms/w2/EmployerStateIds.h"
#include "forms/w2/W2Rules.h"
#include "forms/w2/W2TextImport.h"

#include <QIODevice>

// Imports a W-2 text file as the W-2 window does: the first pass over every line (which throws
// the refusal of a bad line), then new W-2s with the import's defaults. Returns the count.
inline int ImportW2TextAsTheWindow(const TW2TextImport& reader, Database& db, Table& w2,
                                   const QString& clientId, QIODevice& file, bool rollup = false)
{
    reader.scan(file, clientId);
    file.seek(0);
    const TEmployerStateIds ids(db, clientId);
    TTextImportOptions options;
    options.clientId = clientId;
    options.rollup = rollup;
    options.newReturn = [&](Table& row) {
        TW2InsertContext context;
        context.clientId = clientId;
        context.importing = true;
        context.asciiImporting = true;
        TW2Rules().insertDefaults(row, context, ids);
    };
    return reader.import(file, w2, options);
}

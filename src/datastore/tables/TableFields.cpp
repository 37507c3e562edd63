/*
 * Builds the two index kinds. makeIndex sets the name and lists each field paired with false.
 * primaryIndex then marks the index primary and unique, while caselessIndex marks it
 * case-insensitive only.
 */
#include "TableFields.h"

namespace TableFields {

namespace {
// The field names are Latin-1 literals and are kept in the order given, which is the key order.
IndexDef makeIndex(const char* name, std::initializer_list<const char*> fields)
{
    IndexDef index;
    index.name = QString::fromLatin1(name);
    for (const char* field : fields)
        index.fields.push_back({QString::fromLatin1(field), false});
    return index;
}
} // namespace

IndexDef primaryIndex(const char* name, std::initializer_list<const char*> fields)
{
    IndexDef index = makeIndex(name, fields);
    index.primary = true;
    index.unique = true;
    return index;
}

IndexDef caselessIndex(const char* name, std::initializer_list<const char*> fields)
{
    IndexDef index = makeIndex(name, fields);
    index.caseInsensitive = true;
    return index;
}

} // namespace TableFields

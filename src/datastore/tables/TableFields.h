#pragma once

#include "db/TableDef.h"

#include <initializer_list>

// Short forms for the table definitions, so that each one reads like its field list.
namespace TableFields {

inline FieldDef text(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::Text, size};
}
inline FieldDef memo(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::Memo, size};
}
inline FieldDef autoInc(const char* name)
{
    return {QString::fromLatin1(name), FieldType::AutoInc, 0};
}
inline FieldDef integer(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0};
}
inline FieldDef smallInt(const char* name)
{
    return {QString::fromLatin1(name), FieldType::SmallInt, 0};
}
inline FieldDef boolean(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Boolean, 0};
}
inline FieldDef currency(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Currency, 0};
}
inline FieldDef floating(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Float, 0};
}
inline FieldDef date(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Date, 0};
}
inline FieldDef dateTime(const char* name)
{
    return {QString::fromLatin1(name), FieldType::DateTime, 0};
}

// Every index of the system is either primary and unique, or case-insensitive only.
IndexDef primaryIndex(const char* name, std::initializer_list<const char*> fields);
IndexDef caselessIndex(const char* name, std::initializer_list<const char*> fields);

} // namespace TableFields

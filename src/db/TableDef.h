#pragma once

#include <QString>
#include <vector>

// Tables are created from definitions held as data: fields in order, then indexes in order of
// creation. Field, table and index names compare without regard to letter case.
enum class FieldType {
    Text,     // size = at most that many characters; a longer text is cut on assignment
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed
    AutoInc,  // 32-bit, assigned by the engine on insert, rising
    Boolean,
    Currency, // Money: ten-thousandths in 64 bits
    Float,    // 64-bit floating point
    Date,     // ISO date text
    DateTime, // ISO date-time text
    Memo,     // text of any length; size is the definition's nominal size (128 or 240)
    Blob,     // bytes
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // Text and Memo only
};

struct IndexField
{
    QString name;
    bool descending = false;
};

struct IndexDef
{
    QString name; // as the code asks for it: "IX_TIN", "IX_DEFAULT", "CLIENT" ...
    std::vector<IndexField> fields;
    bool primary = false; // always together with unique
    bool unique = false;
    bool caseInsensitive = false; // text comparison ignores letter case on every field
};

struct TableDef
{
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    const FieldDef* field(const QString& fieldName) const
    {
        for (const FieldDef& f : fields)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    const IndexDef* index(const QString& indexName) const
    {
        for (const IndexDef& i : indexes)
            if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
                return &i;
        return nullptr;
    }
};

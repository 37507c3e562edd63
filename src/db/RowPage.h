#pragma once

#include <QVariant>
#include <cstdint>
#include <vector>

class SqliteStatement;

// Rows that a cursor read in one go (or the one record it posted), never changed once made.
// Rows read from SQLite are kept compact, as SQLite gave them, and a field becomes a value
// only when it is asked for, in the form the Qt driver gives: INTEGER as qint64, REAL as
// double, TEXT as QString, BLOB as QByteArray (a null one when empty) and NULL as a null value
// of type QString.
class RowPage
{
public:
    explicit RowPage(int width) : m_width(width) {}

    int width() const { return m_width; }
    int rows() const { return int(m_versions.size()); }
    void reserve(int rows);
    // Empty again, the memory kept for the next rows.
    void clear();

    // The row the statement stands on: its version in one column, its fields from another on.
    void appendRow(const SqliteStatement& statement, int versionColumn, int firstField);
    // A record as the cursor holds it, its values moved in as they are.
    void appendValues(std::vector<QVariant>::iterator first, qint64 version);

    qint64 version(int row) const { return m_versions[std::size_t(row)]; }
    QVariant value(int row, int field) const;

    // Whether SQLite's UTF-8 of a text is plain ASCII, which is kept byte for byte.
    static bool isAscii(const unsigned char* text, std::size_t size);

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Ascii, Utf16, Blob, Value };
    struct Cell
    {
        Kind kind = Kind::Null;
        std::int32_t size = 0; // bytes of a text or blob
        union {
            qint64 integer = 0;
            double real;
            qint64 offset; // into m_bytes, or of a value in m_values
        };
    };

    int m_width;
    std::vector<qint64> m_versions;
    std::vector<Cell> m_cells;
    std::vector<char> m_bytes;
    std::vector<QVariant> m_values;
};

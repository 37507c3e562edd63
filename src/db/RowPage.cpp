/*
 * Keeps the rows a cursor read as compact cells and turns a cell into a QVariant only when it is
 * read. appendRow copies the row a SqliteStatement stands on: integers and reals stay inside the
 * cell, while ASCII text, other text as UTF-16, and blobs go as byte runs into one shared buffer.
 * appendValues moves the QVariants of a posted record in as Value cells. value finds a cell at row
 * times width plus field. clear keeps the vectors' memory, so a page can be filled again.
 */
#include "RowPage.h"

#include "SqliteStatement.h"

#include <cstring>
#include <sqlite3.h>

// ORs the bytes together eight at a time, with memcpy loading each word from any alignment, then
// ORs the tail one byte at a time. Any byte at or above 0x80 leaves its top bit in the result, and
// the mask tests that bit in each of the eight bytes. Example: 11 bytes make one word pass and
// three single-byte passes.
bool RowPage::isAscii(const unsigned char* text, std::size_t size)
{
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= text[i];
    return (high & 0x8080808080808080ull) == 0;
}

void RowPage::reserve(int rows)
{
    m_versions.reserve(std::size_t(rows));
    m_cells.reserve(std::size_t(rows) * std::size_t(m_width));
}

void RowPage::clear()
{
    m_versions.clear();
    m_cells.clear();
    m_bytes.clear();
    m_values.clear();
}

void RowPage::appendRow(const SqliteStatement& statement, int versionColumn, int firstField)
{
    sqlite3_stmt* stmt = statement.handle();
    // Versions get one entry per row and fields get m_width cells per row, so the fields of row r
    // start at cell r * m_width.
    m_versions.push_back(sqlite3_column_int64(stmt, versionColumn));
    for (int column = firstField; column < firstField + m_width; ++column) {
        // The column's own value, read without looking the column up for every property; the
        // connection is used by one thread only.
        sqlite3_value* value = sqlite3_column_value(stmt, column);
        Cell& cell = m_cells.emplace_back();
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            cell.kind = Kind::Integer;
            cell.integer = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.kind = Kind::Real;
            cell.real = sqlite3_value_double(value);
            break;
        case SQLITE_NULL:
            break;
        case SQLITE_BLOB: {
            const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
            cell.kind = Kind::Blob;
            cell.size = sqlite3_value_bytes(value);
            cell.offset = qint64(m_bytes.size());
            m_bytes.insert(m_bytes.end(), bytes, bytes + cell.size);
            break;
        }
        // SQLITE_TEXT: ASCII bytes are the same in UTF-8 and Latin-1, so they are stored as they
        // are and value rebuilds them with fromLatin1 without decoding.
        default: {
            const unsigned char* text = sqlite3_value_text(value);
            const int size = sqlite3_value_bytes(value);
            if (isAscii(text, std::size_t(size))) {
                cell.kind = Kind::Ascii;
                cell.size = size;
                cell.offset = qint64(m_bytes.size());
                m_bytes.insert(m_bytes.end(), text, text + size);
                break;
            }
            // Anything else in SQLite's own UTF-16, as the driver reads it.
            const char* wide = static_cast<const char*>(sqlite3_value_text16(value));
            cell.kind = Kind::Utf16;
            cell.size = sqlite3_value_bytes16(value);
            cell.offset = qint64(m_bytes.size());
            m_bytes.insert(m_bytes.end(), wide, wide + cell.size);
            break;
        }
        }
    }
}

void RowPage::appendValues(std::vector<QVariant>::iterator first, qint64 version)
{
    m_versions.push_back(version);
    for (int field = 0; field < m_width; ++field) {
        Cell& cell = m_cells.emplace_back();
        cell.kind = Kind::Value;
        // In a Value cell the offset indexes m_values, not m_bytes, and size stays 0.
        cell.offset = qint64(m_values.size());
        m_values.push_back(std::move(*first++));
    }
}

QVariant RowPage::value(int row, int field) const
{
    // Example: in a page of width 5, row 2 field 3 is cell 2 * 5 + 3 = 13.
    const Cell& cell = m_cells[std::size_t(row) * std::size_t(m_width) + std::size_t(field)];
    switch (cell.kind) {
    case Kind::Null:
        return QVariant(QMetaType::fromType<QString>());
    case Kind::Integer:
        return QVariant(cell.integer);
    case Kind::Real:
        return QVariant(cell.real);
    case Kind::Ascii:
        // An empty text is not null.
        return QString::fromLatin1(cell.size ? m_bytes.data() + cell.offset : "", cell.size);
    case Kind::Utf16: {
        // cell.size counts bytes, so a 10-byte UTF-16 run becomes a string of 5 QChars whose
        // memory is filled straight from the buffer.
        QString text(cell.size / qsizetype(sizeof(QChar)), Qt::Uninitialized);
        std::memcpy(text.data(), m_bytes.data() + cell.offset, std::size_t(cell.size));
        return text;
    }
    case Kind::Blob:
        // SQLite gives no bytes for an empty blob: the driver makes a null QByteArray of it.
        return cell.size ? QByteArray(m_bytes.data() + cell.offset, cell.size) : QByteArray();
    case Kind::Value:
        return m_values[std::size_t(cell.offset)];
    }
    return QVariant();
}

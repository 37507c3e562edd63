#pragma once

#include "LineStore.h"
#include "SourceText.h"

#include <QString>
#include <QStringList>

// The user's source file as the mapper holds it: one record per line, numbered from 1, without
// the file's first line when the header is skipped. The records may be edited and deleted and
// the result saved back.
class TSourceFile
{
public:
    // Reads the file as TTextDecoder does: each valid UTF-8 sequence beyond ASCII as UTF-8, each
    // other byte in Windows-1252 (a leading mark is dropped). A file that cannot be read, or that
    // holds a line longer than MaxSourceLineLength, is refused: error says why, and the records
    // held before stay. Clears the modified state.
    bool load(const QString& path, HeaderMode header, QString* error = nullptr);
    // Holds the given lines as records (a source made in memory); not modified.
    void setLines(const QStringList& lines);
    void clear();

    int recordCount() const { return m_lines.size(); }
    // Every record as a string (for small sources: a large one is read record by record).
    QStringList lines() const { return m_lines.toStringList(); }
    const TLineStore& store() const { return m_lines; }
    // Record n (1-based); empty outside 1..recordCount().
    QString line(int n) const;
    // The line of record n split with the delimiter (no merges applied).
    QStringList fields(int n, SourceDelimiter delimiter) const;
    // The first held line, for delimiter detection.
    QString firstLine() const { return line(1); }

    // Sets source field `field` (1-based) of record n to value and rebuilds the line with the
    // delimiter. False, and nothing changes, when the record or field does not exist or the
    // trimmed value equals the trimmed old one.
    bool setFieldValue(int n, int field, const QString& value, SourceDelimiter delimiter);
    // Removes record n; false when there is none.
    bool deleteRecord(int n);

    // Writes the held records, each ended by CR LF: the file's own lines as they were read, an
    // edited one in the file's encoding, with the UTF-8 mark when the file had one (an 8-bit
    // file that an edit the code page cannot hold turned to UTF-8 is written in UTF-8 with the
    // mark), so that the file reopens with the same characters, through a temporary file in the
    // target's folder renamed into place; the modified state clears only when that succeeded.
    bool save(const QString& path, QString* error = nullptr);
    // Whether the held records differ from the file (an edit or a deletion since loading).
    bool isModified() const { return m_modified; }

private:
    TLineStore m_lines;
    bool m_marked = false;  // the file began with the UTF-8 mark
    bool m_eightBit = true; // the file held no UTF-8 sequence (or the lines were made in memory)
    bool m_modified = false;
};

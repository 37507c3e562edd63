/*
 * Helpers shared by the EMF tests: reading bytes that must be a sound metafile, picking the
 * records of one type in order, and reading or patching 32-bit little-endian words at byte
 * offsets, which is how the tests damage files. logFont sets only the face and the height, and the
 * stream operator lets gtest print rectangles in failure messages.
 */
#pragma once

#include "platform/emf/EmfReader.h"
#include "support/TestEnvironment.h"

#include <QtEndian>
#include <gtest/gtest.h>

// Reads bytes that a test expects to be a sound metafile; fails the test otherwise.
inline EmfDocument readOrFail(const QByteArray& bytes)
{
    const EmfReadResult result = EmfReader::read(bytes);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.document;
}

// The records of one type, in order.
inline QList<EmfRecord> recordsOf(const EmfDocument& doc, EmfType type)
{
    QList<EmfRecord> out;
    for (const EmfRecord& r : doc.records) {
        if (r.type == type)
            out.append(r);
    }
    return out;
}

// No bounds check is made here, so callers must keep offset + 4 within the array.
inline quint32 u32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline void setU32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

inline EmfLogFont logFont(const char* face, qint32 height)
{
    EmfLogFont font;
    font.faceName = QString::fromLatin1(face);
    font.height = height;
    return font;
}

inline std::ostream& operator<<(std::ostream& out, const EmfRectL& r)
{
    return out << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

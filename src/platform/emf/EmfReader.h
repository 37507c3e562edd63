#pragma once

#include "EmfTypes.h"

#include <QByteArray>
#include <QString>

struct EmfReadResult
{
    EmfDocument document;
    QString error; // empty when the file was read

    bool ok() const { return error.isEmpty(); }
};

// Parses enhanced metafile bytes into records. Every size, count and offset a record gives is
// checked against the record and the file before it is used, so a corrupt or truncated file
// comes back as an error naming the record, never as a read outside the bytes. Records the
// reader does not interpret are kept with their type and size and no parameters.
class EmfReader
{
public:
    static EmfReadResult read(const QByteArray& bytes);

    // A device-independent bitmap (BITMAPINFO and its bits, as blits and pattern brushes carry
    // them) as an image; null when it cannot be decoded.
    static QImage decodeDib(const QByteArray& info, const QByteArray& bits);
};

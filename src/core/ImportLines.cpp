#include "ImportLines.h"

#include "AnsiCodePage.h"
#include "TextDecoder.h"

#include <QIODevice>

void BeginImportLines(QIODevice& file)
{
    if (StartsWithUtf8Mark(file.peek(Utf8MarkSize)))
        file.skip(Utf8MarkSize);
}

bool ReadImportLine(QIODevice& file, QString& line)
{
    if (file.atEnd())
        return false;
    // Read in pieces into the caller's string, which keeps its memory from one line to the next.
    // A character cut between two pieces is finished by the next; a mark met here is a character
    // of the line (the file's own was stepped over).
    line.resize(0);
    char piece[4096];
    TTextDecoder decoder;
    for (;;) {
        const qint64 read = file.readLine(piece, qint64(sizeof piece));
        if (read <= 0)
            break;
        decoder.append(line, QByteArrayView(piece, read));
        if (piece[read - 1] == '\n' || read < qint64(sizeof piece) - 1)
            break;
    }
    decoder.finish(line);
    qsizetype end = line.size();
    while (end > 0 &&
           (line.at(end - 1) == QLatin1Char('\n') || line.at(end - 1) == QLatin1Char('\r')))
        --end;
    line.truncate(end);
    return true;
}

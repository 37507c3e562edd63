#include "ImportLines.h"

#include "AnsiCodePage.h"

#include <QIODevice>
#include <QStringDecoder>

ImportLineEncoding BeginImportLines(QIODevice& file)
{
    if (!IsUtf8Text(file))
        return ImportLineEncoding::CodePage;
    if (StartsWithUtf8Mark(file.peek(Utf8MarkSize)))
        file.skip(Utf8MarkSize);
    return ImportLineEncoding::Utf8;
}

bool ReadImportLine(QIODevice& file, QString& line, ImportLineEncoding encoding)
{
    if (file.atEnd())
        return false;
    // Read in pieces into the caller's string, which keeps its memory from one line to the next.
    line.resize(0);
    char piece[4096];
    // A character cut between two pieces is finished by the next; a mark met here is a
    // character of the line (the file's own was stepped over).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    for (;;) {
        const qint64 read = file.readLine(piece, qint64(sizeof piece));
        if (read <= 0)
            break;
        if (encoding == ImportLineEncoding::Utf8) {
            const qsizetype at = line.size();
            line.resize(at + utf8.requiredSpace(read));
            const QChar* end = utf8.appendToBuffer(line.data() + at, QByteArrayView(piece, read));
            line.truncate(end - line.constData());
        } else {
            appendAnsi(line, QByteArrayView(piece, read));
        }
        if (piece[read - 1] == '\n' || read < qint64(sizeof piece) - 1)
            break;
    }
    qsizetype end = line.size();
    while (end > 0 &&
           (line.at(end - 1) == QLatin1Char('\n') || line.at(end - 1) == QLatin1Char('\r')))
        --end;
    line.truncate(end);
    return true;
}

#include "SourceFile.h"

#include "core/AnsiCodePage.h"
#include "core/TextDecoder.h"

#include <QFile>
#include <QFileInfo>

bool TSourceFile::load(const QString& path, HeaderMode header, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // A file without any UTF-8 sequence (the mark is one) is 8-bit text and takes its edits in
    // its code page; any other file is read piece by piece and takes them in UTF-8.
    const bool utf8 = HoldsUtf8Sequence(bytes);
    const bool marked = DropUtf8Mark(bytes);
    TLineStore lines = TLineStore::fromFileBytes(
        std::move(bytes), utf8 ? TLineStore::Encoding::Utf8 : TLineStore::Encoding::Ansi);
    // The splitting counts a line's positions in 16 bits; a longer line would be cut. A line
    // holds at least as many bytes as characters, so only long ones are decoded to count.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.bytesAt(i).size() <= MaxSourceLineLength)
            continue;
        const qsizetype length = lines.at(i).size();
        if (length > MaxSourceLineLength) {
            if (error)
                *error = QStringLiteral("Line %1 of \"%2\" holds %3 characters; a source line "
                                        "can hold at most %4.")
                             .arg(QString::number(i + 1), path, QString::number(length),
                                  QString::number(MaxSourceLineLength));
            return false;
        }
    }
    if (header == HeaderMode::Skip && !lines.isEmpty())
        lines.remove(0);
    m_lines = std::move(lines);
    m_marked = marked;
    m_eightBit = !utf8;
    m_modified = false;
    return true;
}

void TSourceFile::setLines(const QStringList& lines)
{
    m_lines = TLineStore();
    for (const QString& line : lines)
        m_lines.append(line);
    m_marked = false;
    m_eightBit = m_lines.encoding() == TLineStore::Encoding::Ansi;
    m_modified = false;
}

void TSourceFile::clear()
{
    setLines({});
}

QString TSourceFile::line(int n) const
{
    return m_lines.at(n - 1);
}

QStringList TSourceFile::fields(int n, SourceDelimiter delimiter) const
{
    return SplitDelimitedLine(line(n), delimiter);
}

bool TSourceFile::setFieldValue(int n, int field, const QString& value, SourceDelimiter delimiter)
{
    QStringList values = fields(n, delimiter);
    if (field < 1 || field > values.size())
        return false;
    if (values.at(field - 1).trimmed() == value.trimmed())
        return false;
    values[field - 1] = value;
    m_lines.replace(n - 1, JoinSourceLine(values, delimiter));
    m_modified = true;
    return true;
}

bool TSourceFile::deleteRecord(int n)
{
    if (n < 1 || n > recordCount())
        return false;
    m_lines.remove(n - 1);
    m_modified = true;
    return true;
}

bool TSourceFile::save(const QString& path, QString* error)
{
    // Every line goes back as held: a line of the file as it was read, an edit in the store's
    // encoding (an 8-bit source that an edit turned to UTF-8 is UTF-8 throughout), so that the
    // file reopens with the characters it holds. Such a source takes the mark, which tells every
    // reader that it is no longer 8-bit text; a UTF-8 source keeps the mark it was read with, or
    // its lack, unless its first line begins with the mark's character, which would be lost.
    const bool mark = m_lines.encoding() == TLineStore::Encoding::Utf8 &&
                      (m_marked || m_eightBit || StartsWithUtf8Mark(m_lines.bytesAt(0)));
    if (!m_lines.saveWhole(path, mark, error))
        return false;
    m_modified = false;
    return true;
}

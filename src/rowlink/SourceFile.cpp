#include "SourceFile.h"

#include "core/AnsiCodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const bool utf8 = IsUtf8Text(bytes);
    const bool marked = StartsWithUtf8Mark(bytes);
    if (marked)
        bytes.remove(0, Utf8MarkSize);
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
    m_modified = false;
    return true;
}

void TSourceFile::setLines(const QStringList& lines)
{
    m_lines = TLineStore();
    for (const QString& line : lines)
        m_lines.append(line);
    m_marked = false;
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
    // An 8-bit source whose bytes would now read as UTF-8 (a header skipped, a line deleted or
    // edited: its first line beginning with the bytes of the mark, or no byte left that UTF-8
    // refuses) is saved as UTF-8 with the mark, so that it reopens with the characters it holds.
    const bool recode =
        m_lines.encoding() == TLineStore::Encoding::Ansi && m_lines.writesUtf8Text();
    const TLineStore recoded = recode ? m_lines.recoded(TLineStore::Encoding::Utf8) : TLineStore();
    const TLineStore& lines = recode ? recoded : m_lines;
    // A UTF-8 source keeps the mark it was read with, or its lack; a first line that begins
    // with the mark's character would lose it on reopening without one.
    const bool mark = recode || (lines.encoding() == TLineStore::Encoding::Utf8 &&
                                 (m_marked || StartsWithUtf8Mark(lines.bytesAt(0))));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        (mark && file.write(Utf8Mark, Utf8MarkSize) != Utf8MarkSize) || !lines.writeTo(file) ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    m_modified = false;
    return true;
}

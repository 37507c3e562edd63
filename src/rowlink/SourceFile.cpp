#include "SourceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

} // namespace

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
    const bool utf8 = bytes.startsWith(utf8Mark);
    if (utf8)
        bytes.remove(0, utf8Mark.size());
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
    m_modified = false;
    return true;
}

void TSourceFile::setLines(const QStringList& lines)
{
    m_lines = TLineStore();
    for (const QString& line : lines)
        m_lines.append(line);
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
    // An 8-bit source whose first line begins with the bytes of the UTF-8 mark (a header
    // skipped, a line deleted or edited) would reopen as UTF-8 with its other characters
    // changed; it is saved as UTF-8, so that it reopens with the characters it holds.
    const bool markLed = m_lines.encoding() == TLineStore::Encoding::Ansi &&
                         m_lines.bytesAt(0).startsWith(QByteArrayView(utf8Mark));
    const TLineStore recoded = markLed ? m_lines.recoded(TLineStore::Encoding::Utf8) : TLineStore();
    const TLineStore& lines = markLed ? recoded : m_lines;
    const bool utf8 = lines.encoding() == TLineStore::Encoding::Utf8;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (utf8 && file.write(utf8Mark) != utf8Mark.size()) ||
        !lines.writeTo(file) || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    m_modified = false;
    return true;
}

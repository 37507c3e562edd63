#include "SourceFile.h"

#include "core/AnsiCodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

// Lines end with CR LF, LF or CR; a last line end gives no further record.
QStringList linesOf(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.isEmpty())
        return {};
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    return normal.split(QLatin1Char('\n'));
}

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
    const bool utf8 = bytes.startsWith(utf8Mark);
    if (utf8)
        bytes.remove(0, utf8Mark.size());
    QStringList lines = linesOf(utf8 ? QString::fromUtf8(bytes) : fromAnsi(bytes));
    // The splitting counts a line's positions in 16 bits; a longer line would be cut.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).size() > MaxSourceLineLength) {
            if (error)
                *error = QStringLiteral("Line %1 of \"%2\" holds %3 characters; a source line "
                                        "can hold at most %4.")
                             .arg(QString::number(i + 1), path, QString::number(lines.at(i).size()),
                                  QString::number(MaxSourceLineLength));
            return false;
        }
    }
    if (header == HeaderMode::Skip && !lines.isEmpty())
        lines.removeFirst();
    m_lines = lines;
    m_utf8 = utf8;
    m_modified = false;
    return true;
}

void TSourceFile::setLines(const QStringList& lines)
{
    m_lines = lines;
    m_utf8 = false;
    m_modified = false;
}

void TSourceFile::clear()
{
    setLines({});
}

QString TSourceFile::line(int n) const
{
    return n >= 1 && n <= recordCount() ? m_lines.at(n - 1) : QString();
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
    m_lines[n - 1] = JoinSourceLine(values, delimiter);
    m_modified = true;
    return true;
}

bool TSourceFile::deleteRecord(int n)
{
    if (n < 1 || n > recordCount())
        return false;
    m_lines.removeAt(n - 1);
    m_modified = true;
    return true;
}

bool TSourceFile::save(const QString& path, QString* error)
{
    QByteArray bytes = m_utf8 ? utf8Mark : QByteArray();
    for (const QString& line : std::as_const(m_lines))
        bytes += (m_utf8 ? line.toUtf8() : toAnsi(line)) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    m_modified = false;
    return true;
}

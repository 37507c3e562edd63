/*
 * Runs the pdftotext and pdfinfo tools as child processes and reads their standard output. A tool
 * that does not finish within 30 seconds or exits nonzero yields an empty string.
 */
#include "PdfText.h"

#include <QProcess>

QString PdfText(const QString& file)
{
    QProcess process;
    // "-" sends the text to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& file)
{
    // pdftotext ends each page with a form feed, so unreadable files give 0.
    return int(PdfText(file).count(QLatin1Char('\f')));
}

QString PdfPageSize(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    const QString prefix = QStringLiteral("Page size:");
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return QString();
}

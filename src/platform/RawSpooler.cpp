/*
 * Opens a printer of the shared list by name and collects a document's bytes in memory between
 * startDocument() and endDocument(). Only at the end are the bytes either written to a file in one
 * piece or piped to the lp program as one raw job. Calls go open, startDocument, write,
 * endDocument; out of order they fail with InvalidParameter or take no bytes. Each failure sets
 * LastError; open and startDocument clear it when they succeed.
 */
#include "RawSpooler.h"

#include "LastError.h"
#include "PrinterList.h"
#include "WholeFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int ErrorCancelled = 1223;
constexpr int ErrorWriteFault = 29;
constexpr int ErrorNotSupported = 50;

RawSpooler::FileQuestion& fileQuestion()
{
    // Process-wide: one question and one queue program serve every spooler.
    static RawSpooler::FileQuestion question;
    return question;
}

QString& queueProgram()
{
    static QString program;
    return program;
}

QString lpProgram()
{
    // Looked up on each call, so a path set later is used from then on.
    return queueProgram().isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("lp"))
                                    : queueProgram();
}

} // namespace

void RawSpooler::setFileQuestion(FileQuestion question)
{
    fileQuestion() = std::move(question);
}

void RawSpooler::setQueueProgram(const QString& path)
{
    queueProgram() = path;
}

RawSpooler::~RawSpooler()
{
    close();
}

bool RawSpooler::open(const QString& printerName)
{
    // Opening again first drops any running document of the printer opened before.
    close();
    PrinterList& list = PrinterList::instance();
    const int index = list.indexOf(printerName);
    if (index < 0) {
        // An empty message makes LastError use the stock text of the invalid-printer code.
        LastError::set(LastError::InvalidPrinterName, QString());
        return false;
    }
    const PrinterEntry& entry = list.entry(index);
    if (entry.kind == PrinterEntry::Kind::Pdf) {
        LastError::set(ErrorNotSupported, QStringLiteral("The PDF printer takes no raw jobs."));
        return false;
    }
    m_printer = entry.name;
    // Kind, file and queue are copied now, so later changes to the list do not reach this open
    // spooler.
    m_toFile = entry.kind == PrinterEntry::Kind::File;
    m_filePath = entry.filePath;
    m_queue = entry.name;
    m_open = true;
    LastError::clear();
    return true;
}

void RawSpooler::close()
{
    abortDocument();
    m_open = false;
}

bool RawSpooler::startDocument(const QString& title)
{
    if (!m_open) {
        LastError::set(LastError::InvalidParameter, QString());
        return false;
    }
    // A document still running is discarded, not sent, when a new one starts.
    abortDocument();
    m_target.clear();
    if (m_toFile) {
        m_target = m_filePath;
        // Only a FILE: printer without a file of its own asks; with no question installed, the
        // empty target cancels the document.
        if (m_target.isEmpty() && fileQuestion())
            m_target = fileQuestion()(title);
        if (m_target.isEmpty()) {
            LastError::set(ErrorCancelled, QStringLiteral("The operation was canceled by the "
                                                          "user."));
            return false;
        }
    } else if (!QFileInfo(lpProgram()).isExecutable()) {
        LastError::set(LastError::FileNotFound,
                       QStringLiteral("The print service's program \"lp\" was not found."));
        return false;
    }
    m_title = title;
    m_document.clear();
    m_printing = true;
    LastError::clear();
    return true;
}

qint64 RawSpooler::write(const QByteArray& bytes)
{
    if (!m_printing)
        return 0;
    // Bytes only gather here; nothing reaches the printer before endDocument.
    m_document.append(bytes);
    return bytes.size();
}

bool RawSpooler::endDocument()
{
    if (!m_printing) {
        LastError::set(LastError::InvalidParameter, QString());
        return false;
    }
    const bool sent = m_toFile ? writeToFile() : sendToQueue();
    // The document is dropped whether it was sent or not, so a failed end has to start a new
    // document.
    m_printing = false;
    m_document.clear();
    return sent;
}

void RawSpooler::abortDocument()
{
    m_printing = false;
    m_document.clear();
}

bool RawSpooler::writeToFile()
{
    // The file is complete or unchanged: written aside and renamed into place.
    QString reason;
    if (!WriteWholeFile(m_target, m_document, &reason)) {
        LastError::set(ErrorWriteFault, reason);
        return false;
    }
    return true;
}

bool RawSpooler::sendToQueue()
{
    // One raw job: the queue passes the bytes to the printer without filtering them.
    QProcess lp;
    lp.setProgram(lpProgram());
    // -d picks the queue, -o raw asks for no filtering, and -t names the job after the document
    // title.
    lp.setArguments({QStringLiteral("-d"), m_queue, QStringLiteral("-o"), QStringLiteral("raw"),
                     QStringLiteral("-t"), m_title});
    // Standard output is discarded; only standard error is read, for the failure text.
    lp.setStandardOutputFile(QProcess::nullDevice());
    lp.start();
    // A start that fails within 30 seconds is reported with the file-not-found code and QProcess's
    // own text.
    if (!lp.waitForStarted(30000)) {
        LastError::set(LastError::FileNotFound, lp.errorString());
        return false;
    }
    qint64 written = 0;
    while (written < m_document.size()) {
        // write() may take only part of the rest; the loop carries on from where it stopped, and a
        // negative return ends it short of the size, which fails below.
        const qint64 n = lp.write(m_document.constData() + written, m_document.size() - written);
        if (n < 0)
            break;
        written += n;
        lp.waitForBytesWritten(30000);
    }
    // Closing standard input tells lp that the job is complete; until then lp waits for more
    // bytes.
    lp.closeWriteChannel();
    const bool finished = lp.waitForFinished(120000);
    if (!finished || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0 ||
        written != m_document.size()) {
        // An lp still running after two minutes is killed, and the error output it gave so far
        // becomes the message.
        if (!finished)
            lp.kill();
        const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        LastError::set(ErrorWriteFault, said.isEmpty()
                                            ? QStringLiteral("The print service refused the job.")
                                            : said);
        return false;
    }
    return true;
}

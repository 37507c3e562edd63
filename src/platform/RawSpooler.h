#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The spooler of raw printer jobs: a job's bytes go to the printer unchanged, as one document.
// A printer of the list is either a queue of the system's print service (CUPS), which gets the
// document as one raw job through its "lp" program, or a FILE: printer, which writes the
// document's bytes to a file. The document is held in memory until it ends, so a document that
// is aborted, or whose end fails, reaches no printer and no file.
//
// Failures set LastError (code and text) and return false, as the spooler calls of the
// platform do.
class RawSpooler
{
public:
    RawSpooler() = default;
    ~RawSpooler();
    RawSpooler(const RawSpooler&) = delete;
    RawSpooler& operator=(const RawSpooler&) = delete;

    // Opens the printer of the list of that name (letter case ignored). The PDF entry takes no
    // raw jobs.
    bool open(const QString& printerName);
    void close();
    bool isOpen() const { return m_open; }
    QString printerName() const { return m_printer; }

    bool startDocument(const QString& title);
    // The bytes of the document; the number taken (all of them while a document runs, else 0).
    qint64 write(const QByteArray& bytes);
    // Releases the document to the printer; false when it did not reach it.
    bool endDocument();
    // Discards the running document.
    void abortDocument();
    bool printing() const { return m_printing; }

    // Where a FILE: printer without a file of its own writes the next document: asked when the
    // document starts (an empty answer cancels it). The desktop installs a save dialog.
    using FileQuestion = std::function<QString(const QString& title)>;
    static void setFileQuestion(FileQuestion question);

    // The queue program of the print service; found on the search path unless set (tests).
    static void setQueueProgram(const QString& path);

private:
    bool sendToQueue();
    bool writeToFile();

    bool m_open = false;
    bool m_printing = false;
    bool m_toFile = false;
    QString m_printer;
    QString m_queue;    // the print service's queue
    QString m_filePath; // FILE: printers
    QString m_target;   // the file of the running document
    QString m_title;
    QByteArray m_document;
};

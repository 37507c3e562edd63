#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The list of printers the program can choose from, with the one currently selected, as the
// printing layer of the system keeps it: the installed printers of the system, then the
// program's own entries (the PDF printer, and FILE: printers that write a job's bytes to a file).
struct PrinterEntry
{
    enum class Kind { System, Pdf, File };
    QString name;
    QString driver;
    QString port;
    QString location;
    QString comment;
    QString server;
    QString share;
    bool isDefault = false;
    bool isShared = false;
    bool isQueued = true;
    bool isDirect = false;
    Kind kind = Kind::System;
    QString filePath;    // FILE: printers: where the job's bytes go
    int paperSizeId = 0; // a QPageSize::PageSizeId (Letter, 0, by default)
};

class PrinterList
{
public:
    static PrinterList& instance();

    // Reads the installed printers again; the program's own entries stay.
    void refresh();
    // Tests run without the machine's printers.
    void setSystemPrintersEnabled(bool enabled);
    // Where the installed printers come from (the desktop's print system); reads them at once.
    using SystemSource = std::function<std::vector<PrinterEntry>()>;
    void setSystemSource(SystemSource source);
    void addEntry(const PrinterEntry& entry);
    void removeEntry(const QString& name);
    void clearEntries();

    int count() const;
    QStringList names() const;
    // Letter case ignored; -1 when no such printer.
    int indexOf(const QString& name) const;
    PrinterEntry& entry(int index);
    const PrinterEntry& entry(int index) const;

    // The selected printer; -1 selects the default printer (or none when there is none).
    int printerIndex() const;
    void setPrinterIndex(int index);
    // The name of the selected printer, empty when none.
    QString currentName() const;

private:
    PrinterList();
    std::vector<PrinterEntry> m_system;
    std::vector<PrinterEntry> m_own;
    SystemSource m_source;
    bool m_systemEnabled = true;
    int m_index = -1;
    const std::vector<PrinterEntry>* listFor(int& index) const;
};

#pragma once

#include <QString>
#include <QStringList>

class Table;
class TReturnEntryWindow;
enum class TProgressOperation;
struct TReturnFileOptions;

// The files of an entry window: File > Export (the field chooser), Print and Mail (the
// service's file in the PMAIL folder), Backup (every non-void return, TINs scrambled) and
// Restore (a backup read back, all of it or nothing, in one transaction).
class TReturnFilesCommand
{
public:
    explicit TReturnFilesCommand(TReturnEntryWindow& window) : m_window(window) {}

    void exportReturns();
    void printAndMail();
    void backup();
    void restore();
    // The filer's columns of the print-and-mail file, names and values.
    QStringList printAndMailFilerHeader() const;
    QStringList printAndMailFilerValues() const;

private:
    bool hasReturnFiles() const;
    // Writes one of the three files of the returns with the progress window; the table comes
    // back on its return and its controls on every path.
    void writeFile(TProgressOperation operation, const QString& path, TReturnFileOptions options,
                   bool restrictAccess);
    Table& table() const;

    TReturnEntryWindow& m_window;
};

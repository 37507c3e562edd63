#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Table;
class TDotMatrixDlg;
class TGenericPrinter;
class TLaserDlg;
class TReturnEntryWindow;

// The raw print jobs of the families with raw printing: the laser copies, each a job of its own
// on overlay pages or preprinted stock, and the dot-matrix returns and alignment sample on
// continuous stock. What a family writes for one return comes from the window's print routines;
// which returns print, the page breaks, the job's end and the marking are decided here.
class TReturnRawPrintCommand
{
public:
    explicit TReturnRawPrintCommand(TReturnEntryWindow& window) : m_window(window) {}

    // The raw print dialogs of a family with raw printing; any other says that they are not
    // available. Each press of a dialog's Print button runs the family's job.
    void laserDialog(int selected);
    void dotMatrixDialog(int selected);
    // A new laser page at slot 0: the copy's overlay, or the page set-up without one, and the
    // copy's font. A failure aborts the job.
    void startLaserPage(int slot);

private:
    // The raw print routines of each press of Print: the transmittal, an alignment sample or
    // the copies of the returns.
    void printLaser();
    void printDotMatrix();
    // LaserCopies prints each ticked copy as a job of its own; DotMatrixReturns prints the
    // selected returns in one job; DotMatrixAlignment prints a sample return that is never
    // stored.
    void laserCopies(TLaserDlg& dialog);
    void printLaserCopies(TLaserDlg& dialog, QStringList& copiesDone, QString& unfinished,
                          QString& progress);
    // The end of a laser job that a copy left early, by the operator's abort or a failure: no
    // return is marked, and once a copy has printed the message names the copies printed and
    // skipped.
    void endLaserEarly(TLaserDlg& dialog, const QStringList& copiesDone, const QString& unfinished,
                       const QString& progress);
    void dotMatrixReturns(TDotMatrixDlg& dialog);
    void dotMatrixAlignment(TDotMatrixDlg& dialog);
    // One raw job of the transmittal alone, titled `title`, written by `print`: the dialog
    // says what goes on and is busy meanwhile; a failure aborts the job.
    template <typename Dialog>
    void rawTransmittal(Dialog& dialog, TGenericPrinter& job, const QString& title,
                        const std::function<void()>& print);
    // Opens the raw print dialog of one printer kind, unless the family has no raw printing:
    // the filer block and the job (on the printer named in the settings) made ready, the
    // dialog told the selection, the type and whether the returns may change, each `prepare`
    // doing what the kind adds; each press of Print runs `print` unless a job is printing.
    // The job goes with the dialog.
    template <typename Dialog, typename Printer>
    void rawDialog(const QString& command, int selected, const QString& printerName,
                   std::unique_ptr<Printer>& job, void (TReturnRawPrintCommand::*print)(),
                   const std::function<void(Printer&)>& prepareJob,
                   const std::function<void(Dialog&)>& prepareDialog);
    Table& table() const;

    TReturnEntryWindow& m_window;
};

#pragma once

#include <QStringList>

class Table;
class TGDIDlg;
class TReturnEntryWindow;

// File > Print Forms (Ctrl+F, slot 5) of the entry windows on the printer kind of the settings,
// and its GDI print routine: the plain-paper copies from the form images with the return's
// values in place of the tokens, Copy A as text on preprinted stock, the transmittal, and the
// returns marked as printed once the job ended. What a family prints of its own comes from the
// window's print routines.
class TReturnGdiPrintCommand
{
public:
    explicit TReturnGdiPrintCommand(TReturnEntryWindow& window) : m_window(window) {}

    // The dialog of the printer kind of the settings; with a selected return (its counter),
    // that return only.
    void printForms();
    // The GDI print dialog; each press of its Print button runs print().
    void showDialog(int selected);
    // One job per press of the dialog's Print button.
    void print();

private:
    void renewJob();
    void usePaperFor(int imageCount, bool fourUp);
    void transmittal(TGDIDlg& dialog);
    void copies(TGDIDlg& dialog);
    void printCopies(TGDIDlg& dialog, QStringList& copiesDone, QStringList& skipped);
    // The end of a job that the operator aborted, or whose question was cancelled.
    void endAborted(TGDIDlg& dialog, const QStringList& copiesDone, QStringList skipped);
    Table& table() const;

    TReturnEntryWindow& m_window;
};

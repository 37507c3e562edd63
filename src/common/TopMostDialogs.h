#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>
#include <QPrintDialog>

class QComboBox;

// The common dialog that is open now, so that switching back to the program can bring it
// above the stay-on-top windows; none while no such dialog is open.
extern QPointer<QWidget> OpenCommonDialogHandle;

// Raises and activates the open common dialog; false when there is none.
bool RaiseOpenCommonDialog();

// A standard dialog that names itself in OpenCommonDialogHandle while it is shown.
template <class Dialog> class TTopMost : public Dialog
{
public:
    using Dialog::Dialog;

    void setVisible(bool visible) override
    {
        if (visible)
            OpenCommonDialogHandle = this;
        else if (OpenCommonDialogHandle == this)
            OpenCommonDialogHandle = nullptr;
        Dialog::setVisible(visible);
    }

    ~TTopMost() override
    {
        if (OpenCommonDialogHandle == this)
            OpenCommonDialogHandle = nullptr;
    }
};

class TTopMostOpenDialog : public TTopMost<QFileDialog>
{
    Q_OBJECT
public:
    explicit TTopMostOpenDialog(QWidget* parent = nullptr);
    // True when the user chose a file.
    bool execute();
};

class TTopMostSaveDialog : public TTopMost<QFileDialog>
{
    Q_OBJECT
public:
    explicit TTopMostSaveDialog(QWidget* parent = nullptr);
    bool execute();
};

class TTopMostFontDialog : public TTopMost<QFontDialog>
{
    Q_OBJECT
public:
    explicit TTopMostFontDialog(QWidget* parent = nullptr);
    bool execute();
};

class TTopMostPrintDialog : public TTopMost<QPrintDialog>
{
    Q_OBJECT
public:
    explicit TTopMostPrintDialog(QPrinter* printer, QWidget* parent = nullptr);
    bool execute();
};

// The printer set-up of the print commands: any printer of the program's list, the PDF entry
// included, and the paper it prints on. It starts on the selected printer; OK makes the choice
// the selected printer and keeps the paper with it.
class TTopMostPrinterSetupDialog : public TTopMost<QDialog>
{
    Q_OBJECT
public:
    explicit TTopMostPrinterSetupDialog(QWidget* parent = nullptr);
    // True when the user chose a printer (OK).
    bool execute();
    // The printer chosen, as an index of the printer list.
    int printerIndex() const;

    QComboBox* cbPrinter = nullptr;
    QComboBox* cbPaper = nullptr;

private:
    void showPaperOf(int printer);
};

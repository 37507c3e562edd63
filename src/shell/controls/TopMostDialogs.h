#pragma once

#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>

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

class TTopMostPrinterSetupDialog : public TTopMost<QPageSetupDialog>
{
    Q_OBJECT
public:
    explicit TTopMostPrinterSetupDialog(QPrinter* printer, QWidget* parent = nullptr);
    bool execute();
};

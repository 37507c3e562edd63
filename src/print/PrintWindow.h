#pragma once

#include <QDialog>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QGroupBox;
class QPushButton;
class QToolButton;

// "Print Window (Screen Print)": a picture of a window, as it looks on the screen, printed on a
// chosen printer, scaled to the printable area with its proportions kept.
class TPrintWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintWindow(QWidget* parent = nullptr);

    void SetWindow(QWidget* form);
    void SetPrinter(const QString& name);
    void SelectPrinter();
    // The printer selected, as the printer list names it.
    QString SelectedPrinter() const { return m_selected; }

    QGroupBox* gbWindow = nullptr;
    QLabel* imgPreview = nullptr;
    QLabel* lbPrinter = nullptr;
    QToolButton* sbSetup = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void printClicked();
    void setupClicked();
    bool printImage();

    QPointer<QWidget> TargetForm;
    QString PrinterName;
    QPixmap FormImage;
    QString m_selected;
};

// The screen-print component of a window: the window to print and the printer to use (empty:
// the system's default printer).
class TPrintWindowDialog : public QObject
{
    Q_OBJECT
public:
    explicit TPrintWindowDialog(QObject* owner = nullptr);

    QPointer<QWidget> Window;
    QString Printer;

    // Shows the screen-print window; true when the user printed.
    bool Execute();
};

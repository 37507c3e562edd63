#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The small print dialog that Form 4419 is printed from: the forms to print, the transmitter
// that is printed, the target printer and a message line. The dialog cannot be closed while
// it prints; Cancel then asks whether to abort the job.
class TGDIBaseDlg : public QDialog
{
    Q_OBJECT
public:
    // Help opens the dialog's help topic.
    explicit TGDIBaseDlg(int helpTopic, QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    void ClearMessage();
    // Print is enabled (and a tab stop) when chForm or chInstructions is checked.
    void UpdatePrint();
    void SetBusy(bool busy);
    // Fills the printer, server, location and port labels of the printer.
    void ShowPrinterInfo(const QString& device);
    void SetTransmitterInfo(const QString& tin, const QString& name, const QString& contact,
                            const QString& telephone);

    bool Aborted() const { return m_aborted; }
    bool Busy() const { return m_busy; }
    QString PrinterDevice() const { return m_printerDevice; }
    QString Message() const;

    QCheckBox* chForm() const { return m_chForm; }
    QCheckBox* chInstructions() const { return m_chInstructions; }
    QCheckBox* chGeneral() const { return m_chGeneral; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString PrinterLabel() const;

    void reject() override;

Q_SIGNALS:
    void printClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The group of the designated forms and the layout below the three boxes, for the dialogs
    // built on this one.
    QGroupBox* designatedForms() const { return m_designated; }
    QVBoxLayout* designatedLayout() const { return m_designatedLayout; }
    // The rules between the form boxes of a dialog built on this one, applied after each click
    // of a box and when printing ends.
    virtual void applyFormRules() {}

private:
    void CancelClick();
    void formBoxClicked();

    bool m_aborted = false;
    bool m_busy = false;
    QString m_printerDevice;

    QPushButton* m_print;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QGroupBox* m_designated;
    QVBoxLayout* m_designatedLayout;
    QCheckBox* m_chForm;
    QCheckBox* m_chInstructions;
    QCheckBox* m_chGeneral;
    QLabel* m_tin;
    QLabel* m_name;
    QLabel* m_contact;
    QLabel* m_telephone;
    QLabel* m_printer;
    QLabel* m_server;
    QLabel* m_location;
    QLabel* m_port;
    QLabel* m_message;
};

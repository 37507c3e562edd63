#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// The report destination dialog: preview first or print at once. It lives for the whole run,
// so the last choice stays chosen for the next report.
class TfmControlReportDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TfmControlReportDlg(QWidget* parent = nullptr);

    // The item of the " Preference " group: 0 "Preview (print optional)", 1 "Print now (no
    // preview)".
    int ItemIndex() const;
    void SetItemIndex(int index);

    QRadioButton* rbPreview = nullptr;
    QRadioButton* rbPrintNow = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one destination dialog of the run, made on first use.
TfmControlReportDlg& fmControlReportDlg();

// Retitles the destination dialog and shows it: 1 print now, 0 preview, -1 cancelled.
int AskReportDestination(const QString& caption);

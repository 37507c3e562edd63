#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TReportForm;
class TReportPageView;

// The preview of a report: it generates the report's pages, showing progress, then pages,
// zooms, goes to a page and prints the same report on a printer or the PDF entry. It leaves
// the other windows usable; the report command waits until it closes.
class TrptPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TrptPreview(TReportForm& form, QWidget* parent = nullptr);
    ~TrptPreview() override;

    // Shows the window, generates the pages and returns when the window has closed.
    void Execute();
    // Lays out the report's pages, the progress bar following; true when it finished.
    bool Generate();

    const class TReport& report() const;
    int CurrentPage() const { return m_page; }
    int PageCount() const;
    int Zoom() const { return m_zoom; }
    bool Generating() const { return m_generating; }
    bool SetupDone() const { return m_setupDone; }

    void First();
    void Prior();
    void Next();
    void Last();
    void ShowPage(int page);
    // +10 percent while below 200; -10 percent down to 10.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void ZoomFitWidth();
    // The Go To edit's text: a page shows, anything else beeps and empties the edit.
    void ApplyGoTo();
    void bGoToClick();
    void bSetupClick();
    void bPrintClick();

    QPushButton *bFirst, *bPrior, *bNext, *bLast, *bGoTo, *b1to1, *bFit, *bPrint, *bSetup, *bCancel;
    QLineEdit* edPage;
    QLabel* lbPageCount;
    QProgressBar* ProgressBar;
    QLabel *lbPrinterName, *lbPort, *lbServer, *lbLocation;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshStatus();
    void applyZoom();
    bool runSetup();
    void setLocked(bool locked);

    TReportForm& m_form;
    TReportPageView* m_view;
    QScrollArea* m_scroll;
    int m_page = 0;
    int m_zoom = 75;
    bool m_fitWidth = false;
    bool m_generating = false;
    bool m_cancel = false;
    bool m_setupDone = false;
};

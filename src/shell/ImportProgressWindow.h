#pragma once

#include <QDialog>
#include <QString>

class TFileCopyClip;

class QLabel;
class QProgressBar;
class QPushButton;

// What the shared progress window is doing; it picks the caption and the result's wording.
enum class TProgressOperation { Import = 0, Export = 1, PrintMailFile = 2, ClientBackup = 3 };

// The progress window of every long record loop: imports, exports, the print-and-mail file,
// client backups and roll forwards. The loop shows it, sets its total, moves it on per record,
// stops when Cancel was confirmed, keeps its two counts and ends with ShowResult, which tells
// the counts (unless cancelled) and closes it. The user cannot close it before that.
class TRollForwardAvi : public QDialog
{
    Q_OBJECT
public:
    explicit TRollForwardAvi(QWidget* parent = nullptr);
    ~TRollForwardAvi() override;
    // The one instance of the program, made on first use.
    static TRollForwardAvi& instance();

    // For the next showing; it goes back to Import when the window closes.
    void SetOperation(TProgressOperation operation);
    TProgressOperation Operation() const { return m_operation; }

    void SetTotalParts(int total);
    int TotalParts() const;
    // Moves the bar and lets pending events run, so that Cancel can be pressed.
    void SetPartsComplete(int position);
    int PartsComplete() const;
    // The item worked on; kept while a cancel is pending.
    void SetProgressText(const QString& text);
    QString ProgressText() const;

    bool Cancelled() const { return m_cancelled; }
    int DoneCount() const { return m_doneCount; }
    int ExcludedCount() const { return m_excludedCount; }
    void SetDoneCount(int count) { m_doneCount = count; }
    void SetExcludedCount(int count) { m_excludedCount = count; }

    // Tells the counts (unless the run was cancelled) and closes the window.
    void ShowResult();
    // The result's text for the operation and the counts.
    QString ResultText() const;

    // As pressing Cancel: asks, and on Yes asks the loop to stop.
    void ClickCancel();
    bool MayClose() const { return m_mayClose; }
    bool AnimationRunning() const;
    QPushButton* cancelButton() const { return bCancel; }
    QProgressBar* progressBar() const { return ProgressBar; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    TProgressOperation m_operation = TProgressOperation::Import;
    bool m_cancelled = false;
    int m_doneCount = 0;
    int m_excludedCount = 0;
    bool m_mayClose = false;

    TFileCopyClip* m_clip = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* m_workingOn = nullptr;
    QLabel* m_item = nullptr;
    QPushButton* bCancel = nullptr;
};

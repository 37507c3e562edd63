#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TFileCopyClip;

// The progress window of Execute: stays on top while the run goes, shows the record reached and
// lets the user cancel the run between two records.
class TfmExecute : public QDialog
{
    Q_OBJECT
public:
    explicit TfmExecute(QWidget* parent = nullptr);

    void SetRunning(bool running);
    bool running() const { return m_running; }
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
    bool cancelled() const { return m_cancelled; }
    void SetRecordCount(int count) { m_count = count; }
    // Shows "n of m".
    void SetRecord(int n);
    int record() const { return m_record; }
    QString progressText() const;
    int iconIndex() const { return m_icon; }
    bool clipPlaying() const;

    // The Cancel button: asks, while running, whether to stop the run.
    void bCancelClick();

    // Called after each shown record; tests press Cancel from here.
    std::function<void(TfmExecute&)> onRecordShown;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showIcon(int index);

    bool m_running = false;
    bool m_cancelled = false;
    int m_record = 0;
    int m_count = 0;
    int m_icon = 0;
    TFileCopyClip* m_clip = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_pane = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_iconTimer = nullptr;
};

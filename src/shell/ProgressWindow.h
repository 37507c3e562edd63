#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window of long checks: it cannot be closed while the work runs; when complete it
// blinks its caption until the user presses OK.
class TqyProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TqyProgress(QWidget* parent = nullptr);
    ~TqyProgress() override;
    static TqyProgress* instance();

    void setDescription(const QString& text);
    void setTotal(int total);
    void setPosition(int position);
    void step(int by = 1);
    int position() const;
    // Ends the run: caption + " (Complete)", OK shown, bar full, window hidden; the caller then
    // shows it modally so that the user confirms.
    void Complete();
    bool mayClose() const { return m_mayClose; }
    QString completionCaption() const { return m_completionCaption; }
    QPushButton* okButton() const { return m_ok; }
    // One blink of the completed caption.
    void blink();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLabel* m_description;
    QProgressBar* m_bar;
    QLabel* m_working;
    QPushButton* m_ok;
    QTimer* m_timer;
    bool m_mayClose = false;
    QString m_completionCaption;
};

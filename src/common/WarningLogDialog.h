#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QLabel;

// The warning log that imports and roll-forwards fill: shown only when it holds lines.
class TfmErrorLog : public QDialog
{
    Q_OBJECT
public:
    explicit TfmErrorLog(QWidget* parent = nullptr);

    // Empties the log and hides the window; callers then set their own caption.
    void ClearLog();
    // Adds the text with a final "." (an empty text adds an empty line).
    void AddLine(const QString& text);
    int LineCount() const { return int(m_lines.size()); }
    QStringList lines() const { return m_lines; }
    // Shows the log: the status reads the warning count, then an "End of ..." line is added.
    void showLog();
    QString statusText() const;
    void printLog();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    QStringList m_lines;
    QPlainTextEdit* m_edit;
    QLabel* m_status;
};

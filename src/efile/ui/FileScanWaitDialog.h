#pragma once

#include <QDialog>

class QProgressBar;

// "Loading...": the progress of reading an existing file, shown while the writer scans it.
class TfrmQYWait : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmQYWait(QWidget* parent = nullptr);
    void SetMaximum(int maximum);
    void SetPosition(int position);
    int Position() const;

private:
    QProgressBar* m_bar;
};

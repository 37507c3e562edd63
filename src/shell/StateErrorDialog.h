#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "NN is not a valid state!": Accept keeps the code (result IDIGNORE), Lookup opens the list
// (result IDRETRY).
class TfmStateError : public QDialog
{
    Q_OBJECT
public:
    explicit TfmStateError(QWidget* parent = nullptr);
    void setStateCode(const QString& code);
    QString message() const;
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* lookupButton() const { return m_lookup; }

private:
    QLabel* m_message;
    QPushButton* m_accept;
    QPushButton* m_lookup;
};

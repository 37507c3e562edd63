#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

// The clients that issued a non-void return to one taxpayer id: one row per return, and a line
// saying how many further returns belong to clients whose password for that form was not given.
class TfmLocateFilers : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLocateFilers(QWidget* parent = nullptr);

    void Clear();
    // Keeps the TIN and names it in the caption.
    void SetTIN(const QString& tin);
    QString TIN() const { return m_tin; }
    // One return: the client id, the return table's name, the return's counter and its TIN
    // as it is to be shown.
    void AddRow(const QString& clientId, const QString& tableName, int counter, const QString& tin);
    // Returns found but not listed, because their client's password for that form has not been
    // given in this run.
    void SetHiddenCount(int count);
    int HiddenCount() const { return m_hidden; }

    QTableWidget* list() const { return ListView1; }
    QLabel* hiddenNotice() const { return m_hiddenNotice; }

    // What the notice line says of n returns not shown; empty for none.
    static QString HiddenText(int count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* ListView1 = nullptr;
    QLabel* m_hiddenNotice = nullptr;
    QPushButton* m_close = nullptr;
    QString m_tin;
    int m_hidden = 0;
};

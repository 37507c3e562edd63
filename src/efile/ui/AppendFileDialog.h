#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

class QLabel;
class QPushButton;
class QTreeWidget;

// The filers of an existing agency file (the payers of IRSTAX), one row each, with the choice to
// append to it. In view-only mode the list can only be closed.
class TfrmAppend : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAppend(QWidget* parent = nullptr);

    void SetViewOnly(bool viewOnly);
    bool ViewOnly() const { return m_viewOnly; }
    // The blinking notice that the active client's payer is already in the file.
    void ShowFilerOnFile();
    bool FilerOnFileShown() const { return m_filerOnFile; }

    // Caption (marker and payer name), CFSP, year, form, B records, G and C corrections.
    void AddPayer(const QStringList& columns);
    void SetTotalFilers(int count);
    // The column titles and the count line of another agency's file (the SSA wage file lists
    // employers).
    void SetColumns(const QStringList& titles);
    void SetTotalText(const QString& text);

    QList<QStringList> Rows() const;
    QString TotalText() const;
    bool AppendAvailable() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void blink();

    QTreeWidget* m_list;
    QLabel* m_total;
    QLabel* m_status;
    QPushButton* m_append;
    QPushButton* m_cancel;
    QTimer m_blink;
    bool m_viewOnly = false;
    bool m_filerOnFile = false;
};

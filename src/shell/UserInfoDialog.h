#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;

// Who created and who last updated the selected return, and when.
class TfmUserInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfmUserInfo(QWidget* parent = nullptr);

    // Must come first: a return being inserted shows "NOT YET POSTED" in every pane.
    void SetRecordState(bool inserting);
    void SetCreateUser(const QString& name);
    void SetCreateDate(const QDateTime& when);
    void SetUpdateUser(const QString& name);
    void SetUpdateDate(const QDateTime& when);

    QString paneText(int pane) const; // 0 created by, 1 created on, 2 updated by, 3 updated on
    static QString formatDate(const QDateTime& when);

private:
    void setPane(int pane, const QString& text);
    bool m_inserting = false;
    QLabel* m_panes[4] = {};
};

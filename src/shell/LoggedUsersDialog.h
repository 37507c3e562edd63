#pragma once

#include <QDialog>

class Database;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class Table;
class TableModel;

// The sessions recorded in ActiveUsers, one row per running program on any station, with this
// station's row marked; Verify removes the rows of sessions that are no longer running.
class TfmLoggedUsers : public QDialog
{
    Q_OBJECT
public:
    // activeUsers: the data module's shared ActiveUsers cursor on database.
    TfmLoggedUsers(Database& database, Table& activeUsers, const QString& sessionGuid,
                   QWidget* parent = nullptr);
    ~TfmLoggedUsers() override;

    QTableView* grid() const { return m_grid; }
    bool legendVisible() const;
    // The row drawn as this station's session, -1 when none.
    int ownRow() const;
    void bVerifyClick();
    // The refresh of the timer.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void reopen(bool exclusive);

    Database& m_database;
    Table& m_users;
    QString m_sessionGuid;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QLabel* m_legend = nullptr;
    QPushButton* m_verify = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
};

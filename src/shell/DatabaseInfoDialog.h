#pragma once

#include <QDialog>

class Database;
class QLabel;
class QTimer;

// The state of the current-year database: engine version, folder, file and size, the number of
// tables, and whether this station is connected and how.
class TAboutQuillaryDB : public QDialog
{
    Q_OBJECT
public:
    // database: the current-year connection; nullptr or closed when the station is not
    // connected, and then file names the database file.
    TAboutQuillaryDB(Database* database, const QString& file, QWidget* parent = nullptr);
    ~TAboutQuillaryDB() override;

    QString versionText() const;
    QString folderText() const;
    QString fileText() const;
    QString tablesText() const;
    QString stateText() const;
    QString iconHint() const;
    bool blinking() const;
    bool smallFolderFont() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void setStateIcon(const QColor& colour);

    QLabel* m_version = nullptr;
    QLabel* m_folder = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_alias = nullptr;
    QLabel* m_tables = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_icon = nullptr;
    QTimer* m_timer = nullptr;
    bool m_lit = false;
};

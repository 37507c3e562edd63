#pragma once

#include <QDialog>

class Database;
class QComboBox;
class QPushButton;

// "State/Local Reporting Filter": limits one W-2 print job to the W-2s of a reporting state, a
// locality, or a state and locality of the same slot. Load offers the employer's states and
// localities; Cancel ends the print job.
class TfmStateLocalDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TfmStateLocalDialog(QWidget* parent = nullptr);
    // The result of Cancel, which ends the print job; OK and the close box let it run.
    static constexpr int Aborted = 3;

    // The W-2 table that Load reads, and the client named in Load's hint.
    void SetTable(Database* database, const QString& tableName, const QString& clientId);
    QString FilterState() const;
    QString FilterLocality() const;
    bool Matches(const QString& state1, const QString& state2, const QString& local1,
                 const QString& local2) const;
    // The rule of Matches over a filter, every text trimmed and upper-cased.
    static bool Matches(const QString& filterState, const QString& filterLocality,
                        const QString& state1, const QString& state2, const QString& local1,
                        const QString& local2);
    // Empties both boxes (text and list).
    void Reset();
    void bClearClick();
    void bLoadClick();

    QComboBox* edState = nullptr;
    QComboBox* edLocal = nullptr;
    QPushButton* bOkay = nullptr;
    QPushButton* bClear = nullptr;
    QPushButton* bAbort = nullptr;
    QPushButton* bLoad = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Database* m_database = nullptr;
    QString m_tableName;
    QString m_clientId;
};

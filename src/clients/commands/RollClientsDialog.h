#pragma once

#include "datastore/ClientRollForward.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class TPathLinkLabel;

// The options of a client roll forward: which of last year's clients to leave behind, and
// whether their notes and passwords come along.
class TqyRollClientDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TqyRollClientDlg(QWidget* parent = nullptr);
    // The prior-year client table, its database file and its number of clients.
    void SetSource(const QString& tableName, const QString& databaseFile, int records);
    TClientRollOptions Options() const;

    QCheckBox* chExcludeTerminated = nullptr;
    QCheckBox* chExcludeFinalReturn = nullptr;
    QCheckBox* chExcludeTaxReportPrior = nullptr;
    QCheckBox* chExcludeCorrectedReturns = nullptr;
    QCheckBox* chDoNotCopyNotes = nullptr;
    QCheckBox* chMaintainSecurity = nullptr;

private:
    QLabel* m_table = nullptr;
    TPathLinkLabel* m_database = nullptr;
    QLabel* m_records = nullptr;
};

#pragma once

#include "irstools/BulkTinResponse.h"
#include "reports/ReportForm.h"

#include <QList>
#include <QString>

// "BULKTIN Test Response Report": the rows of a bulk TIN-matching response as the results
// window lists them (its order and filter), with the TINs that matched masked.
class TrptBulkTinResults : public TReportForm
{
public:
    // The rows in the window's order; orderIndex names that order (IX_PRIMARY, IX_CLIENTID,
    // IX_RECIPIENT or IX_TIN).
    TrptBulkTinResults(const QList<TBulkTinRow>& rows, const QString& chosenFile,
                       const QString& orderIndex);
    ~TrptBulkTinResults() override;

    void SetMatchesSuppressed(bool suppressed) { m_suppressed = suppressed; }

    // The TIN as the report prints it: "*****" and the last four characters for a TIN that is
    // not 000000000, not an EIN and whose code is not 1-4; else in full.
    static QString PrintedTin(const TBulkTinRow& row);
    static QString OrderSubtitle(const QString& orderIndex);

private:
    const TBulkTinRow& current() const { return m_rows.at(m_index); }

    QList<TBulkTinRow> m_rows;
    QString m_chosenFile;
    QString m_order;
    bool m_suppressed = false;
    qsizetype m_index = 0;
};

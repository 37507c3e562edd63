#pragma once

#include "SsaFileWriter.h"
#include "StateReconciliation.h"

#include <QDateTime>
#include <functional>

// The wage-file writer the program uses for every W2REPORT: the federal file, and the state
// W-2 files that several states take in the SSA layout with changes of their own. Each record
// builder calls the federal one and then applies the changes listed for the writer's state
// (kept as data in the .cpp): records dropped, positions blanked, zero-filled or refilled,
// state totals filled. Every file drops a state line without state amounts.
class TMagW2 : public TMagW2Base
{
public:
    TMagW2();

    // The RS records kept and the sums of their amounts (whole cents).
    int StateRecordCount = 0;
    Money StateWagesTotal, StateTaxTotal, LocalWagesTotal, LocalTaxTotal;

    // The employer's contact and telephone: Maryland's representative.
    QString EmployerContact, EmployerTelephone;
    // The Maryland and Idaho reconciliation dialogs.
    TStateReconciliation Reconciliation;
    // The clock of the Maryland records (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void BuildRA() override;
    void BuildRE() override;
    void BuildRW() override;
    void BuildRO() override;
    void BuildRU() override;
    void BuildRS() override;
    void BuildRV() override;
    void BuildRT() override;
    void BuildRF() override;
    void BuildBlank() override;

    // Box-14 lookups: of the lines beginning with the prefix (the last one wins), the amount in
    // the line, the plan number after "PP#", and a date written MMDDYYYY.
    Money Box14Amount(const QString& prefix) const;
    QString Box14PlanNumber() const;
    QString Box14Date(const QString& prefix) const;

    // "There are no "MD" records to report": a state file needs a state record.
    [[noreturn]] void failNoStateRecords();

    enum class Record { RA, RE, RW, RO, RU, RS, RV, RT, RF };

protected:
    int recordLength(bool finalRecord) const override;
    void WriteStateTrailer() override;

private:
    void applyStateChanges(Record record);
    QStringList box14Lines() const;
};

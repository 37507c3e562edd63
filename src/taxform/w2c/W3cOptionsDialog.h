#pragma once

#include "core/Money.h"

#include <QDialog>
#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class Table;

// "W-3c Additional Information": the items of Form W-3c that the W-2cs do not hold, kept in one
// row of the table TW3C per client, and the reporting state of the W-3c. OK keeps the changes,
// Cancel drops them.
class TfmW3COptions : public QDialog
{
    Q_OBJECT
public:
    TfmW3COptions(Database& database, const QString& clientId, QWidget* parent = nullptr);
    ~TfmW3COptions() override;

    // The reporting states offered: an empty first item, then the states of the W-2cs.
    void SetReportingStates(const QStringList& states);
    QString ReportingState() const;
    // The income tax withheld on sick pay by a third-party payer, previously reported and
    // corrected.
    Money PreviousSickPayTax() const;
    Money CorrectedSickPayTax() const;
    QString IncorrectEIN() const;
    QString IncorrectEstablishment() const;
    QString Decreases(int line) const;
    bool Adjustment() const;
    QDate DateFiled() const;
    // The reporting state and the employer's id there ("NY/12345"); empty without a state.
    QString StateIdCaption() const;

    QLineEdit* edIncorrectEIN = nullptr;
    QLineEdit* edEstablishment = nullptr;
    QLineEdit* edDecreases1 = nullptr;
    QLineEdit* edDecreases2 = nullptr;
    QLabel* lbEIN = nullptr;
    QLabel* lbEstablishment = nullptr;
    QComboBox* coReportingStates = nullptr;
    QCheckBox* chAdjustment = nullptr;
    QDateEdit* edDateFiled = nullptr;
    QLineEdit* edPSickPay = nullptr;
    QLineEdit* edCSickPay = nullptr;
    QLabel* gsClientOnLine = nullptr;
    QLabel* lbStateID = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The client's row, made when there is none yet.
    void loadRow();
    void saveRow();
    void refreshStateId();

    Database& m_database;
    QString m_clientId;
};

#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

// "PDF Output Options": one PDF for the whole copy, or one per recipient named by a field of
// the return, with all of a recipient's returns in one PDF or not.
class TfmPDFOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPDFOptions(QWidget* parent = nullptr);

    // Resets the choices for a use with the return type: the account number only where its
    // returns have one, the control number only where its boxes show one.
    void SetFormType(int formType);
    // The return field that names each PDF: the type's TIN field ("TIN", the W-2c's "SSN"),
    // "Account" or "Control"; empty while no naming is chosen.
    QString NamingField() const;

    QCheckBox* chSingleFile = nullptr;
    QCheckBox* chCombine = nullptr;
    QRadioButton* rbTIN = nullptr;
    QRadioButton* rbAccount = nullptr;
    QRadioButton* rbControl = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshOk();

    QString BaseCaption;
    QString TinField = QStringLiteral("TIN");
};

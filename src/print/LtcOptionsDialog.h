#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// "1099-LTC Addressee Option": to whom the pressure-seal mail stub is addressed.
class TfmLTCOption : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLTCOption(QWidget* parent = nullptr);

    // 0 "&Policyholder", 1 "&Insured", -1 none chosen.
    int ItemIndex() const;

    QRadioButton* rbPolicyholder = nullptr;
    QRadioButton* rbInsured = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

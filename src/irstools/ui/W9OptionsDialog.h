#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;

// "Form W-9 Options": for which recipients of a bulk TIN-matching response the W-9
// solicitation letters print: the selected recipient alone, or every recipient whose response
// code is checked.
class TfmW9Options : public QDialog
{
    Q_OBJECT
public:
    explicit TfmW9Options(QWidget* parent = nullptr);
    ~TfmW9Options() override;

    void SetSelectedRecipient(const QString& name);
    // The result code followed by the TIN.
    void SetRecipientResult(const QString& codeAndTin);

    bool SelectedRecipientOnly() const;
    bool PrintCode1() const { return isChecked(1); }
    bool PrintCode2() const { return isChecked(1); }
    bool PrintCode3() const { return isChecked(1); }
    bool PrintCode4() const { return isChecked(2); }
    bool PrintCode5() const { return isChecked(3); }
    bool PrintCode6() const { return isChecked(4); }
    bool PrintCode7() const { return isChecked(5); }
    bool PrintCode8() const { return isChecked(6); }
    bool NoneSelected() const;

    // The items of " Select W-9s to Print ", in order.
    std::array<QCheckBox*, 7> Items{};
    QLabel* lbRecipient = nullptr;

private:
    bool isChecked(int item) const;
    void itemClicked(int item, bool checked);

    QString m_recipient;
    QString m_resultCode;
};

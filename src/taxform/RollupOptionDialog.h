#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// What the user chose in the rollup option dialog of a text import.
struct TRollupChoice
{
    // "Rollup (or Append)": a line whose TIN matches a return updates it; in the VIN mode of
    // the 1098-C import, "Append UNIQUE VINS". Otherwise every line is a new return.
    bool rollup = false;
    // The table's returns are erased before the first line is written.
    bool eraseExisting = false;
};

// Asks how a text import writes its lines: appended as new returns or rolled up into the
// returns with the same TIN, and whether the existing returns are erased first. Every choice
// starts afresh on each showing; the 1098-C import relabels the options for one use.
class TfmTwoPass : public QDialog
{
    Q_OBJECT
public:
    explicit TfmTwoPass(QWidget* parent = nullptr);
    ~TfmTwoPass() override;
    // The one instance of the program, made on first use.
    static TfmTwoPass& instance();

    // For the next showing only: "Append ALL VINS" and "Append UNIQUE VINS", the second chosen.
    void SetVinOptions();
    // The same for another key that a line is left out by ("VIN").
    void SetKeyOptions(const QString& keyName);
    bool VinMode() const { return m_vinMode; }

    TRollupChoice Choice() const;
    bool EraseExisting() const;
    // The selected option of RadioGroup1: 0 append, 1 rollup, -1 none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetEraseExisting(bool on);
    QString ItemText(int index) const;
    QString EraseExistingHint() const;

    QGroupBox* radioGroup() const { return RadioGroup1; }
    QCheckBox* eraseExistingBox() const { return chEraseExisting; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void eraseExistingChanged();
    void UpdateButtons();

    QString m_savedItems[2];
    bool m_vinMode = false;

    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* m_items = nullptr;
    QRadioButton* m_itemButtons[2] = {};
    QCheckBox* chEraseExisting = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

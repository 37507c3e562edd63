#pragma once

#include "core/Money.h"
#include "forms/ReturnBatch.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The conditions of Tools > Filtering...: comparisons of currency fields with amounts, all of
// which a return must meet to be marked VOID, and whether every VOID indicator is cleared
// first. The entry window builds and runs the statements; one instance is reused.
class TfmFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFilterDialog(QWidget* parent = nullptr);

    // Forgets the fields, the conditions and the choices of an earlier use.
    void ClearFilter();
    // The currency fields offered; the list shows them sorted.
    void SetFields(const QStringList& currencyFields);
    QStringList Fields() const;
    bool ResetVoids() const;
    // In the order they were first accepted, at most one per field.
    const std::vector<TFilterCondition>& Conditions() const { return m_conditions; }
    QString GetFilterText() const;
    int FilterLineCount() const { return int(m_memoLines.size()); }
    QStringList FilterLines() const { return m_memoLines; }
    TVoidFilter Filter() const;

    void SelectField(const QString& field);
    QString SelectedField() const;
    // Presses that operator's button.
    void SetOperator(TFilterOperator op);
    // The operator whose button is down, if any.
    std::optional<TFilterOperator> PressedOperator() const;
    void SetValue(Money value);
    Money Value() const { return m_value; }
    // The value as the edit shows it while it does not have the focus.
    QString ValueText() const;
    void Accept();
    void Reject();
    void Refresh();
    void SetResetVoids(bool on);
    bool BeginEnabled() const;
    bool AcceptEnabled() const;
    bool RejectEnabled() const;
    bool OperatorsEnabled() const;

    QListWidget* fieldList() const { return lbFields; }
    QLineEdit* valueEdit() const { return edValue; }
    QPlainTextEdit* memo() const { return memoFilter; }
    QPushButton* beginButton() const { return m_begin; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldSelected();
    void operatorPressed(QAbstractButton* button);
    void releaseOperators();
    // Reads the amount typed into the edit.
    void takeValue();
    void showValue();
    int conditionOf(const QString& field) const;
    QString lineOf(const TFilterCondition& condition) const;
    void showMemo();
    void UpdateButtons();

    std::vector<TFilterCondition> m_conditions;
    QStringList m_memoLines;
    Money m_value;

    QGroupBox* m_fieldsBox = nullptr;
    QListWidget* lbFields = nullptr;
    QCheckBox* chResetVoids = nullptr;
    QButtonGroup* m_operators = nullptr;
    QLineEdit* edValue = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_reject = nullptr;
    QPlainTextEdit* memoFilter = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_cancel = nullptr;
};

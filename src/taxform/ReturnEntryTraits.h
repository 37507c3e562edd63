#pragma once

#include "common/FieldExitQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QLCDNumber;
class QLabel;
class Table;
class TReturnEntryWindow;
struct TFormTraits;
struct TMarkGroup;

// Applies a return type's traits (its descriptor's) to the shared entry window: captions that
// follow the focus, boxes in a hint's colour, keys left to the edits, the check-box groups (one
// mark of a group, cleared with their amount at 0), a client's field shown on the form, typed
// counts within a range, a balance display, a date box and a second address block. The window
// tells it what changed.
class TReturnEntryTraits : public QObject
{
    Q_OBJECT
public:
    // Applies the traits to the window's screen, built already.
    explicit TReturnEntryTraits(TReturnEntryWindow& window);
    ~TReturnEntryTraits() override;

    // The payer block was read again from the client's record, on the client.
    void payerBlockRefreshed(Table& client);
    // The calculated fields of the current return were computed again.
    void calculatedFieldsChanged(Table& row);
    // The address layout switched to foreign or back.
    void foreignLayoutChanged(bool foreign);
    // Around the totals: the controls the scratch record has nothing for hide.
    void showTotals(bool shown);

    // The balance display; nullptr for a type without one.
    QLCDNumber* balanceDisplay() const { return m_balance; }
    // What the balance display shows now.
    QString balanceText() const { return m_balanceText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TFormTraits& traits() const;
    void arrangeCheckGroups();
    // The captions of the groups that light them while their check box has the focus.
    void lightCaptionsOnFocus();
    static void showCaptionLit(QWidget* check, bool lit);
    // One mark of a group on entry, and the marks cleared with their amount at 0.
    void keepOneMark();
    bool editing() const;
    void reloadMarks(const TMarkGroup& group);
    void markTicked(const TMarkGroup& group, const QString& field);
    void amountLeft(const TMarkGroup& group);
    void buildClientFields();
    void buildBalanceDisplay();
    void buildFocusLabels();
    void buildFocusSigns();
    // The focus came to or left a control: its sign, its notice, its text shown from the start.
    void focusMoved(QWidget* control, bool in);
    void editClientAt(const QString& field);
    // A click on a focus label or a redirected source: its control takes the focus while it
    // takes input.
    bool focusClicked(QObject* source);

    TReturnEntryWindow& m_window;
    // What leaving an amount of a mark group does, when not yet run.
    FieldExitQueue m_exits{this};
    std::vector<QPointer<QLabel>> m_clientLabels; // in the order of the traits' client fields
    std::vector<QPointer<QLabel>> m_focusLabels;  // in the order of the traits' focus labels
    std::vector<QPointer<QLabel>> m_focusSigns;   // in the order of the traits' focus signs
    QLCDNumber* m_balance = nullptr;
    QString m_balanceText;
    // The design geometry of the second address's city box, for the domestic layout.
    int m_secondCityEditWidth = 0;
    int m_secondCityPanelWidth = 0;
    int m_secondCityEditLeft = 0;
};

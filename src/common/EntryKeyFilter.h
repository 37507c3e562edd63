#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

void SetControlsLocked(QWidget* parent, bool locked);

// The keyboard conveniences of the entry windows. The decision is a plain function; the filter
// below applies it to a window's key presses.
enum class EntryKeyAction { None, EatAndMoveNext, MoveNextAfterKey };
// Tag 65535 (the widget property "Tag") marks the edits that advance when full.
EntryKeyAction HandleEnterAndAutoTab(QWidget* form, QChar& key, bool enterAsTab, bool autoAdvance);
// Gives the form's edits their own auto-select value, which stands before the preference.
void SetEditsAutoSelect(QWidget* form, bool value);
// Every edit of the program selects its text when it takes the focus as the preference "Auto
// Select Text" says, be it tabbed into or focused by the program, unless its window has given it
// its own value. The program installs it once after making its QApplication.
void InstallAutoSelectOnEntry(std::function<bool()> autoSelect);
// Selects the edit's text, or leaves none selected, as taking the focus does, for an edit that
// had the focus before its window was set up.
void SelectAsOnEntry(QLineEdit* edit);

// A menu (the menu bar, a pop-up menu or list) borrows the focus and gives it back when it
// closes: for the control this is neither leaving it nor, on return, entering it.
bool FocusLentToMenu(Qt::FocusReason reason);
// Whether the widget that holds the focus is the menu bar or lies in a pop-up.
bool IsMenuFocus(const QWidget* focused);

class EntryKeyFilter : public QObject
{
    Q_OBJECT
public:
    // The settings are read at each key press, so that a change of preferences applies at once.
    EntryKeyFilter(QWidget* form, std::function<bool()> enterAsTab,
                   std::function<bool()> autoAdvance);
    ~EntryKeyFilter() override;
    // After each key the mouse pointer is moved off the edit being typed in, so that its hint
    // does not cover what is typed.
    void setMovesPointerOffEdit(bool moves) { m_movesPointer = moves; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    std::function<bool()> m_enterAsTab;
    std::function<bool()> m_autoAdvance;
    bool m_movesPointer = false;
};

// Where the pointer goes when it lies over an edit being typed in: the right edge of the edit at
// half its height; nothing when the pointer is elsewhere.
std::optional<QPoint> PointerOffEditTarget(const QRect& editOnScreen, const QPoint& pointer);
void MovePointerOffEdit(QWidget* control);
void MovePointerTo(QWidget* control, int x, int y);

constexpr int AutoAdvanceTag = 65535;

// Whether a key typed moves the mouse pointer off the edit it goes to.
enum class PointerOnKey { Stays, MovesOffEdit };
// The keys of a window as the preferences set them: Enter as Tab and automatic advance, read at
// each key press, and the pointer as asked. A window whose own boxes stand for the preferences
// gives their states instead.
EntryKeyFilter* InstallEntryKeys(QWidget* form, PointerOnKey pointer,
                                 std::function<bool()> enterAsTab = {},
                                 std::function<bool()> autoAdvance = {});

// A character that an edit's picture refuses is refused audibly, never dropped in silence.
void BeepOnRefusedInput(QLineEdit* edit);
// The same for every edit below form that has a picture.
void BeepOnRefusedInputs(QWidget* form);

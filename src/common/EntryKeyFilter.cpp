#include "EntryKeyFilter.h"

#include "core/AppContext.h"
#include "core/TextFields.h"
#include "platform/Sound.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

void SetControlsLocked(QWidget* parent, bool locked)
{
    if (!parent)
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(!locked);
        SetControlsLocked(child, locked);
    }
}

namespace {
bool isMemo(QWidget* widget)
{
    return qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget);
}

int lineEditMaxLength(const QLineEdit* edit)
{
    // Qt's "unlimited" is 32767; an edit without a set limit never advances.
    return edit->maxLength() >= 32767 ? 0 : edit->maxLength();
}

void moveToNext(QWidget* form)
{
    QWidget* focused = form->focusWidget();
    if (!focused)
        return;
    // The next widget of the tab order that takes keyboard focus. The inner edit of a date or
    // spin box hands its focus back to its box, so the parts of the focused control are passed
    // over.
    for (QWidget* next = focused->nextInFocusChain(); next && next != focused;
         next = next->nextInFocusChain()) {
        QWidget* taker = next;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if (taker == focused || focused->isAncestorOf(next))
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(form) && next->isEnabled() &&
            (next == form || form->isAncestorOf(next))) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
} // namespace

EntryKeyAction HandleEnterAndAutoTab(QWidget* form, QChar& key, bool enterAsTab, bool autoAdvance)
{
    QWidget* active = form ? form->focusWidget() : nullptr;
    // A memo takes Enter as a new line, and a dialog's push button the user has moved to is
    // pressed by it, as such a button always is. A button that Enter does not press (one
    // outside a dialog) still passes it on as Tab.
    const auto* button = qobject_cast<QPushButton*>(active);
    if (!active || isMemo(active) || (button && (button->autoDefault() || button->isDefault())))
        return EntryKeyAction::None;
    if (enterAsTab && key == QChar(13)) {
        key = QChar(0);
        return EntryKeyAction::EatAndMoveNext;
    }
    if (autoAdvance && key != QChar(8)) {
        const auto* edit = qobject_cast<QLineEdit*>(active);
        if (edit && edit->property("Tag").toInt() == AutoAdvanceTag) {
            const int maxLength = lineEditMaxLength(edit);
            if (maxLength > 0 && TrimText(edit->text()).size() == maxLength - 1)
                return EntryKeyAction::MoveNextAfterKey;
        }
    }
    return EntryKeyAction::None;
}

void SetEditsAutoSelect(QWidget* form, bool value)
{
    if (!form)
        return;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        edit->setProperty("autoSelect", value);
        edit->deselect();
    }
}

namespace {
// Selects an edit's text, or leaves none selected, each time the edit takes the focus, whoever
// gives it: the user with Tab, or the program. One object for the application.
class AutoSelectOnEntry : public QObject
{
public:
    explicit AutoSelectOnEntry(std::function<bool()> autoSelect)
        : QObject(qApp), m_autoSelect(std::move(autoSelect))
    {
        setObjectName(QStringLiteral("AutoSelectOnEntry"));
        qApp->installEventFilter(this);
    }
    void setPreference(std::function<bool()> autoSelect) { m_autoSelect = std::move(autoSelect); }
    // Whether the edit selects its text on entry: its window's own value, else the preference.
    bool selects(const QLineEdit* edit) const
    {
        const QVariant own = edit->property("autoSelect");
        return own.isValid() ? own.toBool() : m_autoSelect();
    }
    static void apply(QLineEdit* edit, bool select)
    {
        if (select)
            edit->selectAll();
        else
            edit->deselect();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool windowLeftOrBack =
            reason == Qt::ActiveWindowFocusReason || FocusLentToMenu(reason);
        // An edit that keeps the focus while its window is left (another window, a message
        // box, a menu) is not entered again when the window comes back: what it holds and the
        // caret stay as the user left them. The first showing of a window still selects.
        if (event->type() == QEvent::FocusOut) {
            edit->setProperty(LeftWithWindow, windowLeftOrBack);
            if (reason == Qt::MenuBarFocusReason)
                keepSelection(edit);
            return false;
        }
        const bool returning = edit->property(LeftWithWindow).toBool();
        edit->setProperty(LeftWithWindow, QVariant());
        const QVariant kept = edit->property(SelectionKept);
        edit->setProperty(SelectionKept, QVariant());
        if (windowLeftOrBack && (returning || FocusLentToMenu(reason))) {
            if (reason == Qt::MenuBarFocusReason && kept.isValid()) {
                const QVariantList ends = kept.toList();
                const int anchor = ends.at(0).toInt();
                edit->setSelection(anchor, ends.at(1).toInt() - anchor);
            }
            return false;
        }
        // A click places the caret where it points, except in the windows that apply the
        // preference to their edits themselves, where a click selects too.
        if (reason == Qt::MouseFocusReason && !edit->property("autoSelect").isValid())
            return false;
        const bool select = selects(edit);
        apply(edit, select);
        // The edit itself selects everything on Tab, and a click places the caret after the
        // focus has come: the choice is made again once they are done.
        const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason;
        if (reason == Qt::MouseFocusReason || (tabbed && !select))
            QTimer::singleShot(0, edit, [edit, select] { apply(edit, select); });
        return false;
    }

private:
    static constexpr const char* LeftWithWindow = "leftWithItsWindow";
    static constexpr const char* SelectionKept = "selectionKeptForMenuBar";

    // The edit drops its selection when the menu bar takes the focus (not when a pop-up or
    // another window does): its anchor and caret are kept to be given back on return.
    static void keepSelection(QLineEdit* edit)
    {
        if (!edit->hasSelectedText())
            return;
        const int caret = edit->cursorPosition();
        const int anchor =
            caret == edit->selectionStart() ? edit->selectionEnd() : edit->selectionStart();
        edit->setProperty(SelectionKept, QVariantList{anchor, caret});
    }

    std::function<bool()> m_autoSelect;
};
} // namespace

bool FocusLentToMenu(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

bool IsMenuFocus(const QWidget* focused)
{
    return focused &&
           (qobject_cast<const QMenuBar*>(focused) || focused->window()->windowType() == Qt::Popup);
}

namespace {
AutoSelectOnEntry* installedAutoSelect()
{
    return qApp->findChild<AutoSelectOnEntry*>(QStringLiteral("AutoSelectOnEntry"),
                                               Qt::FindDirectChildrenOnly);
}
} // namespace

void InstallAutoSelectOnEntry(std::function<bool()> autoSelect)
{
    if (AutoSelectOnEntry* installed = installedAutoSelect())
        installed->setPreference(std::move(autoSelect));
    else
        new AutoSelectOnEntry(std::move(autoSelect));
}

void SelectAsOnEntry(QLineEdit* edit)
{
    if (const AutoSelectOnEntry* installed = installedAutoSelect())
        AutoSelectOnEntry::apply(edit, installed->selects(edit));
}

EntryKeyFilter::EntryKeyFilter(QWidget* form, std::function<bool()> enterAsTab,
                               std::function<bool()> autoAdvance)
    : QObject(form), m_form(form), m_enterAsTab(std::move(enterAsTab)),
      m_autoAdvance(std::move(autoAdvance))
{
    qApp->installEventFilter(this);
}

EntryKeyFilter::~EntryKeyFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool EntryKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_form && !m_form->isAncestorOf(widget)))
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QChar key;
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (keyEvent->key() == Qt::Key_Backspace)
        key = QChar(8);
    else if (!keyEvent->text().isEmpty())
        key = keyEvent->text().at(0);
    else
        return false;
    const EntryKeyAction action =
        HandleEnterAndAutoTab(m_form, key, m_enterAsTab(), m_autoAdvance());
    if (action == EntryKeyAction::EatAndMoveNext)
        moveToNext(m_form);
    else if (action == EntryKeyAction::MoveNextAfterKey)
        QTimer::singleShot(0, m_form, [form = m_form] { moveToNext(form); });
    if (m_movesPointer)
        if (QWidget* active = m_form->focusWidget())
            MovePointerOffEdit(active);
    return action == EntryKeyAction::EatAndMoveNext;
}

EntryKeyFilter* InstallEntryKeys(QWidget* form, PointerOnKey pointer,
                                 std::function<bool()> enterAsTab,
                                 std::function<bool()> autoAdvance)
{
    if (!enterAsTab)
        enterAsTab = [] { return ctx().prefs.EnterIsTab; };
    if (!autoAdvance)
        autoAdvance = [] { return ctx().prefs.AutoMaticReturn; };
    auto* keys = new EntryKeyFilter(form, std::move(enterAsTab), std::move(autoAdvance));
    keys->setMovesPointerOffEdit(pointer == PointerOnKey::MovesOffEdit);
    return keys;
}

std::optional<QPoint> PointerOffEditTarget(const QRect& edit, const QPoint& pointer)
{
    const QPoint target(edit.left() + edit.width(), edit.top() + edit.height() / 2);
    const bool inside = pointer.x() > edit.left() && pointer.x() < edit.left() + edit.width();
    const bool near =
        pointer.y() >= target.y() - edit.height() && pointer.y() <= target.y() + edit.height();
    if (inside && near)
        return target;
    return std::nullopt;
}

void MovePointerOffEdit(QWidget* control)
{
    const bool isEdit =
        qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
        (qobject_cast<QComboBox*>(control) && static_cast<QComboBox*>(control)->isEditable());
    if (!isEdit)
        return;
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (const auto target = PointerOffEditTarget(onScreen, QCursor::pos()))
        QCursor::setPos(*target);
}

void MovePointerTo(QWidget* control, int x, int y)
{
    if (control)
        QCursor::setPos(control->mapToGlobal(QPoint(x, y)));
}

void BeepOnRefusedInput(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::inputRejected, edit,
                     [] { Sound::play(Sound::Kind::Default); });
}

void BeepOnRefusedInputs(QWidget* form)
{
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (edit->validator())
            BeepOnRefusedInput(edit);
}

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Field;
class QButtonGroup;
class QWidget;

// One control bound to one field of a table row: how the control shows the field and how the
// user's edit goes back into it. The record editors (RowBinder) and the entry windows'
// data-aware controls (TDBEdit and its kin) bind through it; they decide only when.
struct FieldBinding
{
    enum class Kind { Text, Check, Choice, Radio, Money, Float, Memo };
    // Stores a control's text into the field; unset, the text is stored as it is.
    using StoreText = std::function<void(Field& field, const QString& text)>;

    QWidget* widget = nullptr; // a line edit, check box, combo box, group box or plain-text edit
    QString field;
    Kind kind = Kind::Text;
    // The stored value of each combo item or radio button, in order; a combo box without
    // values stores its items' own texts, and an editable one whatever is typed.
    QStringList values;
    QButtonGroup* group = nullptr; // the radio buttons of a Radio binding
    std::function<void()> afterWrite;

    // Shows the field in the control; without one (no row to show, a closed table) the control
    // is blank. A value with no matching item or button chooses none.
    void show(const Field* value) const;
    // Writes what the control holds into the field.
    void write(Field& value, const StoreText& storeText = {}) const;

    // Runs a user's edit through the command guard. A refused edit (a row locked by another
    // station, a value the field does not take) shows the row again before the error is
    // reported, so the control never keeps a value the row does not hold. False when refused.
    static bool writeGuarded(const std::function<void()>& write,
                             const std::function<void()>& showAgain);
};

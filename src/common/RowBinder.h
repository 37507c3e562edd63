#pragma once

#include "FieldBinding.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QGroupBox;
class QWidget;
class Table;

// The controls of a record editor bound to the fields of one table row: each user change is
// written to the row at once (starting the edit), and the controls show the row again whenever
// the editor asks. The editor keeps its own fields, layout and rules.
class RowBinder : public QObject
{
public:
    using Kind = FieldBinding::Kind;
    using Binding = FieldBinding;

    RowBinder(QWidget* editor, Table& row);

    // Puts the row into edit before a change is written; plain edit() when empty.
    std::function<void()> beginEdit;
    // After a user change was written and its afterWrite ran.
    std::function<void(QWidget* widget)> changed;
    // After the controls showed the row.
    std::function<void()> loaded;
    // Whether the row has values to show (unset: always); the controls show blanks when not.
    std::function<bool()> hasRow;

    // Binds a control: a line edit (Text, Money, Float), check box, combo box (Choice, values
    // by item) or plain-text edit (Memo). Line edits whose "capitalize" property is set
    // capitalise the words as typed. The editors bind while they build; a binding found or
    // returned stays valid until the next bind.
    Binding& bind(QWidget* widget, const QString& field, Kind kind, QStringList values = {});
    // A titled group of radio buttons bound to a field; choices are (caption, stored value),
    // laid out top to bottom in the given number of columns.
    QGroupBox* radioGroup(const QString& title, const QString& field,
                          const std::vector<std::pair<QString, QString>>& choices, int columns = 1);

    Binding* bindingOf(const QWidget* widget);
    const Binding* bindingOf(const QString& field) const;
    const std::vector<Binding>& bindings() const { return m_bindings; }

    bool editing() const;
    // True while the controls are being filled from the row.
    bool loading() const { return m_loading; }
    // True while a user change starts the edit and is written; the row's own notifications
    // need not refill the controls then.
    bool writing() const { return m_writing; }

    // Shows the row in every control but the one being typed in, then calls loaded.
    void loadControls();
    // Shows the row in one control.
    void loadControl(Binding& binding);
    // Writes a control's value to the row, starting the edit; a row that cannot be put into
    // edit (locked by another station) throws.
    void userChanged(QWidget* widget);
    // The same as the controls' own signals run it: through the command guard, the controls
    // showing the row again when the write failed.
    void userChangedGuarded(QWidget* widget);

private:
    void showValue(Binding& binding);

    QWidget* m_editor;
    Table& m_row;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    bool m_writing = false;
    QWidget* m_typing = nullptr;
};

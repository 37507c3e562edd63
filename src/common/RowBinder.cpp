/*
 * Binds editor controls to fields of a Table row in both directions. bind and radioGroup record a
 * FieldBinding per control and connect its user-edit signal to userChangedGuarded, which writes
 * through FieldBinding::writeGuarded and refills the controls on failure. loadControls pushes the
 * row's values into the controls with m_loading set and signals blocked, so filling them never
 * counts as a user edit. userChanged starts the edit if needed, writes one field, then refreshes
 * the other controls. m_writing and m_typing mark the write and the control being typed in.
 */
#include "RowBinder.h"

#include "core/ScopedValue.h"
#include "core/TextFields.h"
#include "db/Table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

RowBinder::RowBinder(QWidget* editor, Table& row) : QObject(editor), m_editor(editor), m_row(row) {}

RowBinder::Binding& RowBinder::bind(QWidget* widget, const QString& field, Kind kind,
                                    QStringList values)
{
    Binding binding;
    binding.widget = widget;
    binding.field = field;
    binding.kind = kind;
    binding.values = std::move(values);
    // Growing the vector can move earlier bindings, so earlier references and pointers become
    // invalid here.
    m_bindings.push_back(std::move(binding));

    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textEdited fires only for user typing, so the setText below does not re-enter this
        // handler. The cursor is restored so typing continues in the same place.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            if (edit->property("capitalize").toBool()) {
                const QString capitalized = CapitalizeWords(text, true);
                if (capitalized != text) {
                    const int cursor = edit->cursorPosition();
                    edit->setText(capitalized);
                    edit->setCursorPosition(cursor);
                }
            }
            userChangedGuarded(edit);
        });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // clicked and activated also come only from the user.
        connect(box, &QCheckBox::clicked, this, [this, box] { userChangedGuarded(box); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::activated, this, [this, combo] { userChangedGuarded(combo); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // textChanged also fires when the text is set from code, so changes made during loading
        // are dropped here.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            if (!m_loading)
                userChangedGuarded(memo);
        });
    }
    return m_bindings.back();
}

QGroupBox* RowBinder::radioGroup(const QString& title, const QString& field,
                                 const std::vector<std::pair<QString, QString>>& choices,
                                 int columns)
{
    auto* box = new QGroupBox(title, m_editor);
    box->setObjectName(QStringLiteral("rg") + field);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    QStringList values;
    const int count = int(choices.size());
    // rows is the ceiling of count/columns, and buttons fill down a column first. Five choices in
    // two columns give 3 rows: ids 0 to 2 go in column 0, and ids 3 and 4 go in column 1.
    const int rows = (count + columns - 1) / columns;
    for (int id = 0; id < count; ++id) {
        const auto& [caption, value] = choices[std::size_t(id)];
        auto* button = new QRadioButton(caption, box);
        button->setObjectName(QStringLiteral("rb") + field + QLatin1Char('_') +
                              QString::number(id));
        // The button id equals the index into values, so the checked id selects the stored value.
        group->addButton(button, id);
        grid->addWidget(button, id % rows, id / rows);
        values << value;
    }
    bind(box, field, Kind::Radio, values).group = group;
    // Radio changes come from the button group but are reported for the group box, which is the
    // bound widget.
    connect(group, &QButtonGroup::idClicked, this, [this, box] { userChangedGuarded(box); });
    return box;
}

RowBinder::Binding* RowBinder::bindingOf(const QWidget* widget)
{
    for (Binding& binding : m_bindings)
        if (binding.widget == widget)
            return &binding;
    return nullptr;
}

const RowBinder::Binding* RowBinder::bindingOf(const QString& field) const
{
    for (const Binding& binding : m_bindings)
        if (binding.field == field)
            return &binding;
    return nullptr;
}

bool RowBinder::editing() const
{
    const TableState state = m_row.state();
    return state == TableState::Edit || state == TableState::Insert;
}

void RowBinder::userChangedGuarded(QWidget* widget)
{
    // On failure the controls are refilled, so none keeps showing a value the row never took.
    FieldBinding::writeGuarded([this, widget] { userChanged(widget); }, [this] { loadControls(); });
}

void RowBinder::loadControls()
{
    // A load requested during a load is dropped; an inactive row has nothing to show.
    if (m_loading || !m_row.isActive())
        return;
    {
        ScopedValue loading(m_loading, true);
        for (Binding& binding : m_bindings)
            if (binding.widget != m_typing)
                showValue(binding);
    }
    // loaded runs after m_loading is restored, so it may trigger further loads or writes.
    if (loaded)
        loaded();
}

void RowBinder::loadControl(Binding& binding)
{
    ScopedValue loading(m_loading, true);
    showValue(binding);
}

void RowBinder::showValue(Binding& binding)
{
    const QSignalBlocker blocker(binding.widget);
    // An unset hasRow means the row is always shown; when it returns false, show gets no field.
    const bool shown = !hasRow || hasRow();
    Field& field = m_row.fieldByName(binding.field);
    binding.show(shown ? &field : nullptr);
}

void RowBinder::userChanged(QWidget* widget)
{
    // Changes arriving during a load come from the program, not the user.
    if (m_loading)
        return;
    Binding* binding = bindingOf(widget);
    if (!binding)
        return;
    {
        // Starting the edit reads the row afresh; the control being typed in keeps what was
        // typed, the others show the fresh values.
        ScopedValue writing(m_writing, true);
        ScopedValue typing(m_typing, widget);
        // started records whether this call puts the row into edit; only then are the other
        // controls refreshed.
        const bool started = !editing();
        if (beginEdit)
            beginEdit();
        else if (!editing())
            m_row.edit();
        binding->write(m_row.fieldByName(binding->field));
        if (started) {
            // writing() reads false during this deliberate refill, while m_typing still keeps the
            // typed-in control from being overwritten.
            m_writing = false;
            loadControls();
        }
    }
    // afterWrite and changed run after both flags are restored.
    if (binding->afterWrite)
        binding->afterWrite();
    if (changed)
        changed(widget);
}

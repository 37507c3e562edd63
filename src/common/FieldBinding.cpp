/*
 * Copies a field into its bound control and back, by the binding's kind; show leaves a control
 * alone when it already holds the value, and writeGuarded runs a caller's write through
 * runCommand, showing the row again if it throws.
 */
#include "FieldBinding.h"

#include "core/CommandGuard.h"
#include "core/Money.h"
#include "core/TextFields.h"
#include "db/Field.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void FieldBinding::show(const Field* value) const
{
    // Money and Float edits are cleared when there is no field or the field is null.
    const bool blank = !value || value->isNull();
    const QString text = value ? value->asString() : QString();
    switch (kind) {
    case Kind::Text: {
        auto* edit = static_cast<QLineEdit*>(widget);
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case Kind::Money: {
        // An amount typed in another spelling of the same value stays as typed.
        auto* edit = static_cast<QLineEdit*>(widget);
        Money amount;
        // A text that parses to the same amount stays as typed; one that fails to parse or differs
        // is replaced by the plain spelling.
        if (blank)
            edit->clear();
        else if (!Money::parse(edit->text(), amount) || amount != value->asMoney())
            edit->setText(value->asMoney().toPlainText());
        break;
    }
    case Kind::Float: {
        auto* edit = static_cast<QLineEdit*>(widget);
        // An empty text would read as 0 and pass for a zero value, hence its own test.
        if (blank)
            edit->clear();
        else if (edit->text().isEmpty() || edit->text().toDouble() != value->asFloat())
            edit->setText(QString::number(value->asFloat(), 'g', 15));
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(widget)->setChecked(value && value->asBool());
        break;
    case Kind::Choice: {
        auto* combo = static_cast<QComboBox*>(widget);
        const QString code = TrimText(text);
        // Without values the item is found by its text, otherwise by its position in values; an
        // unknown code gives -1 and chooses no item.
        if (combo->isEditable())
            combo->setEditText(code);
        else
            combo->setCurrentIndex(values.isEmpty() ? combo->findText(code)
                                                    : int(values.indexOf(code)));
        break;
    }
    case Kind::Radio: {
        // A radio button of an exclusive group cannot be unchecked while the group is exclusive.
        const int index = int(values.indexOf(TrimText(text)));
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(group->id(button) == index);
        group->setExclusive(true);
        break;
    }
    case Kind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(widget);
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
        break;
    }
    }
}

void FieldBinding::write(Field& value, const StoreText& storeText) const
{
    const auto store = [&value, &storeText](const QString& text) {
        if (storeText)
            storeText(value, text);
        else
            value.setAsString(text);
    };
    switch (kind) {
    case Kind::Text:
        store(static_cast<QLineEdit*>(widget)->text());
        break;
    case Kind::Money: {
        Money amount;
        // An amount that does not parse stores a default-constructed Money.
        if (!Money::parse(static_cast<QLineEdit*>(widget)->text(), amount))
            amount = Money();
        value.setAsMoney(amount);
        break;
    }
    case Kind::Float:
        value.setAsFloat(static_cast<QLineEdit*>(widget)->text().toDouble());
        break;
    case Kind::Check:
        value.setAsBool(static_cast<QCheckBox*>(widget)->isChecked());
        break;
    case Kind::Choice: {
        auto* combo = static_cast<QComboBox*>(widget);
        // values.value gives an empty string for an index out of range, such as -1 when no item is
        // chosen.
        store(values.isEmpty() ? combo->currentText() : values.value(combo->currentIndex()));
        break;
    }
    case Kind::Radio:
        // checkedId is -1 when no button is checked.
        store(values.value(group->checkedId()));
        break;
    case Kind::Memo:
        store(static_cast<QPlainTextEdit*>(widget)->toPlainText());
        break;
    }
}

bool FieldBinding::writeGuarded(const std::function<void()>& write,
                                const std::function<void()>& showAgain)
{
    // showAgain runs before the exception goes on to runCommand, so the controls match the row
    // again before the error is handled.
    return runCommand([&write, &showAgain] {
        try {
            write();
        } catch (...) {
            showAgain();
            throw;
        }
    });
}

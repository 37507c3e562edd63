/*
 * Shows message prompts and text input through a replaceable Prompter. By default this is a
 * QMessageBox and QInputDialog implementation parented to the active window. prompter() returns
 * the installed object if there is one, else the static dialog one. setPrompter swaps in a
 * replacement and returns the previous one so a caller can put it back. Button ids of the IDOK to
 * IDNO family are mapped to standard buttons and back, so callers get back the ids they passed.
 */
#include "Prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

QMessageBox::StandardButton standardButton(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    // Ids outside the seven known ones map to NoButton.
    default: return QMessageBox::NoButton;
    }
}

class DialogPrompter : public Prompter
{
public:
    int show(const Prompt& prompt) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(prompt.caption);
        // CRLF is replaced before lone CR; in the other order each CRLF would become two line
        // breaks.
        box.setText(QString(prompt.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        switch (prompt.icon) {
        case PromptIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
        case PromptIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
        case PromptIcon::None: break;
        }
        // An empty button list means a single OK button.
        const QList<int> buttons = prompt.buttons.isEmpty() ? QList<int>{IDOK} : prompt.buttons;
        for (int id : buttons)
            box.addButton(standardButton(id));
        // A zero defaultButton makes the first button the default: {IDYES, IDNO} gives Yes.
        const int def = prompt.defaultButton ? prompt.defaultButton : buttons.first();
        box.setDefaultButton(standardButton(def));
        // Escape answers Cancel when offered, otherwise No; with neither, no escape button is set.
        if (buttons.contains(IDCANCEL))
            box.setEscapeButton(standardButton(IDCANCEL));
        else if (buttons.contains(IDNO))
            box.setEscapeButton(standardButton(IDNO));
        if (prompt.topmost)
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // (-1, -1) means no position. The box is sized before moving so it is placed at its final
        // size.
        if (prompt.position != QPoint(-1, -1)) {
            box.adjustSize();
            box.move(prompt.position);
        }
        box.exec();
        // The clicked standard button is matched back to the caller's own id.
        const auto pressed = box.standardButton(box.clickedButton());
        for (int id : buttons)
            if (standardButton(id) == pressed)
                return id;
        // When nothing matched, the answer is Cancel, then No, then the first button; for {IDOK}
        // that is IDOK.
        return buttons.contains(IDCANCEL) ? IDCANCEL : buttons.contains(IDNO) ? IDNO : buttons.first();
    }

    bool input(const InputPrompt& prompt, QString& value) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(prompt.caption);
        dialog.setLabelText(prompt.label);
        dialog.setTextValue(value);
        dialog.setTextEchoMode(prompt.password ? QLineEdit::Password : QLineEdit::Normal);
        // A positive maxLength limits the dialog's line edit, found as its child; zero or less
        // leaves it unlimited.
        if (prompt.maxLength > 0) {
            if (auto* edit = dialog.findChild<QLineEdit*>())
                edit->setMaxLength(prompt.maxLength);
        }
        // On cancel, value keeps what the caller passed in.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }
};

DialogPrompter& dialogPrompter()
{
    static DialogPrompter instance;
    return instance;
}

Prompter*& installed()
{
    // The installed pointer is not owned here; whoever installs it keeps it alive while it is
    // installed.
    static Prompter* current = nullptr;
    return current;
}

} // namespace

Prompter& prompter()
{
    return installed() ? *installed() : dialogPrompter();
}

Prompter* setPrompter(Prompter* replacement)
{
    Prompter* previous = installed();
    installed() = replacement;
    return previous;
}

QString promptKindCaption(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Error: return QStringLiteral("Error");
    case PromptKind::Warning: return QStringLiteral("Warning");
    case PromptKind::Information: return QStringLiteral("Information");
    case PromptKind::Confirmation: return QStringLiteral("Confirm");
    case PromptKind::MessageBox: break;
    }
    // The MessageBox kind gets no caption, so an empty string is returned.
    return QString();
}

QString buttonName(int button)
{
    switch (button) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("Abort");
    case IDRETRY: return QStringLiteral("Retry");
    case IDIGNORE: return QStringLiteral("Ignore");
    case IDYES: return QStringLiteral("Yes");
    case IDNO: return QStringLiteral("No");
    // Unknown ids are named by number, so 42 gives "button 42".
    default: return QStringLiteral("button %1").arg(button);
    }
}

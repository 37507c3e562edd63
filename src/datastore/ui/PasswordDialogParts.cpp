/*
 * Builds the widgets both password dialogs share: a masked fixed-pitch edit, the warning picture
 * and the centring on the screen.
 */
#include "PasswordDialogParts.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

namespace PasswordDialogParts {

QLineEdit* passwordEdit(QWidget* parent, const char* objectName, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(maxLength);
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet sets the mask character, giving the "*" stars.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // A bold fixed-pitch face for the stars: Liberation Mono, metric-compatible with Courier New.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    edit->setFont(font);
    return edit;
}

QLabel* picture(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Image1"));
    label->setFixedSize(32, 32);
    // Uses the parent's style, so parent must not be null.
    label->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    return label;
}

void centreOnScreen(QWidget* dialog)
{
    // Aligns the dialog's centre with that of the screen's free area: for 1920 × 1040 and a 400 ×
    // 200 dialog it moves to about (761, 421). Without a screen it stays put.
    if (QScreen* screen = dialog->screen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
}

} // namespace PasswordDialogParts

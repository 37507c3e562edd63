#pragma once

class QLabel;
class QLineEdit;
class QWidget;

// What the two password dialogs share in their looks.
namespace PasswordDialogParts {

// A password edit: masked with "*", bold fixed-pitch font, at most maxLength characters.
QLineEdit* passwordEdit(QWidget* parent, const char* objectName, int maxLength);
// The 32 x 32 picture at the lower left.
QLabel* picture(QWidget* parent);
// Stay on top; centred on the screen when shown.
void centreOnScreen(QWidget* dialog);

} // namespace PasswordDialogParts

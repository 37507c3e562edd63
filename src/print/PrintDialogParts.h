#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// What the small print and filing dialogs share in their set-up.
namespace DialogParts {

// "OK" (bOK) and "Cancel" (bCancel, which rejects) at the right of a button row. What OK does
// is the dialog's own; it is the default button unless the dialog says otherwise.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                         bool okIsDefault = true);

// A button that Enter leaves to the default button; a click or Space presses it.
QPushButton* plainButton(const QString& text, const char* objectName, QWidget* parent);

// A label that shows a value as plain text, so that record data never reads as markup.
QLabel* valueLabel(QWidget* parent, const char* objectName);

} // namespace DialogParts

#pragma once

class QDialog;

// Gives a file dialog room for its detail columns: at least 800 pixels wide, the size, type and
// date columns as wide as their texts and the name column the rest, so that no column of the
// list shows its values cut. Any other dialog is left as it is.
void FitFileDialog(QDialog& dialog);

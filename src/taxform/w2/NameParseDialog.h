#pragma once

#include "forms/w2/NameParse.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Quillary Name Parsing Utility": shows an imported full name split into first, middle and
// last name, lets the user choose the name format of the import (kept for its other lines) and
// correct the split. Accept ends with OK and the edits go back to the parser; Abort ends the
// import.
class TfmParse : public QDialog
{
    Q_OBJECT
public:
    explicit TfmParse(TNameParse& names, QWidget* parent = nullptr);

    // The name format chosen in the radio group; TNameFormat::None while none is.
    TNameFormat NameFormat() const;
    void SetNameFormat(TNameFormat format);
    // "Reformat": the full name split again by the chosen format.
    void ReformatClick();
    void AcceptClick();

    QLineEdit* Fullname = nullptr;
    QLineEdit* Firstname = nullptr;
    QLineEdit* Middlename = nullptr;
    QLineEdit* Lastname = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNames();
    void highlightFormat(bool highlight);

    TNameParse& m_names;
    QGroupBox* m_group = nullptr;
    QButtonGroup* m_format = nullptr;
    QPlainTextEdit* m_notice = nullptr;
    QPushButton* m_accept = nullptr;
};

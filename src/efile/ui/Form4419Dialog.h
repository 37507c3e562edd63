#pragma once

#include "GdiOptionsDialogBase.h"

#include <QString>

class QLineEdit;
class QSpinBox;
class GdiPrintJob;
class TQYDM;

// What Form 4419 prints in place of its "~" tokens: the transmitter row and the dialog's title
// and year.
struct T4419Values
{
    QString Name1;
    QString Name2;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString ContactName;
    QString Title;
    QString ContactEmail;
    QString ContactTelephone; // digits as stored
    QString TIN;
    int Year = 0;
    // "&Include Transmitter Information": without it every token prints nothing.
    bool Include = true;
};

// The text a text record of the Form 4419 images prints: a text that does not begin with "~"
// unchanged, else the token's value. Every value but the e-mail address prints in capitals, and
// a token the form does not know prints as its own text in capitals.
QString Form4419Text(const QString& text, const T4419Values& values);

// "Form 4419 Print Options": the form, its general instructions, the first tax year and the
// contact's title. Print plays the images onto the chosen printer.
class Tfm4419Options : public TGDIBaseDlg
{
    Q_OBJECT
public:
    Tfm4419Options(TQYDM& dm, GdiPrintJob& job, QWidget* parent = nullptr);
    ~Tfm4419Options() override;

    // The command of the Print button.
    void Print();

    QSpinBox* yearSpinner() const { return m_year; }
    QLineEdit* titleEdit() const { return m_title; }
    // The values the tokens print now.
    T4419Values Values() const;

    static const QString JobTitle;

protected:
    void showEvent(QShowEvent* event) override;
    void applyFormRules() override;

private:
    // Plays one form image into the rectangle (inches from the paper's corner); false when the
    // image is missing and the user went on without it.
    bool playImage(const QString& formId, double left, double top, double width, double height,
                   const T4419Values& values);

    TQYDM& m_dm;
    GdiPrintJob& m_job;
    QSpinBox* m_year;
    QLineEdit* m_title;
};

// The transmitter editor's printer button: selects the forms printer of the current printer
// kind, posts the transmitter row when it is being edited, and runs the print options.
void PrintForm4419(TQYDM& dm, QWidget* parent = nullptr);

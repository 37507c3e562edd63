#pragma once

#include "irstools/IrsTaxFileView.h"

#include <QDialog>
#include <array>

class GdiPrintJob;
class QRadioButton;
class TQYDM;

// "Form 4804 Options": the type of files transmitted, then Form 4804 printed from the values
// the viewer collected from the file.
class Tfrm4804Opts : public QDialog
{
    Q_OBJECT
public:
    Tfrm4804Opts(TQYDM& dm, GdiPrintJob& job, const T4804Values& values, QWidget* parent = nullptr);
    ~Tfrm4804Opts() override;

    // 0 original, 1 test, 2 replacement, 3 correction.
    int TypeOfFiles() const;
    void SetTypeOfFiles(int type);
    // Prints the form with the chosen type; false when nothing was printed.
    bool Print();
    // Why the last print failed; empty when it did not.
    QString printError() const { return m_error; }

    std::array<QRadioButton*, 4> Types{};

private:
    TQYDM& m_dm;
    GdiPrintJob& m_job;
    T4804Values m_values;
    QString m_error;
};

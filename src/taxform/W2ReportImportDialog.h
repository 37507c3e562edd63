#pragma once

#include "IrstaxImportDialog.h"

// The options of the W2REPORT import: the IRSTAX import's dialog with the texts of the
// employer (RE) and employee (RW) records; wages and withholding are the amounts it asks about.
class TfmW2REPORT : public TfmIRSTAX
{
    Q_OBJECT
public:
    explicit TfmW2REPORT(QWidget* parent = nullptr);
    ~TfmW2REPORT() override;
    // The one instance of the program, made on first use.
    static TfmW2REPORT& instance();
};

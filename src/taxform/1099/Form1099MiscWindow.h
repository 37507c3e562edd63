#pragma once

#include "Form1099Window.h"

// The 1099-MISC entry window, the model of the 1099 family: all it has is its descriptor's.
class TqyMISC : public T1099Window
{
    Q_OBJECT
public:
    explicit TqyMISC(const TFormDescriptor& descriptor, QWidget* parent = nullptr);
    ~TqyMISC() override;
};

// The open 1099-MISC window; nullptr when there is none.
extern TqyMISC* qyMISC;

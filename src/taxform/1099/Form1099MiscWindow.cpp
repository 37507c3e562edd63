/*
 * Registers the 1099-MISC window in qyMISC while it lives, and clears the pointer only while it
 * still points at that window.
 */
#include "Form1099MiscWindow.h"

TqyMISC* qyMISC = nullptr;

TqyMISC::TqyMISC(const TFormDescriptor& descriptor, QWidget* parent)
    : T1099Window(descriptor, parent)
{
    qyMISC = this;
}

TqyMISC::~TqyMISC()
{
    if (qyMISC == this)
        qyMISC = nullptr;
}

// The W-2c window's text import: the framework's command over the W-2c's own reader.

#include "W2cWindow.h"

#include "forms/w2c/W2cTextImport.h"

std::unique_ptr<TTextImportReader> TW2cWindow::TextImportReader()
{
    return std::make_unique<TW2cTextImport>();
}

QString TW2cWindow::AgencyFileFilter() const
{
    return QString(); // the W-2c has no agency file to import
}

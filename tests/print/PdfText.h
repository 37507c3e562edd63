#pragma once

#include <QString>

// The text of a PDF file as pdftotext reads it (its layout kept, pages ended by form feeds);
// empty when the file cannot be read.
QString PdfText(const QString& file);
// The number of pages pdftotext finds.
int PdfPageCount(const QString& file);
// The size of the first page as pdfinfo gives it ("612 x 792 pts (letter)"); empty when the
// file cannot be read.
QString PdfPageSize(const QString& file);

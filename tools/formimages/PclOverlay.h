#pragma once

#include "FormLayout.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

// The PCL 5 side of the form layouts: the bitmap soft fonts that the overlays write with, and
// the overlay files that draw a form on plain paper for the laser printer kind.

struct SoftGlyph
{
    int left = 0, top = 0; // offsets of the bitmap from the reference point, in dots
    int width = 0, height = 0;
    int advance = 0; // dots
    QByteArray rows; // the bitmap, each row padded to whole bytes, most significant bit first
};

struct SoftFont
{
    int id = 0;
    bool proportional = true;
    bool bold = false;
    double points = 12;
    int symbolSet = 21; // 0U ASCII; 12 is 0L line draw
    QString name;       // ten letters
    std::map<int, SoftGlyph> glyphs;
    int baseline = 0, cellWidth = 0, cellHeight = 0;
};

// The seven fonts at 300 dots per inch: IDs 0-5 proportional ASCII (bold 14, 12, 10 and 8
// point, regular 8 and 6 point), ID 6 fixed 12 point at 10 characters per inch, whose "," and
// "+" are an empty and a ticked check box and "A", "D", "F" and "T" the bars of the Intelligent
// Mail barcode. Needs a GUI application (the glyphs are drawn with the Liberation fonts).
const std::vector<SoftFont>& softFonts();

// The soft-font download: a reset, each font (font ID, descriptor, characters, made
// permanent) and a reset.
QByteArray softFontStream();

// The text width in dots of a caption written in a soft font.
int softTextWidth(const SoftFont& font, const QByteArray& text);

// The PCL that draws the layout's overlay page (a reset and the page set-up of the laser
// layouts first), by its placement; forms names the layouts by form id (for "with").
QByteArray drawOverlay(const FormLayout& layout, const std::map<QString, FormLayout>& forms);

// Every overlay of the folder's layouts, stored in the overlay files' form, by file name.
std::map<QString, QByteArray> drawOverlays(const QString& layoutFolder);

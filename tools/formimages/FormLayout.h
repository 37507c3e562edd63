#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <stdexcept>
#include <vector>

// Layout files: one directive a line, "#" starts a comment line, a line ending in "\" goes on
// in the next. Positions and sizes are inches from the top left corner, y downwards; a text's
// y is its baseline; font sizes and pen widths are points.
//   form ID                 the FORMID the image is stored under (1-10 characters)
//   page W H                the image's size: the rectangle the printing windows play it into
//   include FILE            the lines of a shared part, relative to this file
//   font FACE SIZE [bold] [italic]   (a face with blanks in double quotes)
//   align left|center|right
//   pen WIDTH [solid|dotted|dashed]
//   line X1 Y1 X2 Y2 / hline Y X1 X2 / vline X Y1 Y2 / box X Y W H
//   shade X Y W H GREY      a filled rectangle without outline, GREY percent of black
//   text X Y CAPTION        "*" marks switch bold on and off: "*1* Rents"; "**" is an asterisk
//   token X Y ~NAME         where a value prints, in the font and alignment in force
//   check X Y ~NAME         a check box: the token in the tax font at the size in force
//   column X Y W [LEADING]  starts a flow of paragraphs at baseline Y, W wide
//   para TEXT               a paragraph wrapped into the column, "*" marks as in text
//   gap H                   extra space before the next paragraph
//   overlay FILE SLOTS      the PCL overlay drawn from this form, placed by its grid:
//   overlay-rows Y=ROW ...  each image y (inches) goes to that laser text row of the form's
//                           slot (a text written at row R stands between R and R + 1; 6 rows
//                           an inch); between anchors, and beyond the outer ones, linearly
//   overlay-columns X=COLUMN ...   the same across, in laser columns (tenths of an inch)
//   overlay-band-rows FROM TO Y=ROW ...   the rows of what starts at an image x from FROM up
//                           to TO (lines by their left or top end, texts by their reference
//                           point), where the form's boxes stand on other rows than beside them
//   overlay-band-columns FROM TO X=COLUMN ...   the columns of what starts at an image y from
//                           FROM up to TO (lines by their top or left end, boxes by their top,
//                           texts by their baseline), where a row of boxes is divided unlike the
//                           rows above it
//   overlay FILE SLOTS LEFT TOP SCALE [with FORMID]
//                           the PCL overlay drawn from this form: the page holds SLOTS forms,
//                           the first with its top left corner at LEFT, TOP inches of the PCL
//                           page, each one 11 / SLOTS inches below the one before; positions
//                           go down SCALE times as far as on the image (the overlay matches
//                           the rows of the laser layout). With FORMID, that form is drawn in
//                           the first slot as its own overlay draws it and this one once, at
//                           LEFT, TOP (the instructions page)
//   overlay-across N STEP   the page holds N forms side by side in each slot, STEP inches apart
//   overlay-lines-per-inch N   the rows of the laser layout are 1/N inch (6 or 8; 6 by default)
//   overlay-foot FILE DY    the items of another layout file, DY inches lower, drawn on the
//                           overlay only (the foot that the printing windows play as an image of
//                           its own)
// A file named *.overlay holds a layout that is drawn as a PCL overlay only, never stored as a
// form image.

struct LayoutFont
{
    QString face = QStringLiteral("Arial");
    double points = 6;
    bool bold = false;
    bool italic = false;

    bool operator==(const LayoutFont&) const = default;
};

enum class LayoutAlign { Left, Center, Right };
enum class LayoutStroke { Solid, Dotted, Dashed };

struct LayoutItem
{
    enum class Kind { Line, Box, Shade, Text };

    Kind kind = Kind::Line;
    QLineF line;            // Line
    QRectF rect;            // Box, Shade
    double penPoints = 0.5; // Line, Box
    LayoutStroke stroke = LayoutStroke::Solid;
    int greyPercent = 0; // Shade: 0 white .. 100 black
    QPointF at;          // Text: reference point on the baseline
    QString text;        // Text: caption or "~" token
    LayoutFont font;     // Text
    LayoutAlign align = LayoutAlign::Left;
    bool overlayOnly = false; // drawn on the PCL overlay, not in the form image
    // Text of a paragraph ("para"): its number in the file (-1: not of a paragraph), the left
    // and right edges of its column and the distance between its baselines, inches; the overlay
    // wraps the paragraph anew where the soft fonts would carry a line past the page's margin.
    int paragraph = -1;
    double flowLeft = 0, flowRight = 0, leading = 0;
};

// An image position and the laser row or column it lands on.
struct OverlayAnchor
{
    double image = 0; // inches
    double laser = 0; // rows or tenths of an inch
};

// The rows of a band of the form's columns.
struct OverlayBand
{
    double from = 0, to = 0; // image inches
    std::vector<OverlayAnchor> rows;
};

// Where a form's PCL overlay file draws it.
struct OverlayPlacement
{
    QString fileName; // "MISB.OVR"; empty: the form has no overlay
    int slotCount = 1;
    int across = 1;          // forms side by side
    double acrossInches = 0; // from one to the next
    int linesPerInch = 6;
    bool linear = true; // by left, top and scale; otherwise by the anchors
    double left = 0, top = 0, scale = 1;
    QString with; // the form drawn in the first slot of an instructions page
    std::vector<OverlayAnchor> rows, columns;
    std::vector<OverlayBand> bands;
    std::vector<OverlayBand> columnBands; // from, to: image y; rows: the columns
};

// A form copy as its layout file describes it, reduced to drawing primitives.
struct FormLayout
{
    QString formId;
    QSizeF pageInches;
    std::vector<LayoutItem> items;
    OverlayPlacement overlay;
};

// A layout file that cannot be drawn: the message names the file and line.
class FormLayoutError : public std::runtime_error
{
public:
    explicit FormLayoutError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Reads a layout file (with the files it includes) and checks it: a form id and page size,
// every item on the page, captions and tokens in the printers' 8-bit character set. Throws
// FormLayoutError. Paragraphs are wrapped with the metrics of the substituted fonts, so a
// GUI application has to exist.
FormLayout readFormLayout(const QString& path);

// The same for layout text held in memory; includes are looked up in baseDir.
FormLayout parseFormLayout(const QString& text, const QString& sourceName, const QString& baseDir);

// The width of a text in inches, as the player will draw it.
double layoutTextWidth(const LayoutFont& font, const QString& text);

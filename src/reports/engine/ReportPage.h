#pragma once

#include <QColor>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// Positions and sizes of the report engine are inches, from the paper's top left corner.

enum class TextAlign { Left, Right, Center };

struct TReportFont
{
    double points = 9;
    bool bold = false;
    bool underline = false;
    // A face of its own instead of the page's; the Intelligent Mail barcode face draws its bar
    // letters as bars.
    QString family;
};

// The paper of a report: its size, orientation, margins and the face its texts print in.
struct TPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::Letter;
    bool portrait = true;
    double top = 0.5, left = 0.5, right = 0.5, bottom = 0.75;
    QString fontFamily = QStringLiteral("Arial"); // a Windows face, mapped when drawn
    double paperWidth() const;
    double paperHeight() const;
};

// One thing drawn on a page: a text in its box (a box of width 0 is as wide as its text and
// ends at its left edge when right-aligned), or a filled rectangle when fill is valid.
struct TPageItem
{
    QRectF rect;
    QString text;
    TReportFont font;
    TextAlign align = TextAlign::Left;
    QColor fill;
};

// A generated page: what it draws, in drawing order.
struct TReportPage
{
    std::vector<TPageItem> items;
};

// Draws a page on a device of the given resolution; origin is where the paper's top left
// corner falls in the painter's coordinates.
void RenderReportPage(QPainter& painter, const TReportPage& page, const TPageSetup& setup,
                      double dotsPerInchX, double dotsPerInchY, QPointF origin = {});

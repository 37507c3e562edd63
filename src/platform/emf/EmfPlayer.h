#pragma once

#include "EmfFacePainter.h"
#include "EmfTypes.h"

#include <QHash>
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;

// Plays a form image onto any painter (printer, PDF, screen, image), the header's frame
// scaled into a target rectangle. Every record is played as a device context would play it,
// except the wide-text records: each of those goes through the text callback and what it
// returns is drawn again at the record's reference point in the font, colour and alignment
// selected, without the record's own rectangle, clipping or character spacing. That is where
// the printing windows put a return's values in place of the "~" tokens.
//
// Drawn: mapping modes, window/viewport, world transforms, SaveDC/RestoreDC, pens, brushes
// (solid, hatched, pattern), fonts, stock objects, colours, background mode, text alignment,
// lines, rectangles, rounded rectangles, ellipses, arcs, chords, pies, polylines, polygons,
// poly-polygons, Béziers (16- and 32-bit points), paths (fill, stroke, both, clip), clip
// rectangles and regions, ExtTextOutA/W and device-independent bitmaps.
// Skipped: palettes, mix modes (SetROP2) and raster operations other than copy, colour
// adjustment, SetPixelV, flood fill, PolyDraw, PolyTextOut, region painting, masked and
// parallelogram blits, comments (EMF+ records included; their GDI twins are drawn).
class EmfPlayer
{
public:
    // Given each wide-text record, returns the text to draw in its place: the record's own
    // text unchanged, a replacement, or an empty text to draw nothing. The player draws what
    // it is given; narrowing a text to the ANSI code page, as the printing windows do, is
    // the callback's.
    using TextCallback = std::function<QString(const EmfTextItem&)>;

    explicit EmfPlayer(EmfDocument document);

    const EmfDocument& document() const { return m_document; }
    void setTextCallback(TextCallback callback) { m_textCallback = std::move(callback); }
    // Texts in this face (compared without case) are drawn by the face painter instead of a
    // font. The tax font's check boxes are set up from the start.
    void setFacePainter(const QString& faceName, std::shared_ptr<const EmfFacePainter> painter);

    // Plays every record. The painter's state (transform, clip, pen, brush, font) is the same
    // afterwards; drawing is not clipped to the target. False when the image is damaged (a
    // text stretched beyond what a font can be drawn at): playing stops there, and what was
    // drawn is not the form.
    bool play(QPainter& painter, const QRectF& target) const;

    // The transform from the reference device's pixels to the painter's coordinates that
    // play() uses for target: the header's frame onto the rectangle.
    QTransform deviceToTarget(const QRectF& target) const;

private:
    const EmfFacePainter& facePainter(const QString& faceName) const;

    EmfDocument m_document;
    TextCallback m_textCallback;
    QHash<QString, std::shared_ptr<const EmfFacePainter>> m_facePainters;
    SystemFacePainter m_systemFace;

    friend class EmfPlayback;
};

#pragma once

#include "EmfMapping.h"
#include "EmfTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// Writes an enhanced metafile record by record, the way a device context records one: the
// calls mirror the GDI calls, coordinates are logical units under the mapping the caller has
// set, and finish() returns the bytes with header and end-of-file record filled in (file size,
// record count, object-table size, bounds of everything drawn in device pixels).
//
// The reference device has 100 pixels to the millimetre unless the caller gives another, so in
// the default mapping mode one logical unit is .01 mm, the unit of the frame.
class EmfWriter
{
public:
    struct Device
    {
        QSize pixels;
        QSize millimeters;
    };

    // frame: the picture in .01 mm, edges inclusive, as the header stores it.
    explicit EmfWriter(const EmfRectL& frame);
    EmfWriter(const EmfRectL& frame, const Device& device);

    // Points go into the 16-bit record variants whenever they fit (the default), or never.
    void setCompactPoints(bool compact) { m_compact = compact; }

    // Objects: each create returns its index in the object table (from 1; a deleted index is
    // given out again).
    quint32 createPen(quint32 style, qint32 width, const QColor& color);
    quint32 createExtPen(quint32 style, quint32 width, const QColor& color,
                         const QList<quint32>& dashes = {});
    quint32 createBrush(quint32 style, const QColor& color, quint32 hatch = 0);
    quint32 createFont(const EmfLogFont& font);
    void selectObject(quint32 handle);
    void selectStockObject(EmfStock stock);
    void deleteObject(quint32 handle);

    // State.
    void setMapMode(EmfMapMode mode);
    void setWindowOrg(const QPoint& origin);
    void setWindowExt(const QSize& extent);
    void setViewportOrg(const QPoint& origin);
    void setViewportExt(const QSize& extent);
    void setWorldTransform(const QTransform& xform);
    void modifyWorldTransform(const QTransform& xform, EmfXformMode mode);
    void saveDC();
    void restoreDC(qint32 which = -1); // negative: relative to the latest save
    void setTextColor(const QColor& color);
    void setBkColor(const QColor& color);
    void setBkMode(EmfBkMode mode);
    void setTextAlign(quint32 align);
    void setPolyFillMode(EmfFillMode mode);

    // Drawing.
    void moveTo(const QPoint& point);
    void lineTo(const QPoint& point);
    void rectangle(const EmfRectL& box);
    void roundRect(const EmfRectL& box, const QSize& corner);
    void ellipse(const EmfRectL& box);
    // Parts of the ellipse in box, counter-clockwise from the radial through start to the
    // radial through end: the curve, the curve closed by its chord, the pie slice.
    void arc(const EmfRectL& box, const QPoint& start, const QPoint& end);
    void chord(const EmfRectL& box, const QPoint& start, const QPoint& end);
    void pie(const EmfRectL& box, const QPoint& start, const QPoint& end);
    void polyline(const QPolygon& points);
    void polygon(const QPolygon& points);
    void polyPolygon(const QList<QPolygon>& polygons);
    void polyBezier(const QPolygon& points); // start point, then three points per curve
    void stretchDIBits(const QPoint& destOrigin, const QSize& destSize, const QImage& image);

    // Paths and clipping.
    void beginPath();
    void endPath();
    void closeFigure();
    void strokePath();
    void fillPath();
    void strokeAndFillPath();
    void intersectClipRect(const EmfRectL& rect);
    void selectClipPath(EmfRegionMode mode);
    // A clip region of rectangles in device pixels; Copy with none removes the clip.
    void selectClipRegion(EmfRegionMode mode, const QList<EmfRectL>& deviceRects);

    // A wide-text record (EMR_EXTTEXTOUTW) at its reference point, in the font, colour and
    // alignment selected. dx holds one advance per character in logical units; without it the
    // advances are measured in the substituted face (estimated when no GUI application runs).
    void textOut(const QPoint& reference, const QString& text, const QList<qint32>& dx = {});

    // The whole file. Ends the recording: later calls return the same bytes.
    QByteArray finish();

private:
    struct State
    {
        EmfMapping mapping;
        qint32 penWidth = 0;
        EmfLogFont font;
        quint32 textAlign = 0;
    };

    void begin(EmfType type);
    void end();
    void u32(quint32 v);
    void i32(qint32 v);
    void i16(qint16 v);
    void f32(float v);
    void rectL(const EmfRectL& r);
    void pointL(const QPoint& p);
    void colorRef(const QColor& c);
    void xform(const QTransform& t);
    void value(EmfType type, quint32 v);
    quint32 allocateHandle();
    void poly(EmfType type32, EmfType type16, const QPolygon& points);
    void boxRecord(EmfType type, const EmfRectL& box, const QPoint& startRadial,
                   const QPoint& endRadial);
    EmfRectL deviceBounds(const QRectF& logical, bool withPen);
    void addBounds(const EmfRectL& device);
    bool fits16(const QPolygon& points) const;

    EmfRectL m_frame;
    Device m_device;
    bool m_compact = true;
    QByteArray m_body;
    qsizetype m_recordStart = 0;
    int m_records = 0;
    QList<bool> m_used{true}; // index 0 is the metafile itself
    quint32 m_maxHandle = 0;
    QHash<quint32, qint32> m_penWidths;
    QHash<quint32, EmfLogFont> m_fonts;
    State m_state;
    QList<State> m_saved;
    bool m_inPath = false;
    QRectF m_pathBounds;
    QPoint m_position;
    EmfRectL m_bounds;
    bool m_haveBounds = false;
    QByteArray m_finished;
};

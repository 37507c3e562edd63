/*
 * Records QPainter calls as PaintOp values instead of drawing them. The device hands QPainter a
 * RecordingEngine. QPainter passes transform, pen and brush changes to updateState, which caches
 * them. Each draw call turns its geometry into a QPainterPath, maps it by the cached transform,
 * and appends a PaintOp carrying the cached pen and brush. Tests then read ops() in call order,
 * filter by kind, or collect the texts. metric() reports a fixed 96 dpi device of the given pixel
 * size so that QPainter can size against it.
 */
#include "RecordingPaintDevice.h"

#include <QTextItem>

#include <cmath>

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    // AllFeatures tells QPainter that this engine handles every primitive, so QPainter does not
    // break shapes down itself and each call arrives here as it was made.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Kept in call order and never cleared in this code, so one device records every painter
    // session run on it.
    QList<PaintOp> ops;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the transform, pen and brush are cached. Clip, font and render hints are not recorded
    // in any op.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }

    void drawPath(const QPainterPath& path) override { add(PaintOp::Kind::Path, path); }

    // PolylineMode stays open and is tagged Polyline. Every other mode closes the subpath and is
    // tagged Polygon, and the fill rule itself is not kept.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        add(mode == PolylineMode ? PaintOp::Kind::Polyline : PaintOp::Kind::Polygon, path);
    }

    // Each line becomes its own op, so a call with three lines records three Line ops.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path(lines[i].p1());
            path.lineTo(lines[i].p2());
            add(PaintOp::Kind::Line, path);
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            add(PaintOp::Kind::Rect, path);
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        QPainterPath path;
        path.addEllipse(rect);
        add(PaintOp::Kind::Ellipse, path);
    }

    // A text op has an empty shape: its position is origin, already mapped to device pixels.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        PaintOp op;
        op.kind = PaintOp::Kind::Text;
        op.pen = m_pen;
        op.brush = m_brush;
        op.text = item.text();
        op.origin = m_transform.map(p);
        const QFont font = item.font();
        // pixelSize() is not positive for a font sized in points, so the point size is then taken
        // as it is, with no dpi conversion.
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        // hypot(m21, m22) is the length of the mapped y unit vector, so rotation leaves it alone.
        // For example, scale(2, 3) with a 12 pt font gives em = 36.
        op.em = size * std::hypot(m_transform.m21(), m_transform.m22());
        op.family = font.family();
        // This is the angle of the mapped x axis. Device y grows downward, so a positive angle
        // turns clockwise on screen: rotate(30) gives m11 = cos 30 and m12 = sin 30, hence 30.
        op.angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180 / M_PI;
        ops.append(op);
    }

    // Pixmaps and images are both recorded only by their target rectangle. The pixels and the
    // source rectangle are dropped.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        QPainterPath path;
        path.addRect(r);
        add(PaintOp::Kind::Image, path);
    }

    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        QPainterPath path;
        path.addRect(r);
        add(PaintOp::Kind::Image, path);
    }

private:
    // Cosmetic pens are already in device pixels and keep their width. Other pens are scaled by
    // sqrt(|det|), the mean linear scale: under scale(2, 8) the determinant is 16, so a 0.5 pen
    // becomes 2.
    void add(PaintOp::Kind kind, const QPainterPath& path)
    {
        PaintOp op;
        op.kind = kind;
        op.shape = m_transform.map(path);
        op.pen = m_pen;
        op.brush = m_brush;
        op.penWidth = m_pen.widthF() *
                      (m_pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(m_transform.determinant())));
        ops.append(op);
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
};

} // namespace

// The device owns the engine for its whole life, and paintEngine() always returns this one
// instance.
RecordingPaintDevice::RecordingPaintDevice(QSize size)
    : m_size(size), m_engine(std::make_unique<RecordingEngine>())
{
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const QList<PaintOp>& RecordingPaintDevice::ops() const
{
    // The static_cast holds because the constructor is the only place m_engine is set, and it sets
    // a RecordingEngine.
    return static_cast<RecordingEngine*>(m_engine.get())->ops;
}

// Returns copies of the matching ops, in recorded order.
QList<PaintOp> RecordingPaintDevice::ops(PaintOp::Kind kind) const
{
    QList<PaintOp> out;
    for (const PaintOp& op : ops()) {
        if (op.kind == kind)
            out.append(op);
    }
    return out;
}

QStringList RecordingPaintDevice::texts() const
{
    QStringList out;
    for (const PaintOp& op : ops(PaintOp::Kind::Text))
        out.append(op.text);
    return out;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Pixels are converted to millimetres at 96 dpi, as px × 25.4 / 96, and integer division
        // truncates: 1000 px gives 264, not 264.58.
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // Logical and physical dpi both read 96, matching the millimetre figures above.
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The scaled ratio is the ratio times devicePixelRatioFScale(), and with a ratio of 1 that
        // is the scale constant itself.
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

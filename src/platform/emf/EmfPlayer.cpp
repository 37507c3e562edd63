/*
 * Replays a parsed metafile's records onto a QPainter. EmfPlayer::play saves the painter and
 * builds an EmfPlayback, which captures the painter's transform and clip. The playback then runs
 * the records in order through play() and the painter is restored afterwards. EmfPlayback keeps
 * the device-context state, a stack of SaveDC copies, a table of created objects by handle and a
 * path being recorded. Before each drawing it sets the painter's transform to logical, then
 * device, then target, then the caller's base. Text goes through a face painter chosen by face
 * name. A font stretch outside the allowed range marks the image damaged and stops playback.
 */
#include "EmfPlayer.h"

#include "EmfMapping.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Any other arc direction value counts as counter-clockwise in arcSweep, including the state's
// starting value of 1.
constexpr quint32 kClockwise = 2;        // SetArcDirection
constexpr quint32 kPatCopy = 0x00F00021; // raster operations of a blit without a bitmap
constexpr quint32 kBlackness = 0x00000042;
constexpr quint32 kWhiteness = 0x00FF0062;
constexpr double kDefaultFontPoints = 12; // a logical font of height 0
// Past this horizontal stretch of a text (either way) Qt's font engine fails. No form's font
// asks for a width this far from its face's own, so an image whose font does is damaged.
constexpr double kMaxTextStretch = 64;

// Stand-in for "everything" when a clip must be built from an exclusion.
const QRectF kEverywhere(-1e7, -1e7, 2e7, 2e7);

// SaveDC copies all of this and RestoreDC brings it back whole, clip included. An empty clip means
// nothing restricts drawing. Keeping the clip in device pixels means later mapping changes do not
// move it.
struct DcState
{
    EmfMapping mapping;
    EmfPenParams pen;
    EmfBrushParams brush;
    EmfLogFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    quint32 bkMode = quint32(EmfBkMode::Opaque);
    quint32 textAlign = 0;
    quint32 fillMode = quint32(EmfFillMode::Alternate);
    quint32 arcDirection = 1;
    QPointF position;
    std::optional<QPainterPath> clip; // reference-device pixels
};

EmfPenParams penOf(quint32 style, const QColor& color)
{
    EmfPenParams pen;
    pen.style = style;
    pen.color = color;
    return pen;
}

EmfBrushParams brushOf(quint32 style, const QColor& color)
{
    EmfBrushParams brush;
    brush.style = style;
    brush.color = color;
    return brush;
}

QPolygonF toF(const QPolygon& polygon)
{
    return QPolygonF(polygon);
}

Qt::PenCapStyle capOf(quint32 style)
{
    switch (style & EmfPenStyle::EndCapMask) {
    case EmfPenStyle::EndCapSquare:
        return Qt::SquareCap;
    case EmfPenStyle::EndCapFlat:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinOf(quint32 style)
{
    switch (style & EmfPenStyle::JoinMask) {
    case EmfPenStyle::JoinBevel:
        return Qt::BevelJoin;
    case EmfPenStyle::JoinMiter:
        return Qt::MiterJoin;
    default:
        return Qt::RoundJoin;
    }
}

// The style's line bits choose the dash pattern, and its end-cap and join bits go through capOf
// and joinOf. Cap and join values not listed become round.
QPen qtPen(const EmfPenParams& pen)
{
    const quint32 line = pen.style & EmfPenStyle::StyleMask;
    if (line == EmfPenStyle::Null)
        return Qt::NoPen;
    // Width 0 is one device pixel whatever the transform, which is Qt's cosmetic pen.
    QPen out(pen.color, pen.width, Qt::SolidLine, capOf(pen.style), joinOf(pen.style));
    switch (line) {
    case EmfPenStyle::Dash:
        out.setStyle(Qt::DashLine);
        break;
    case EmfPenStyle::Dot:
    case EmfPenStyle::Alternate:
        out.setStyle(Qt::DotLine);
        break;
    case EmfPenStyle::DashDot:
        out.setStyle(Qt::DashDotLine);
        break;
    case EmfPenStyle::DashDotDot:
        out.setStyle(Qt::DashDotDotLine);
        break;
    case EmfPenStyle::UserStyle:
        // User-style entries are lengths in logical units, but QPen counts dashes in pen widths.
        // Each entry is therefore divided by the width (at least 1) and floored at 0.01. An odd
        // count is padded with the last entry, because Qt takes dash and gap pairs. Example: width
        // 2 with entries 6,2,2 gives 3,1,1,1.
        if (pen.styleEntries.size() >= 2) {
            QList<qreal> dashes;
            const qreal unit = qMax<quint32>(pen.width, 1);
            for (quint32 entry : pen.styleEntries)
                dashes.append(qMax<qreal>(entry / unit, 0.01));
            if (dashes.size() % 2 != 0)
                dashes.append(dashes.last());
            out.setDashPattern(dashes);
        }
        break;
    default:
        break;
    }
    return out;
}

QBrush qtBrush(const EmfBrushParams& brush)
{
    switch (brush.style) {
    case EmfBrushStyle::Solid:
        return QBrush(brush.color);
    case EmfBrushStyle::Hatched: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch indices 0..5 map in order onto the Qt patterns, and any larger index fills solid.
        return QBrush(brush.color, brush.hatch < 6 ? kHatches[brush.hatch] : Qt::SolidPattern);
    }
    case EmfBrushStyle::Pattern:
    case EmfBrushStyle::DibPattern:
    case EmfBrushStyle::DibPatternPt:
        // A pattern brush whose image is null draws nothing.
        return brush.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(brush.pattern);
    default:
        return Qt::NoBrush;
    }
}

// The parametric angle (degrees, counter-clockwise) at which the radial from the box's centre
// through point meets the ellipse inscribed in the box.
double ellipseAngle(const QRectF& box, const QPointF& point)
{
    const QPointF d = point - box.center();
    // The radii are floored at 1e-9 so a flat box does not divide by zero. y is negated to match
    // QPainterPath::arcTo, whose angles run counter-clockwise on a y-down surface. Example: box
    // (0,0,100,50) with point (50,0) gives d=(0,-25) and 90°.
    const double rx = qMax(box.width() / 2, 1e-9), ry = qMax(box.height() / 2, 1e-9);
    return std::atan2(-d.y() / ry, d.x() / rx) * 180 / M_PI;
}

double arcSweep(double start, double end, quint32 direction)
{
    // start and end lie in (-180,180]. Clockwise brings the sweep into [-360,0), and otherwise
    // into (0,360], so equal angles draw a full ellipse. Example: 0 to 90 gives 90
    // counter-clockwise and -270 clockwise.
    double sweep = end - start;
    if (direction == kClockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    return sweep;
}

} // namespace

// One run of play(): the device context and the painter it draws on.
class EmfPlayback
{
public:
    // The caller's transform and clip are captured first. Every later transform is composed onto
    // m_base, and every clip change restarts from the caller's clip. The pen and brush start as a
    // black solid pen and a white solid brush.
    EmfPlayback(const EmfPlayer& player, QPainter& painter, const QRectF& target)
        : m_player(player), m_painter(painter), m_base(painter.transform()),
          m_toTarget(player.deviceToTarget(target)), m_hadClip(painter.hasClipping()),
          m_callerClip(m_hadClip ? painter.clipPath() : QPainterPath())
    {
        const EmfHeader& h = player.document().header;
        m_pixelsPerMm = pixelsPerMm(h);
        m_state.mapping = EmfMapping(m_pixelsPerMm);
        m_state.pen = penOf(EmfPenStyle::Solid, Qt::black);
        m_state.brush = brushOf(EmfBrushStyle::Solid, Qt::white);
    }

    // False when the image proved damaged; playing stops at the record that showed it.
    bool run()
    {
        const QList<EmfRecord>& records = m_player.document().records;
        // The loop ends after the record that set m_damaged, so later records are never played.
        for (int i = 0; i < records.size() && !m_damaged; ++i)
            play(records.at(i), i);
        return !m_damaged;
    }

    // Device pixels over physical size, using the micrometre fields when usable and the millimetre
    // fields otherwise. Example: 2480 px over 210000 µm gives about 11.81 px/mm. With neither
    // usable the result is 1.
    static QSizeF pixelsPerMm(const EmfHeader& h)
    {
        if (h.micrometers.width() > 0 && h.micrometers.height() > 0 && h.device.isValid())
            return QSizeF(h.device.width() * 1000.0 / h.micrometers.width(),
                          h.device.height() * 1000.0 / h.micrometers.height());
        if (h.millimeters.width() > 0 && h.millimeters.height() > 0 && h.device.isValid())
            return QSizeF(double(h.device.width()) / h.millimeters.width(),
                          double(h.device.height()) / h.millimeters.height());
        return QSizeF(1, 1);
    }

private:
    // The caller's base comes last in useLogical, so shapes given in logical units land inside the
    // caller's coordinate system and target rectangle.
    QTransform logicalToTarget() const { return m_state.mapping.toDevice() * m_toTarget; }
    void useLogical() { m_painter.setTransform(logicalToTarget() * m_base); }

    void play(const EmfRecord& r, int index);
    void select(quint32 handle);
    void drawShape(const QPainterPath& shape, bool fill, bool stroke);
    void poly(const EmfRecord& r, const EmfPolyParams& p);
    void box(const EmfRecord& r, const EmfBoxParams& p);
    void endPathDrawing(bool fill, bool stroke);
    void combineClip(const QPainterPath& device, quint32 mode);
    void applyClip();
    void bitmap(const EmfBitmapParams& p);
    void text(const EmfTextParams& p, bool wide, int index);
    void drawText(const QString& text, const QPointF& reference, const EmfTextParams* options);

    const EmfPlayer& m_player;
    QPainter& m_painter;
    QTransform m_base;
    QTransform m_toTarget;
    bool m_hadClip;
    QPainterPath m_callerClip;
    QSizeF m_pixelsPerMm;
    DcState m_state;
    QList<DcState> m_saved;
    QHash<quint32, EmfParams> m_objects;
    bool m_inPath = false;
    bool m_damaged = false;
    QPainterPath m_path; // logical units
};

// Stock handles carry EmfStockFlag and set fixed objects; the DC brush becomes white and the DC
// pen black. Other handles are looked up in the table filled by the create records. An unknown
// handle, or a stock value not listed, leaves the state unchanged. The object is copied into the
// state, so deleting it later does not change what is selected.
void EmfPlayback::select(quint32 handle)
{
    if (handle & EmfStockFlag) {
        switch (EmfStock(handle)) {
        case EmfStock::WhiteBrush:
        case EmfStock::DcBrush:
            m_state.brush = brushOf(EmfBrushStyle::Solid, Qt::white);
            break;
        case EmfStock::LtGrayBrush:
            m_state.brush = brushOf(EmfBrushStyle::Solid, QColor(192, 192, 192));
            break;
        case EmfStock::GrayBrush:
            m_state.brush = brushOf(EmfBrushStyle::Solid, QColor(128, 128, 128));
            break;
        case EmfStock::DkGrayBrush:
            m_state.brush = brushOf(EmfBrushStyle::Solid, QColor(64, 64, 64));
            break;
        case EmfStock::BlackBrush:
            m_state.brush = brushOf(EmfBrushStyle::Solid, Qt::black);
            break;
        case EmfStock::NullBrush:
            m_state.brush = brushOf(EmfBrushStyle::Null, Qt::black);
            break;
        case EmfStock::WhitePen:
            m_state.pen = penOf(EmfPenStyle::Solid, Qt::white);
            break;
        case EmfStock::BlackPen:
        case EmfStock::DcPen:
            m_state.pen = penOf(EmfPenStyle::Solid, Qt::black);
            break;
        case EmfStock::NullPen:
            m_state.pen = penOf(EmfPenStyle::Null, Qt::black);
            break;
        case EmfStock::OemFixedFont:
        case EmfStock::AnsiFixedFont:
        case EmfStock::SystemFixedFont:
            // The fixed-pitch stock fonts differ from the other stock fonts only by naming Courier
            // New; the others keep an empty face name.
            m_state.font = EmfLogFont{};
            m_state.font.faceName = QStringLiteral("Courier New");
            break;
        case EmfStock::AnsiVarFont:
        case EmfStock::SystemFont:
        case EmfStock::DeviceDefaultFont:
        case EmfStock::DefaultGuiFont:
            m_state.font = EmfLogFont{};
            break;
        default:
            break;
        }
        return;
    }
    const auto it = m_objects.constFind(handle);
    if (it == m_objects.constEnd())
        return;
    if (auto* pen = std::get_if<EmfPenParams>(&*it))
        m_state.pen = *pen;
    else if (auto* brush = std::get_if<EmfBrushParams>(&*it))
        m_state.brush = *brush;
    else if (auto* font = std::get_if<EmfFontParams>(&*it))
        m_state.font = font->font;
}

void EmfPlayback::drawShape(const QPainterPath& shape, bool fill, bool stroke)
{
    useLogical();
    QPainterPath filled = shape;
    // The Winding poly fill mode gives WindingFill, and any other value gives OddEvenFill. In the
    // hatched case the background pass runs first, so the hatch lines are drawn over it.
    filled.setFillRule(m_state.fillMode == quint32(EmfFillMode::Winding) ? Qt::WindingFill
                                                                         : Qt::OddEvenFill);
    if (fill && m_state.brush.style == EmfBrushStyle::Hatched &&
        m_state.bkMode == quint32(EmfBkMode::Opaque)) {
        // An opaque background shows between the hatch lines.
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(m_state.bkColor);
        m_painter.drawPath(filled);
    }
    m_painter.setPen(stroke ? qtPen(m_state.pen) : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? qtBrush(m_state.brush) : QBrush(Qt::NoBrush));
    m_painter.drawPath(filled);
}

void EmfPlayback::poly(const EmfRecord& r, const EmfPolyParams& p)
{
    if (p.polygons.isEmpty())
        return;
    // Single-polygon records use only the first polygon, while the poly-poly cases below walk
    // every part.
    const QPolygonF points = toF(p.polygons.first());
    switch (r.type) {
    case EmfType::Polyline:
    case EmfType::Polyline16:
        if (points.isEmpty())
            return;
        if (m_inPath) {
            m_path.moveTo(points.first());
            for (qsizetype i = 1; i < points.size(); ++i)
                m_path.lineTo(points.at(i));
        } else {
            useLogical();
            m_painter.setPen(qtPen(m_state.pen));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPolyline(points);
        }
        return;
    case EmfType::PolylineTo:
    case EmfType::PolylineTo16: {
        // The line starts from the current position, and its last point becomes the new position.
        // Inside a path, a moveTo is added only when the path does not already end there, so
        // consecutive PolylineTo records join into one figure.
        QPolygonF line = points;
        line.prepend(m_state.position);
        if (m_inPath) {
            if (m_path.elementCount() == 0 || m_path.currentPosition() != m_state.position)
                m_path.moveTo(m_state.position);
            for (qsizetype i = 1; i < line.size(); ++i)
                m_path.lineTo(line.at(i));
        } else {
            useLogical();
            m_painter.setPen(qtPen(m_state.pen));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPolyline(line);
        }
        if (!points.isEmpty())
            m_state.position = points.last();
        return;
    }
    case EmfType::Polygon:
    case EmfType::Polygon16:
        if (points.size() < 2)
            return;
        if (m_inPath) {
            m_path.addPolygon(points);
            m_path.closeSubpath();
        } else {
            useLogical();
            m_painter.setPen(qtPen(m_state.pen));
            m_painter.setBrush(qtBrush(m_state.brush));
            // A hatched brush goes through drawShape so its opaque background is painted under the
            // hatch.
            if (m_state.brush.style == EmfBrushStyle::Hatched) {
                QPainterPath shape;
                shape.addPolygon(points);
                shape.closeSubpath();
                drawShape(shape, true, true);
            } else {
                m_painter.drawPolygon(points, m_state.fillMode == quint32(EmfFillMode::Winding)
                                                  ? Qt::WindingFill
                                                  : Qt::OddEvenFill);
            }
        }
        return;
    case EmfType::PolyBezier:
    case EmfType::PolyBezier16:
    case EmfType::PolyBezierTo:
    case EmfType::PolyBezierTo16: {
        // PolyBezier takes its first point as the start, and each following three points give two
        // controls and an end. PolyBezierTo starts from the current position, and all its points
        // form triples. Points short of a full triple are ignored. Example: 7 points give 2 curves
        // in either case, and PolyBezierTo leaves its last point unused.
        const bool continuing =
            r.type == EmfType::PolyBezierTo || r.type == EmfType::PolyBezierTo16;
        QPainterPath curve;
        qsizetype i = 0;
        if (continuing) {
            curve.moveTo(m_state.position);
        } else {
            curve.moveTo(points.first());
            i = 1;
        }
        for (; i + 2 < points.size(); i += 3)
            curve.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
        if (continuing)
            m_state.position = curve.currentPosition();
        if (m_inPath) {
            // connectPath continues the open figure when the path already ends at the curve's
            // start; otherwise the curve begins a new subpath.
            if (continuing && m_path.elementCount() > 0 &&
                m_path.currentPosition() == curve.elementAt(0))
                m_path.connectPath(curve);
            else
                m_path.addPath(curve);
        } else {
            // Béziers outside a path are only stroked, never filled.
            drawShape(curve, false, true);
        }
        return;
    }
    case EmfType::PolyPolyline:
    case EmfType::PolyPolyline16:
        for (const QPolygon& part : p.polygons) {
            if (part.isEmpty())
                continue;
            if (m_inPath) {
                m_path.moveTo(part.first());
                for (qsizetype i = 1; i < part.size(); ++i)
                    m_path.lineTo(part.at(i));
            } else {
                useLogical();
                m_painter.setPen(qtPen(m_state.pen));
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawPolyline(toF(part));
            }
        }
        return;
    case EmfType::PolyPolygon:
    case EmfType::PolyPolygon16: {
        // Parts with fewer than 2 points are dropped. Each remaining part is closed as its own
        // subpath, so the fill mode decides how overlapping parts combine.
        QPainterPath shape;
        for (const QPolygon& part : p.polygons) {
            if (part.size() < 2)
                continue;
            shape.addPolygon(toF(part));
            shape.closeSubpath();
        }
        if (m_inPath)
            m_path.addPath(shape);
        else
            drawShape(shape, true, true);
        return;
    }
    default:
        return;
    }
}

void EmfPlayback::box(const EmfRecord& r, const EmfBoxParams& p)
{
    const QRectF rect = p.box.toRectF();
    QPainterPath shape;
    bool fill = true;
    switch (r.type) {
    case EmfType::Rectangle:
        // A plain rectangle is drawn directly. Inside a path, or with a hatched brush that needs
        // its background, it goes through a QPainterPath.
        if (!m_inPath && m_state.brush.style != EmfBrushStyle::Hatched) {
            useLogical();
            m_painter.setPen(qtPen(m_state.pen));
            m_painter.setBrush(qtBrush(m_state.brush));
            m_painter.drawRect(rect);
            return;
        }
        shape.addRect(rect);
        break;
    case EmfType::Ellipse:
        shape.addEllipse(rect);
        break;
    case EmfType::RoundRect:
        // The corner size gives the full width and height of the corner ellipse, whereas
        // addRoundedRect takes radii, so both are halved.
        shape.addRoundedRect(rect, qAbs(p.corner.width()) / 2.0, qAbs(p.corner.height()) / 2.0);
        break;
    case EmfType::Arc:
    case EmfType::ArcTo:
    case EmfType::Chord:
    case EmfType::Pie: {
        // The start and end points only give directions, as radials from the box's centre. Pie
        // runs from the centre along the arc and back. Arc and Chord start on the arc. ArcTo first
        // draws a line from the current position to the arc, then leaves the position at the arc's
        // end. Only Chord and Pie are filled.
        const double start = ellipseAngle(rect, p.start);
        const double end = ellipseAngle(rect, p.end);
        const double sweep = arcSweep(start, end, m_state.arcDirection);
        if (r.type == EmfType::Pie) {
            shape.moveTo(rect.center());
            shape.arcTo(rect, start, sweep);
            shape.closeSubpath();
        } else {
            if (r.type == EmfType::ArcTo)
                shape.moveTo(m_state.position);
            else
                shape.arcMoveTo(rect, start);
            shape.arcTo(rect, start, sweep);
            if (r.type == EmfType::Chord)
                shape.closeSubpath();
        }
        fill = r.type == EmfType::Chord || r.type == EmfType::Pie;
        if (r.type == EmfType::ArcTo)
            m_state.position = shape.currentPosition();
        break;
    }
    default:
        return;
    }
    if (m_inPath)
        m_path.addPath(shape);
    else
        drawShape(shape, fill, true);
}

void EmfPlayback::endPathDrawing(bool fill, bool stroke)
{
    // An empty path draws nothing. Either way the path is cleared, so each fill or stroke record
    // consumes it.
    if (!m_path.isEmpty())
        drawShape(m_path, fill, stroke);
    m_path = QPainterPath();
}

// Combines a region in device pixels with the clip by region mode. A missing clip means everything
// is visible: And then takes the region, and Or leaves drawing unclipped. Xor and Diff take the
// kEverywhere rectangle minus the region. Copy replaces the clip. The painter is updated at the
// end.
void EmfPlayback::combineClip(const QPainterPath& device, quint32 mode)
{
    const std::optional<QPainterPath>& clip = m_state.clip;
    QPainterPath everywhere;
    everywhere.addRect(kEverywhere);
    switch (EmfRegionMode(mode)) {
    case EmfRegionMode::And:
        m_state.clip = clip ? clip->intersected(device) : device;
        break;
    case EmfRegionMode::Or:
        if (clip)
            m_state.clip = clip->united(device);
        break;
    case EmfRegionMode::Xor:
        m_state.clip = clip ? clip->united(device).subtracted(clip->intersected(device))
                            : everywhere.subtracted(device);
        break;
    case EmfRegionMode::Diff:
        m_state.clip = (clip ? *clip : everywhere).subtracted(device);
        break;
    case EmfRegionMode::Copy:
        m_state.clip = device;
        break;
    }
    applyClip();
}

void EmfPlayback::applyClip()
{
    // Each call starts again from the caller's clip, so earlier narrowing does not build up. The
    // state's clip is then intersected under the target transform alone, because it is held in
    // device pixels.
    m_painter.setTransform(m_base);
    if (m_hadClip)
        m_painter.setClipPath(m_callerClip, Qt::ReplaceClip);
    else
        m_painter.setClipping(false);
    if (m_state.clip) {
        m_painter.setTransform(m_toTarget * m_base);
        m_painter.setClipPath(*m_state.clip, m_hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
}

void EmfPlayback::bitmap(const EmfBitmapParams& p)
{
    // The destination is in logical units and is drawn under the logical transform.
    const QRectF dest = QRectF(p.destOrigin, QSizeF(p.destSize));
    useLogical();
    if (p.image.isNull()) {
        // A blit without a source paints the destination from the brush or in one colour.
        m_painter.setPen(Qt::NoPen);
        // Without an image, only the three listed raster operations paint; any other leaves the
        // destination untouched.
        if (p.rasterOp == kPatCopy)
            m_painter.setBrush(qtBrush(m_state.brush));
        else if (p.rasterOp == kBlackness)
            m_painter.setBrush(Qt::black);
        else if (p.rasterOp == kWhiteness)
            m_painter.setBrush(Qt::white);
        else
            return;
        m_painter.drawRect(dest.normalized());
        return;
    }
    QImage image = p.image;
    // A negative destination size mirrors the image along that axis, while dest.normalized() keeps
    // the rectangle itself positive.
    if (p.destSize.width() < 0 || p.destSize.height() < 0)
        image = image.mirrored(p.destSize.width() < 0, p.destSize.height() < 0);
    QRectF source(p.srcOrigin, QSizeF(p.srcSize));
    // The source is cut to the image's bounds, and if nothing is left the whole image is used.
    source = source.normalized().intersected(QRectF(image.rect()));
    if (source.isEmpty())
        source = image.rect();
    // Raster operations other than a copy (masks, inversions) have no painter equivalent; the
    // copy is the nearest look.
    m_painter.drawImage(dest.normalized(), image, source);
}

void EmfPlayback::text(const EmfTextParams& p, bool wide, int index)
{
    // With UpdateCp the text starts at the current position instead of the record's reference.
    // ExtTextOutA texts are drawn with the record's rectangle and spacing. Wide texts first pass
    // through the player's text callback, when one is set, which can replace the text. An empty
    // result draws nothing. They are then drawn without the record's options.
    const bool fromPosition = m_state.textAlign & EmfAlign::UpdateCp;
    const QPointF reference = fromPosition ? m_state.position : QPointF(p.reference);
    if (!wide) {
        drawText(p.text, reference, &p);
        return;
    }
    QString shown = p.text;
    if (m_player.m_textCallback) {
        EmfTextItem item;
        item.text = p.text;
        item.reference = p.reference;
        item.font = m_state.font;
        item.textAlign = m_state.textAlign;
        item.recordIndex = index;
        shown = m_player.m_textCallback(item);
    }
    if (!shown.isEmpty())
        drawText(shown, reference, nullptr);
}

// Draws a text at a logical reference point. options carries the ExtTextOutA record's
// rectangle and spacing; the redrawn wide texts have neither.
void EmfPlayback::drawText(const QString& text, const QPointF& reference,
                           const EmfTextParams* options)
{
    // Where one logical unit along x and along y lands on the target. xs and ys are their lengths,
    // and ex gives the baseline's direction. A degenerate mapping draws nothing.
    const QTransform toTarget = logicalToTarget();
    const QPointF origin = toTarget.map(reference);
    const QPointF ex = toTarget.map(reference + QPointF(1, 0)) - origin;
    const QPointF ey = toTarget.map(reference + QPointF(0, 1)) - origin;
    const double xs = std::hypot(ex.x(), ex.y());
    const double ys = std::hypot(ey.x(), ey.y());
    if (xs <= 0 || ys <= 0)
        return;

    const EmfLogFont& font = m_state.font;
    const EmfFacePainter& face = m_player.facePainter(font.faceName);
    double em = 0;
    // A negative height is the character height itself. A positive height is the cell height,
    // scaled by the face's em-per-cell. Zero means 12 points converted through the device
    // resolution and the target's y scale. Example: height -20 with ys 0.5 gives em 10.
    if (font.height < 0)
        em = -double(font.height) * ys;
    else if (font.height > 0)
        em = font.height * ys * face.emPerCell(font);
    else
        em = kDefaultFontPoints / 72 * 25.4 * m_pixelsPerMm.height() *
             std::hypot(m_toTarget.m21(), m_toTarget.m22());
    if (em <= 0)
        return;

    // Horizontal stretch: the mapping's own aspect, times the face's width asked for.
    double stretch = xs / ys;
    if (font.width != 0) {
        const EmfTextExtent average = face.measure(font, QStringLiteral("x"), em);
        if (average.width > 0) {
            const double asked = std::abs(double(font.width)) * ys / average.width;
            // The range test is negated, so a NaN ratio also marks the image damaged.
            if (!(asked >= 1 / kMaxTextStretch && asked <= kMaxTextStretch)) {
                m_damaged = true;
                return;
            }
            stretch *= asked;
        }
    }
    // A target squeezed to almost nothing (an image cut off by the paper's edge) must not take
    // the glyphs past what the font engine can draw either.
    stretch = std::clamp(stretch, 1 / kMaxTextStretch, kMaxTextStretch);
    // Escapement is counted in tenths of a degree. The mapped x axis's angle is y-down, so
    // subtracting the escapement turns the text counter-clockwise on screen. Example: 900 with an
    // unrotated mapping gives -90°, so the text runs upward.
    const double angle = std::atan2(ex.y(), ex.x()) * 180 / M_PI - font.escapement / 10.0;

    // Advances in the text's own units: one logical unit along x is ys of them.
    QList<double> advances;
    if (options && options->dx.size() >= text.size()) {
        // With Pdy, dx holds x and y advances in turn, so the x ones are every second entry.
        const int step = (options->options & EmfTextOption::Pdy) ? 2 : 1;
        for (qsizetype i = 0; i < text.size(); ++i)
            advances.append(options->dx.at(i * step) * ys);
    }
    EmfTextExtent extent = face.measure(font, text, em);
    // Given advances replace the measured width, so alignment, background and the position update
    // all use the record's spacing.
    if (!advances.isEmpty()) {
        extent.width = 0;
        for (double a : advances)
            extent.width += a;
    }

    double x = 0, baseline = 0;
    // Left, the default, starts at the origin; Right ends there; Center straddles it, e.g. width
    // 40 gives x -20. Vertically, baseline alignment keeps y. Bottom lifts the text by its
    // descent, and any other value lowers it by its ascent so the top meets the reference.
    switch (m_state.textAlign & EmfAlign::HorizontalMask) {
    case EmfAlign::Right:
        x = -extent.width;
        break;
    case EmfAlign::Center:
        x = -extent.width / 2;
        break;
    default:
        break;
    }
    switch (m_state.textAlign & EmfAlign::VerticalMask) {
    case EmfAlign::Baseline:
        break;
    case EmfAlign::Bottom:
        baseline = -extent.descent;
        break;
    default:
        baseline = extent.ascent;
        break;
    }

    // The save and restore keep the record's clip rectangle and the text transform from reaching
    // later records.
    m_painter.save();
    // The options rectangle is in logical units, so it is filled and clipped under the logical
    // transform before the text transform replaces it.
    if (options && (options->options & (EmfTextOption::Opaque | EmfTextOption::Clipped)) &&
        !options->rectangle.isEmpty()) {
        useLogical();
        const QRectF rect = options->rectangle.toRectF();
        if (options->options & EmfTextOption::Opaque)
            m_painter.fillRect(rect, m_state.bkColor);
        if (options->options & EmfTextOption::Clipped)
            m_painter.setClipRect(rect, Qt::IntersectClip);
    }
    // The stretch is applied along the text's own x before rotating, so the widening follows the
    // baseline. The result is then moved to the origin and placed under the caller's base.
    QTransform local;
    local.scale(stretch, 1);
    local *= QTransform().rotate(angle);
    local *= QTransform::fromTranslate(origin.x(), origin.y());
    m_painter.setTransform(local * m_base);
    // In opaque background mode, the text's box from ascent above to descent below the baseline is
    // filled first.
    if (m_state.bkMode == quint32(EmfBkMode::Opaque))
        m_painter.fillRect(
            QRectF(x, baseline - extent.ascent, extent.width, extent.ascent + extent.descent),
            m_state.bkColor);
    m_painter.setPen(m_state.textColor);
    m_painter.setBrush(Qt::NoBrush);
    // Without advances the face draws the whole string. With them, each character is drawn alone
    // at the running sum of the earlier advances.
    if (advances.isEmpty()) {
        m_painter.translate(x, baseline);
        face.draw(m_painter, font, text, em);
    } else {
        double at = x;
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_painter.save();
            m_painter.translate(at, baseline);
            face.draw(m_painter, font, text.mid(i, 1), em);
            m_painter.restore();
            at += advances.at(i);
        }
    }
    m_painter.restore();

    if (m_state.textAlign & EmfAlign::UpdateCp) {
        // The width is converted back into logical units by dividing by ys; e.g. 30 target units
        // at ys 0.5 give 60. Right alignment moves the position left, and centred text leaves it.
        const double advance = extent.width / ys;
        switch (m_state.textAlign & EmfAlign::HorizontalMask) {
        case EmfAlign::Right:
            m_state.position = reference - QPointF(advance, 0);
            break;
        case EmfAlign::Center:
            break;
        default:
            m_state.position = reference + QPointF(advance, 0);
            break;
        }
    }
}

void EmfPlayback::play(const EmfRecord& r, int index)
{
    EmfMapping& mapping = m_state.mapping;
    switch (r.type) {
    case EmfType::SetMapMode:
        mapping.setMapMode(r.as<EmfValueParams>()->value);
        return;
    case EmfType::SetWindowOrgEx:
        mapping.setWindowOrg(r.as<EmfPointParams>()->point);
        return;
    case EmfType::SetWindowExtEx: {
        const QPoint e = r.as<EmfPointParams>()->point;
        mapping.setWindowExt(QSizeF(e.x(), e.y()));
        return;
    }
    case EmfType::SetViewportOrgEx:
        mapping.setViewportOrg(r.as<EmfPointParams>()->point);
        return;
    case EmfType::SetViewportExtEx: {
        const QPoint e = r.as<EmfPointParams>()->point;
        mapping.setViewportExt(QSizeF(e.x(), e.y()));
        return;
    }
    case EmfType::ScaleWindowExtEx:
        mapping.scaleWindowExt(*r.as<EmfScaleParams>());
        return;
    case EmfType::ScaleViewportExtEx:
        mapping.scaleViewportExt(*r.as<EmfScaleParams>());
        return;
    case EmfType::SetWorldTransform:
        mapping.setWorldTransform(r.as<EmfXformParams>()->xform);
        return;
    case EmfType::ModifyWorldTransform:
        mapping.modifyWorldTransform(r.as<EmfXformParams>()->xform, r.as<EmfXformParams>()->mode);
        return;
    case EmfType::SaveDC:
        m_saved.append(m_state);
        return;
    case EmfType::RestoreDC: {
        const auto which = qint32(r.as<EmfValueParams>()->value);
        // A negative value counts back from the latest save, so -1 is the last. A positive value
        // is 1-based from the oldest. Out-of-range values are ignored. The stack is cut below the
        // restored entry: with 3 saved, -1 leaves 2 and 1 leaves none.
        const qsizetype at = which < 0 ? m_saved.size() + which : qsizetype(which) - 1;
        if (at < 0 || at >= m_saved.size())
            return;
        // The painter's clip is rebuilt only when the restored clip differs from the current one.
        const bool clipChanged = m_saved.at(at).clip != m_state.clip;
        m_state = m_saved.at(at);
        m_saved.resize(at);
        if (clipChanged)
            applyClip();
        return;
    }
    case EmfType::SetTextColor:
        m_state.textColor = r.as<EmfColorParams>()->color;
        return;
    case EmfType::SetBkColor:
        m_state.bkColor = r.as<EmfColorParams>()->color;
        return;
    case EmfType::SetBkMode:
        m_state.bkMode = r.as<EmfValueParams>()->value;
        return;
    case EmfType::SetTextAlign:
        m_state.textAlign = r.as<EmfValueParams>()->value;
        return;
    case EmfType::SetPolyFillMode:
        m_state.fillMode = r.as<EmfValueParams>()->value;
        return;
    case EmfType::SetArcDirection:
        m_state.arcDirection = r.as<EmfValueParams>()->value;
        return;
    case EmfType::CreatePen:
    case EmfType::ExtCreatePen:
        // Created objects are stored under their handle, and a reused handle replaces the earlier
        // object.
        m_objects.insert(r.as<EmfPenParams>()->handle, r.params);
        return;
    case EmfType::CreateBrushIndirect:
    case EmfType::CreateMonoBrush:
    case EmfType::CreateDIBPatternBrushPt:
        m_objects.insert(r.as<EmfBrushParams>()->handle, r.params);
        return;
    case EmfType::ExtCreateFontIndirectW:
        m_objects.insert(r.as<EmfFontParams>()->handle, r.params);
        return;
    case EmfType::SelectObject:
        select(r.as<EmfValueParams>()->value);
        return;
    case EmfType::DeleteObject:
        // The selected copy stays in the state, as a device context keeps a selected object.
        m_objects.remove(r.as<EmfValueParams>()->value);
        return;
    case EmfType::MoveToEx:
        m_state.position = r.as<EmfPointParams>()->point;
        // Inside a path, MoveToEx starts a new figure at the point.
        if (m_inPath)
            m_path.moveTo(m_state.position);
        return;
    case EmfType::LineTo: {
        const QPointF to = r.as<EmfPointParams>()->point;
        if (m_inPath) {
            // The same joining rule as PolylineTo keeps consecutive LineTo records in one figure.
            if (m_path.elementCount() == 0 || m_path.currentPosition() != m_state.position)
                m_path.moveTo(m_state.position);
            m_path.lineTo(to);
        } else {
            useLogical();
            m_painter.setPen(qtPen(m_state.pen));
            m_painter.drawLine(m_state.position, to);
        }
        m_state.position = to;
        return;
    }
    case EmfType::Rectangle:
    case EmfType::Ellipse:
    case EmfType::RoundRect:
    case EmfType::Arc:
    case EmfType::ArcTo:
    case EmfType::Chord:
    case EmfType::Pie:
        box(r, *r.as<EmfBoxParams>());
        return;
    case EmfType::PolyBezier:
    case EmfType::Polygon:
    case EmfType::Polyline:
    case EmfType::PolyBezierTo:
    case EmfType::PolylineTo:
    case EmfType::PolyPolyline:
    case EmfType::PolyPolygon:
    case EmfType::PolyBezier16:
    case EmfType::Polygon16:
    case EmfType::Polyline16:
    case EmfType::PolyBezierTo16:
    case EmfType::PolylineTo16:
    case EmfType::PolyPolyline16:
    case EmfType::PolyPolygon16:
        poly(r, *r.as<EmfPolyParams>());
        return;
    case EmfType::BeginPath:
        // BeginPath drops any unfinished path. EndPath stops recording but keeps the path for the
        // fill, stroke or clip record that follows. AbortPath drops it.
        m_inPath = true;
        m_path = QPainterPath();
        return;
    case EmfType::EndPath:
        m_inPath = false;
        return;
    case EmfType::AbortPath:
        m_inPath = false;
        m_path = QPainterPath();
        return;
    case EmfType::CloseFigure:
        if (m_inPath)
            m_path.closeSubpath();
        return;
    case EmfType::FillPath:
        endPathDrawing(true, false);
        return;
    case EmfType::StrokePath:
        endPathDrawing(false, true);
        return;
    case EmfType::StrokeAndFillPath:
        endPathDrawing(true, true);
        return;
    case EmfType::SelectClipPath: {
        // The path is mapped to device pixels with the mapping in force now, then consumed.
        const QPainterPath device = mapping.toDevice().map(m_path);
        m_path = QPainterPath();
        combineClip(device, r.as<EmfValueParams>()->value);
        return;
    }
    case EmfType::IntersectClipRect:
    case EmfType::ExcludeClipRect: {
        QPainterPath rect;
        rect.addRect(r.as<EmfRectParams>()->rect.toRectF());
        // The rectangle is in logical units and is mapped to device pixels. Intersecting is
        // combined as And, and excluding as Diff.
        combineClip(mapping.toDevice().map(rect), r.type == EmfType::IntersectClipRect
                                                      ? quint32(EmfRegionMode::And)
                                                      : quint32(EmfRegionMode::Diff));
        return;
    }
    case EmfType::ExtSelectClipRgn: {
        const EmfRegionParams& region = *r.as<EmfRegionParams>();
        // An empty region with Copy removes the clip; with any other mode it changes nothing. The
        // region's rectangles are used in device pixels as they are, and simplified() merges them
        // into one outline.
        if (region.rects.isEmpty()) {
            if (region.mode == quint32(EmfRegionMode::Copy)) {
                m_state.clip.reset();
                applyClip();
            }
            return;
        }
        QPainterPath device;
        for (const EmfRectL& rect : region.rects)
            device.addRect(rect.toRectF());
        combineClip(device.simplified(), region.mode);
        return;
    }
    case EmfType::OffsetClipRgn:
        if (m_state.clip) {
            const QTransform t = mapping.toDevice();
            // The offset is in logical units. Taking the difference of two mapped points cancels
            // the transform's translation and leaves only the device displacement.
            const QPointF shift = t.map(QPointF(r.as<EmfPointParams>()->point)) - t.map(QPointF());
            m_state.clip->translate(shift);
            applyClip();
        }
        return;
    case EmfType::ExtTextOutW:
    case EmfType::ExtTextOutA:
        text(*r.as<EmfTextParams>(), r.type == EmfType::ExtTextOutW, index);
        return;
    case EmfType::StretchDIBits:
    case EmfType::BitBlt:
    case EmfType::StretchBlt:
    case EmfType::SetDIBitsToDevice:
        bitmap(*r.as<EmfBitmapParams>());
        return;
    default:
        return;
    }
}

EmfPlayer::EmfPlayer(EmfDocument document) : m_document(std::move(document))
{
    // The drawn faces are registered by name, so text in those faces is drawn by their painters
    // rather than by the system painter.
    setFacePainter(QString::fromLatin1(TaxFontPainter::faceName),
                   std::make_shared<TaxFontPainter>());
    setFacePainter(QString::fromLatin1(BarcodeFacePainter::faceName),
                   std::make_shared<BarcodeFacePainter>());
}

void EmfPlayer::setFacePainter(const QString& faceName,
                               std::shared_ptr<const EmfFacePainter> painter)
{
    // Names are case-folded both on insert and on lookup, so letter case never matters. A null
    // painter removes the entry, and that face then falls back to the system painter.
    if (painter)
        m_facePainters.insert(faceName.toCaseFolded(), std::move(painter));
    else
        m_facePainters.remove(faceName.toCaseFolded());
}

const EmfFacePainter& EmfPlayer::facePainter(const QString& faceName) const
{
    const auto it = m_facePainters.constFind(faceName.toCaseFolded());
    return it != m_facePainters.constEnd() ? **it : m_systemFace;
}

QTransform EmfPlayer::deviceToTarget(const QRectF& target) const
{
    const EmfHeader& h = m_document.header;
    // The frame is held in hundredths of a millimetre and becomes device pixels through ppmm/100;
    // the bounds fallback is already in pixels. Example: a frame 21000 wide at 11.81 px/mm is 2480
    // px, and a target 620 wide then scales by 0.25.
    const QSizeF ppmm = EmfPlayback::pixelsPerMm(h);
    // The frame in device pixels; a file without a usable frame falls back on its bounds.
    QRectF source(
        QPointF(h.frame.left * ppmm.width() / 100, h.frame.top * ppmm.height() / 100),
        QPointF(h.frame.right * ppmm.width() / 100, h.frame.bottom * ppmm.height() / 100));
    if (source.width() <= 0 || source.height() <= 0)
        source =
            QRectF(QPointF(h.bounds.left, h.bounds.top), QPointF(h.bounds.right, h.bounds.bottom));
    if (source.width() <= 0 || source.height() <= 0)
        return QTransform::fromTranslate(target.x(), target.y());
    // The frame's top-left is moved to zero, scaled to the target's size, then moved to the
    // target's corner.
    return QTransform::fromTranslate(-source.left(), -source.top()) *
           QTransform::fromScale(target.width() / source.width(),
                                 target.height() / source.height()) *
           QTransform::fromTranslate(target.left(), target.top());
}

bool EmfPlayer::play(QPainter& painter, const QRectF& target) const
{
    // The save and restore around the run keep the playback's transforms, clips, pens and brushes
    // from reaching the caller. The result is false when the image proved damaged.
    painter.save();
    EmfPlayback playback(*this, painter, target);
    const bool sound = playback.run();
    painter.restore();
    return sound;
}

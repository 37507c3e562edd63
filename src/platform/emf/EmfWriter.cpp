/*
 * Serializes drawing calls into enhanced metafile bytes. Each call writes one record into m_body
 * between begin() and end(), and most also update a shadow of the device state (mapping, selected
 * pen width and font, text alignment, SaveDC stack) so the device-space bounds of each drawing
 * record can be worked out and unioned into the header's bounds. Drawing inside a path collects
 * logical bounds instead, until a stroke or fill call converts them. finish() appends the
 * end-of-file record, then builds the header in front of the records from the counts, bounds and
 * largest handle gathered on the way, and caches the result.
 */
#include "EmfWriter.h"

#include "EmfFacePainter.h"

#include <QGuiApplication>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr quint32 kHeaderSize = 108; // with both header extensions
constexpr quint32 kSrcCopy = 0x00CC0020;

// The frame is in .01 mm, so an inclusive right edge of 20999 gives 21000 / 100 = 210 mm and 21000
// pixels; a frame at or left of zero still gets 1 mm.
EmfWriter::Device defaultDevice(const EmfRectL& frame)
{
    // Millimetres enough to hold the frame; 100 pixels each.
    const int mmX = qMax(1, int(std::ceil((frame.right + 1) / 100.0)));
    const int mmY = qMax(1, int(std::ceil((frame.bottom + 1) / 100.0)));
    return {QSize(mmX * 100, mmY * 100), QSize(mmX, mmY)};
}

// Pixels per millimetre seed the mapping; a device without a millimetre size falls back to one
// pixel per millimetre instead of dividing by zero.
QSizeF pixelsPerMm(const EmfWriter::Device& device)
{
    if (device.millimeters.width() <= 0 || device.millimeters.height() <= 0)
        return QSizeF(1, 1);
    return QSizeF(double(device.pixels.width()) / device.millimeters.width(),
                  double(device.pixels.height()) / device.millimeters.height());
}

// A negative height is already the em; a positive one is a cell height that the face scales to its
// em through emPerCell.
double emOf(const EmfLogFont& font, const EmfFacePainter& face)
{
    if (font.height < 0)
        return -font.height;
    if (font.height > 0)
        return font.height * face.emPerCell(font);
    return 12; // the size a device context gives a font of height 0 is its own affair
}

// Advances of a text in logical units. Fonts can be measured only where the program runs
// with a GUI application (the form builder does); elsewhere an average width stands in.
// Rounding is carried from character to character so that the sum stays true.
QList<qint32> textAdvances(const QString& text, const EmfLogFont& font)
{
    // The tax face is used when the font names it, in any letter case, and the system face for
    // every other name; both are built once and shared across calls.
    static const SystemFacePainter systemFace;
    static const TaxFontPainter taxFace;
    const EmfFacePainter& face =
        font.faceName.compare(QLatin1String(TaxFontPainter::faceName), Qt::CaseInsensitive) == 0
            ? static_cast<const EmfFacePainter&>(taxFace)
            : systemFace;
    const double em = emOf(font, face);
    const bool canMeasure = QGuiApplication::instance() != nullptr;
    QList<qint32> advances;
    double exact = 0;
    qint64 written = 0;
    // Each advance is the rounded running total minus what was already written: with an em of 12
    // and no GUI, 7.2 per character gives 7, 7, 8, summing to 22, the rounded 21.6.
    for (QChar ch : text) {
        exact += canMeasure ? face.measure(font, QString(ch), em).width : 0.6 * em;
        const qint64 upTo = std::llround(exact);
        advances.append(qint32(upTo - written));
        written = upTo;
    }
    return advances;
}

// Where a text's box lies around its reference point. Bounds only tell a reader what may need
// drawing, so generous ascent and descent will do.
QRectF textBox(const QPoint& reference, double width, const EmfLogFont& font, quint32 align)
{
    // Right and Center shift the box left by the whole and half width; Baseline raises it by the
    // ascent and Bottom by ascent plus descent. At (50, 200), centred on the baseline with width
    // 100 and em 20, the box is left 0, top 181, 100 by 25.
    const double em = emOf(font, SystemFacePainter());
    const double ascent = em * 0.95, descent = em * 0.3;
    double left = reference.x();
    if ((align & EmfAlign::HorizontalMask) == EmfAlign::Right)
        left -= width;
    else if ((align & EmfAlign::HorizontalMask) == EmfAlign::Center)
        left -= width / 2;
    double top = reference.y();
    if ((align & EmfAlign::VerticalMask) == EmfAlign::Baseline)
        top -= ascent;
    else if ((align & EmfAlign::VerticalMask) == EmfAlign::Bottom)
        top -= ascent + descent;
    return QRectF(left, top, width, ascent + descent);
}

// QRect's right() is left + width - 1, so the span is right minus left: points from x 10 to 20
// give a box from 10 to 20, and deviceBounds sees their exact extent.
QRectF pointsBox(const QPolygon& points)
{
    const QRect r = points.boundingRect();
    return QRectF(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
}

} // namespace

EmfWriter::EmfWriter(const EmfRectL& frame) : EmfWriter(frame, defaultDevice(frame)) {}

EmfWriter::EmfWriter(const EmfRectL& frame, const Device& device) : m_frame(frame), m_device(device)
{
    m_state.mapping = EmfMapping(pixelsPerMm(device));
}

void EmfWriter::begin(EmfType type)
{
    // The start is kept so end() can patch this record's size into the zero placeholder written
    // next; begin and end must pair up, as a second begin would lose it.
    m_recordStart = m_body.size();
    u32(quint32(type));
    u32(0);
}

void EmfWriter::end()
{
    // Records are a multiple of four bytes and the size written includes the padding; m_records
    // counts every finished record, Eof included.
    while (m_body.size() % 4 != 0)
        m_body.append('\0');
    qToLittleEndian<quint32>(quint32(m_body.size() - m_recordStart),
                             m_body.data() + m_recordStart + 4);
    ++m_records;
}

void EmfWriter::u32(quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    m_body.append(bytes, 4);
}

void EmfWriter::i32(qint32 v)
{
    u32(quint32(v));
}

void EmfWriter::i16(qint16 v)
{
    char bytes[2];
    qToLittleEndian(v, bytes);
    m_body.append(bytes, 2);
}

void EmfWriter::f32(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void EmfWriter::rectL(const EmfRectL& r)
{
    i32(r.left);
    i32(r.top);
    i32(r.right);
    i32(r.bottom);
}

void EmfWriter::pointL(const QPoint& p)
{
    i32(p.x());
    i32(p.y());
}

void EmfWriter::colorRef(const QColor& c)
{
    // COLORREF is 0x00BBGGRR; alpha is dropped.
    u32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
}

void EmfWriter::xform(const QTransform& t)
{
    // XFORM order: eM11, eM12, eM21, eM22, eDx, eDy, each a 32-bit float.
    f32(float(t.m11()));
    f32(float(t.m12()));
    f32(float(t.m21()));
    f32(float(t.m22()));
    f32(float(t.dx()));
    f32(float(t.dy()));
}

void EmfWriter::value(EmfType type, quint32 v)
{
    begin(type);
    u32(v);
    end();
}

quint32 EmfWriter::allocateHandle()
{
    // The scan starts at 1, so slot 0 is never reused; the lowest freed slot comes back first,
    // e.g. with 1 and 3 in use and 2 deleted, the next handle is 2. Only a new slot at the end can
    // raise m_maxHandle, which sizes the header's handle count.
    for (qsizetype i = 1; i < m_used.size(); ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            return quint32(i);
        }
    }
    m_used.append(true);
    const auto handle = quint32(m_used.size() - 1);
    m_maxHandle = qMax(m_maxHandle, handle);
    return handle;
}

quint32 EmfWriter::createPen(quint32 style, qint32 width, const QColor& color)
{
    const quint32 handle = allocateHandle();
    begin(EmfType::CreatePen);
    u32(handle);
    u32(style);
    i32(width);
    i32(0);
    colorRef(color);
    end();
    // Kept for selectObject; a null pen counts as zero so its strokes add no padding to bounds.
    m_penWidths.insert(handle, (style & EmfPenStyle::StyleMask) == EmfPenStyle::Null ? 0 : width);
    return handle;
}

quint32 EmfWriter::createExtPen(quint32 style, quint32 width, const QColor& color,
                                const QList<quint32>& dashes)
{
    const quint32 handle = allocateHandle();
    begin(EmfType::ExtCreatePen);
    u32(handle);
    // offBmi, cbBmi, offBits and cbBits.
    for (int i = 0; i < 4; ++i)
        u32(0); // no pattern bitmap
    u32(style);
    u32(width);
    u32(EmfBrushStyle::Solid);
    colorRef(color);
    // Hatch, then the dash count and its entries.
    u32(0);
    u32(quint32(dashes.size()));
    for (quint32 d : dashes)
        u32(d);
    end();
    m_penWidths.insert(handle,
                       (style & EmfPenStyle::StyleMask) == EmfPenStyle::Null ? 0 : qint32(width));
    return handle;
}

quint32 EmfWriter::createBrush(quint32 style, const QColor& color, quint32 hatch)
{
    const quint32 handle = allocateHandle();
    begin(EmfType::CreateBrushIndirect);
    u32(handle);
    u32(style);
    colorRef(color);
    u32(hatch);
    end();
    return handle;
}

quint32 EmfWriter::createFont(const EmfLogFont& font)
{
    const quint32 handle = allocateHandle();
    begin(EmfType::ExtCreateFontIndirectW);
    u32(handle);
    i32(font.height);
    i32(font.width);
    i32(font.escapement);
    i32(font.orientation);
    i32(font.weight);
    const quint8 flags[8] = {quint8(font.italic), quint8(font.underline), quint8(font.strikeOut),
                             font.charSet,        font.outPrecision,      font.clipPrecision,
                             font.quality,        font.pitchAndFamily};
    m_body.append(reinterpret_cast<const char*>(flags), 8);
    // The face name holds 32 characters, its terminating zero included. The record takes the
    // fixed-size form with full name, style and PANOSE left empty, as GDI writes it.
    const QString face = font.faceName.left(31);
    for (int i = 0; i < 32; ++i)
        i16(i < face.size() ? qint16(face.at(i).unicode()) : 0);
    // After the 92-byte LOGFONTW, zeros fill the font data out to 320 bytes.
    constexpr int kPanoseFormRest = 320 - 92;
    m_body.append(QByteArray(kPanoseFormRest, '\0'));
    end();
    // Remembered so a later selectObject lets textOut measure with this font.
    m_fonts.insert(handle, font);
    return handle;
}

void EmfWriter::selectObject(quint32 handle)
{
    value(EmfType::SelectObject, handle);
    // Only handles made here and not yet deleted change the shadow state; a brush handle leaves
    // pen width and font as they were.
    if (m_penWidths.contains(handle))
        m_state.penWidth = m_penWidths.value(handle);
    if (m_fonts.contains(handle))
        m_state.font = m_fonts.value(handle);
}

void EmfWriter::selectStockObject(EmfStock stock)
{
    value(EmfType::SelectObject, quint32(stock));
    // Stock pens count as zero width, so bounds get no pen padding; a stock font leaves
    // m_state.font unchanged.
    if (stock == EmfStock::BlackPen || stock == EmfStock::WhitePen || stock == EmfStock::NullPen)
        m_state.penWidth = 0;
}

void EmfWriter::deleteObject(quint32 handle)
{
    value(EmfType::DeleteObject, handle);
    // The range check keeps an unknown handle from indexing past m_used; the freed slot goes to
    // the next allocateHandle.
    if (handle > 0 && handle < quint32(m_used.size()))
        m_used[handle] = false;
    m_penWidths.remove(handle);
    m_fonts.remove(handle);
}

void EmfWriter::setMapMode(EmfMapMode mode)
{
    value(EmfType::SetMapMode, quint32(mode));
    // Each mapping setter mirrors its record into the shadow mapping, so deviceBounds for later
    // records follows the transform the player will use.
    m_state.mapping.setMapMode(quint32(mode));
}

void EmfWriter::setWindowOrg(const QPoint& origin)
{
    begin(EmfType::SetWindowOrgEx);
    pointL(origin);
    end();
    m_state.mapping.setWindowOrg(origin);
}

void EmfWriter::setWindowExt(const QSize& extent)
{
    begin(EmfType::SetWindowExtEx);
    pointL(QPoint(extent.width(), extent.height()));
    end();
    m_state.mapping.setWindowExt(extent);
}

void EmfWriter::setViewportOrg(const QPoint& origin)
{
    begin(EmfType::SetViewportOrgEx);
    pointL(origin);
    end();
    m_state.mapping.setViewportOrg(origin);
}

void EmfWriter::setViewportExt(const QSize& extent)
{
    begin(EmfType::SetViewportExtEx);
    pointL(QPoint(extent.width(), extent.height()));
    end();
    m_state.mapping.setViewportExt(extent);
}

void EmfWriter::setWorldTransform(const QTransform& t)
{
    begin(EmfType::SetWorldTransform);
    xform(t);
    end();
    m_state.mapping.setWorldTransform(t);
}

void EmfWriter::modifyWorldTransform(const QTransform& t, EmfXformMode mode)
{
    begin(EmfType::ModifyWorldTransform);
    xform(t);
    u32(quint32(mode));
    end();
    m_state.mapping.modifyWorldTransform(t, quint32(mode));
}

void EmfWriter::saveDC()
{
    begin(EmfType::SaveDC);
    end();
    m_saved.append(m_state);
}

void EmfWriter::restoreDC(qint32 which)
{
    value(EmfType::RestoreDC, quint32(which));
    // Negative counts back from the newest save, positive is 1-based from the oldest; with three
    // saves, -1 and 3 both restore index 2 and drop it and what lies above. An out-of-range value
    // still writes the record but leaves the shadow state alone.
    const qsizetype index = which < 0 ? m_saved.size() + which : which - 1;
    if (index >= 0 && index < m_saved.size()) {
        m_state = m_saved.at(index);
        m_saved.resize(index);
    }
}

void EmfWriter::setTextColor(const QColor& color)
{
    begin(EmfType::SetTextColor);
    colorRef(color);
    end();
}

void EmfWriter::setBkColor(const QColor& color)
{
    begin(EmfType::SetBkColor);
    colorRef(color);
    end();
}

void EmfWriter::setBkMode(EmfBkMode mode)
{
    value(EmfType::SetBkMode, quint32(mode));
}

void EmfWriter::setTextAlign(quint32 align)
{
    value(EmfType::SetTextAlign, align);
    // Kept for textBox, which places text bounds by this alignment.
    m_state.textAlign = align;
}

void EmfWriter::setPolyFillMode(EmfFillMode mode)
{
    value(EmfType::SetPolyFillMode, quint32(mode));
}

EmfRectL EmfWriter::deviceBounds(const QRectF& logical, bool withPen)
{
    // Edges are rounded outward with floor and ceil so fractional edges stay covered. A pen wider
    // than one unit pads each side by half its width times the length of the transform's first
    // row: width 4 under a scale of 2 adds 4 device pixels each way.
    const QTransform toDevice = m_state.mapping.toDevice();
    QRectF device = toDevice.mapRect(logical);
    if (withPen && m_state.penWidth > 1) {
        const double half = m_state.penWidth * std::hypot(toDevice.m11(), toDevice.m12()) / 2;
        device.adjust(-half, -half, half, half);
    }
    return EmfRectL{qint32(std::floor(device.left())), qint32(std::floor(device.top())),
                    qint32(std::ceil(device.right())), qint32(std::ceil(device.bottom()))};
}

void EmfWriter::addBounds(const EmfRectL& device)
{
    // Inside a path nothing is drawn yet; the stroke or fill call adds the bounds. The first
    // rectangle is taken as is, later ones only widen it.
    if (m_inPath)
        return;
    if (!m_haveBounds) {
        m_bounds = device;
        m_haveBounds = true;
        return;
    }
    m_bounds.left = qMin(m_bounds.left, device.left);
    m_bounds.top = qMin(m_bounds.top, device.top);
    m_bounds.right = qMax(m_bounds.right, device.right);
    m_bounds.bottom = qMax(m_bounds.bottom, device.bottom);
}

void EmfWriter::moveTo(const QPoint& point)
{
    begin(EmfType::MoveToEx);
    pointL(point);
    end();
    m_position = point;
}

void EmfWriter::lineTo(const QPoint& point)
{
    begin(EmfType::LineTo);
    pointL(point);
    end();
    // The segment starts at the current position, set by moveTo, lineTo or the last point of a
    // poly record.
    const QRectF logical = QRectF(m_position, point).normalized();
    if (m_inPath)
        m_pathBounds |= logical;
    else
        addBounds(deviceBounds(logical, true));
    m_position = point;
}

void EmfWriter::rectangle(const EmfRectL& box)
{
    begin(EmfType::Rectangle);
    rectL(box);
    end();
    if (m_inPath)
        m_pathBounds |= box.toRectF();
    else
        addBounds(deviceBounds(box.toRectF(), true));
}

void EmfWriter::roundRect(const EmfRectL& box, const QSize& corner)
{
    begin(EmfType::RoundRect);
    rectL(box);
    pointL(QPoint(corner.width(), corner.height()));
    end();
    if (m_inPath)
        m_pathBounds |= box.toRectF();
    else
        addBounds(deviceBounds(box.toRectF(), true));
}

void EmfWriter::ellipse(const EmfRectL& box)
{
    begin(EmfType::Ellipse);
    rectL(box);
    end();
    if (m_inPath)
        m_pathBounds |= box.toRectF();
    else
        addBounds(deviceBounds(box.toRectF(), true));
}

void EmfWriter::boxRecord(EmfType type, const EmfRectL& box, const QPoint& startRadial,
                          const QPoint& endRadial)
{
    begin(type);
    rectL(box);
    pointL(startRadial);
    pointL(endRadial);
    end();
    // The whole ellipse bounds any part of it.
    if (m_inPath)
        m_pathBounds |= box.toRectF();
    else
        addBounds(deviceBounds(box.toRectF(), true));
}

void EmfWriter::arc(const EmfRectL& box, const QPoint& start, const QPoint& end)
{
    boxRecord(EmfType::Arc, box, start, end);
}

void EmfWriter::chord(const EmfRectL& box, const QPoint& start, const QPoint& end)
{
    boxRecord(EmfType::Chord, box, start, end);
}

void EmfWriter::pie(const EmfRectL& box, const QPoint& start, const QPoint& end)
{
    boxRecord(EmfType::Pie, box, start, end);
}

bool EmfWriter::fits16(const QPolygon& points) const
{
    // 16-bit record forms are used only when compact output is on and every coordinate fits in
    // qint16.
    if (!m_compact)
        return false;
    for (const QPoint& p : points) {
        if (p.x() < -32768 || p.x() > 32767 || p.y() < -32768 || p.y() > 32767)
            return false;
    }
    return true;
}

void EmfWriter::poly(EmfType type32, EmfType type16, const QPolygon& points)
{
    const bool compact = fits16(points);
    // The record's own bounds are computed even inside a path, from the current mapping and pen.
    const EmfRectL bounds = deviceBounds(pointsBox(points), true);
    begin(compact ? type16 : type32);
    rectL(bounds);
    u32(quint32(points.size()));
    for (const QPoint& p : points) {
        if (compact) {
            i16(qint16(p.x()));
            i16(qint16(p.y()));
        } else {
            pointL(p);
        }
    }
    end();
    if (m_inPath)
        m_pathBounds |= pointsBox(points);
    else
        addBounds(bounds);
    if (!points.isEmpty())
        m_position = points.last();
}

void EmfWriter::polyline(const QPolygon& points)
{
    poly(EmfType::Polyline, EmfType::Polyline16, points);
}

void EmfWriter::polygon(const QPolygon& points)
{
    poly(EmfType::Polygon, EmfType::Polygon16, points);
}

void EmfWriter::polyBezier(const QPolygon& points)
{
    poly(EmfType::PolyBezier, EmfType::PolyBezier16, points);
}

void EmfWriter::polyPolygon(const QList<QPolygon>& polygons)
{
    QPolygon all;
    for (const QPolygon& p : polygons)
        all += p;
    // One check over all polygons picks the record type, since a record holds a single point
    // format.
    const bool compact = fits16(all);
    const EmfRectL bounds = deviceBounds(pointsBox(all), true);
    begin(compact ? EmfType::PolyPolygon16 : EmfType::PolyPolygon);
    rectL(bounds);
    // Polygon count, total point count, each polygon's count, then every point in one run.
    u32(quint32(polygons.size()));
    u32(quint32(all.size()));
    for (const QPolygon& p : polygons)
        u32(quint32(p.size()));
    for (const QPoint& p : all) {
        if (compact) {
            i16(qint16(p.x()));
            i16(qint16(p.y()));
        } else {
            pointL(p);
        }
    }
    end();
    if (m_inPath)
        m_pathBounds |= pointsBox(all);
    else
        addBounds(bounds);
}

void EmfWriter::stretchDIBits(const QPoint& destOrigin, const QSize& destSize, const QImage& image)
{
    // RGB32 rows are four bytes per pixel, so each row is already the multiple of four bytes a DIB
    // needs and no row padding is written.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const EmfRectL bounds = deviceBounds(QRectF(destOrigin, QSizeF(destSize)).normalized(), false);
    // The fixed part of the record is 80 bytes, so the BITMAPINFOHEADER sits at offset 80 and the
    // bits at 120.
    constexpr quint32 kFixed = 80, kInfo = 40;
    const auto rowBytes = quint32(rgb.width()) * 4;
    const quint32 bitsSize = rowBytes * quint32(rgb.height());
    begin(EmfType::StretchDIBits);
    rectL(bounds);
    pointL(destOrigin);
    pointL(QPoint(0, 0));
    pointL(QPoint(rgb.width(), rgb.height()));
    u32(kFixed);
    u32(kInfo);
    u32(kFixed + kInfo);
    u32(bitsSize);
    u32(0); // colours are RGB values
    u32(kSrcCopy);
    pointL(QPoint(destSize.width(), destSize.height()));
    // BITMAPINFOHEADER of a bottom-up 32-bit DIB without compression.
    u32(kInfo);
    i32(rgb.width());
    i32(rgb.height());
    i16(1);
    i16(32);
    u32(0);
    u32(bitsSize);
    // Resolutions and the two colour counts, all zero.
    for (int i = 0; i < 4; ++i)
        u32(0);
    // A positive height means bottom-up, so rows go from the last scanline to the first.
    for (int y = rgb.height() - 1; y >= 0; --y)
        m_body.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    end();
    addBounds(bounds);
}

void EmfWriter::beginPath()
{
    begin(EmfType::BeginPath);
    end();
    m_inPath = true;
    // From here drawing calls accumulate logical bounds; endPath leaves them for the stroke or
    // fill that follows.
    m_pathBounds = QRectF();
}

void EmfWriter::endPath()
{
    begin(EmfType::EndPath);
    end();
    m_inPath = false;
}

void EmfWriter::closeFigure()
{
    begin(EmfType::CloseFigure);
    end();
}

void EmfWriter::strokePath()
{
    // Path bounds are mapped with the mapping and pen in force now, not when the segments were
    // drawn; strokes pad for the pen, fillPath does not.
    const EmfRectL bounds = deviceBounds(m_pathBounds, true);
    begin(EmfType::StrokePath);
    rectL(bounds);
    end();
    addBounds(bounds);
}

void EmfWriter::fillPath()
{
    const EmfRectL bounds = deviceBounds(m_pathBounds, false);
    begin(EmfType::FillPath);
    rectL(bounds);
    end();
    addBounds(bounds);
}

void EmfWriter::strokeAndFillPath()
{
    const EmfRectL bounds = deviceBounds(m_pathBounds, true);
    begin(EmfType::StrokeAndFillPath);
    rectL(bounds);
    end();
    addBounds(bounds);
}

void EmfWriter::intersectClipRect(const EmfRectL& rect)
{
    begin(EmfType::IntersectClipRect);
    rectL(rect);
    end();
}

void EmfWriter::selectClipPath(EmfRegionMode mode)
{
    value(EmfType::SelectClipPath, quint32(mode));
}

void EmfWriter::selectClipRegion(EmfRegionMode mode, const QList<EmfRectL>& deviceRects)
{
    // An RGNDATA: a 32-byte header (its size, type 1 for rectangles, count, rectangle bytes,
    // bounding box) followed by the rectangles.
    constexpr quint32 kRegionHeader = 32, kRectangles = 1;
    const auto rectBytes = quint32(deviceRects.size()) * 16;
    begin(EmfType::ExtSelectClipRgn);
    // With no rectangles the region size is 0 and no data follows, which with Copy removes the
    // clip.
    u32(deviceRects.isEmpty() ? 0 : kRegionHeader + rectBytes);
    u32(quint32(mode));
    if (!deviceRects.isEmpty()) {
        EmfRectL bounds = deviceRects.first();
        for (const EmfRectL& r : deviceRects) {
            bounds.left = qMin(bounds.left, r.left);
            bounds.top = qMin(bounds.top, r.top);
            bounds.right = qMax(bounds.right, r.right);
            bounds.bottom = qMax(bounds.bottom, r.bottom);
        }
        u32(kRegionHeader);
        u32(kRectangles);
        u32(quint32(deviceRects.size()));
        u32(rectBytes);
        rectL(bounds);
        for (const EmfRectL& r : deviceRects)
            rectL(r);
    }
    end();
}

void EmfWriter::textOut(const QPoint& reference, const QString& text, const QList<qint32>& dx)
{
    // Caller advances are used only when there is one per character; otherwise they are measured
    // for the selected font.
    const QList<qint32> advances = dx.size() == text.size() ? dx : textAdvances(text, m_state.font);
    double width = 0;
    for (qint32 a : advances)
        width += a;
    const EmfRectL bounds =
        deviceBounds(textBox(reference, width, m_state.font, m_state.textAlign), false);
    // exScale and eyScale carry the mapping's hundredths of a millimetre per logical unit.
    const QSizeF scale = m_state.mapping.hundredthsMmPerUnit();
    // Bytes from the record start to the string: record header, bounds, graphics mode, scales and
    // the EMRTEXT fields before the string.
    constexpr quint32 kTextOffset = 76;
    const auto chars = quint32(text.size());
    // The string is padded to four bytes before the advances: three characters take 6 bytes,
    // padded to 8, so offDx is 84.
    const quint32 textBytes = (chars * 2 + 3) & ~3u;
    begin(EmfType::ExtTextOutW);
    rectL(bounds);
    u32(1); // compatible graphics mode
    f32(float(scale.width()));
    f32(float(scale.height()));
    pointL(reference);
    u32(chars);
    u32(kTextOffset);
    u32(0); // no options: neither clipped nor opaque
    rectL(EmfRectL{});
    // An empty text gets offDx 0; its advances are empty too, so none follow.
    u32(chars > 0 ? kTextOffset + textBytes : 0);
    for (QChar ch : text)
        i16(qint16(ch.unicode()));
    while (m_body.size() % 4 != 0)
        m_body.append('\0');
    for (qint32 a : advances)
        i32(a);
    end();
    addBounds(bounds);
}

QByteArray EmfWriter::finish()
{
    // A second call returns the same bytes; records written after the first finish are not in
    // them.
    if (!m_finished.isEmpty())
        return m_finished;
    begin(EmfType::Eof);
    u32(0);  // palette entries
    u32(16); // offset of the (absent) palette
    u32(20); // this record's size, repeated last
    end();

    // The header comes first but needs the record totals, so the records are set aside and the
    // header is built in the emptied body.
    const QByteArray records = std::exchange(m_body, QByteArray());
    begin(EmfType::Header);
    // With nothing drawn the default rectangle has right and bottom below left and top, which
    // reads as empty.
    rectL(m_haveBounds ? m_bounds : EmfRectL{});
    rectL(m_frame);
    u32(EmfSignature);
    u32(0x10000);
    // m_records already includes Eof; the +1 is the header, whose own end() runs after this.
    u32(kHeaderSize + quint32(records.size()));
    u32(quint32(m_records) + 1); // the header counts itself
    char handles[4];
    // nHandles is the largest handle plus slot 0; the reserved half-word follows as zero.
    qToLittleEndian<quint16>(quint16(m_maxHandle + 1), handles);
    qToLittleEndian<quint16>(0, handles + 2);
    m_body.append(handles, 4);
    u32(0); // no description
    u32(0);
    u32(0); // no palette
    pointL(QPoint(m_device.pixels.width(), m_device.pixels.height()));
    pointL(QPoint(m_device.millimeters.width(), m_device.millimeters.height()));
    u32(0); // no pixel format
    u32(0);
    u32(0); // not OpenGL
    // Micrometres derive from the millimetres, completing the 108-byte header.
    pointL(QPoint(m_device.millimeters.width() * 1000, m_device.millimeters.height() * 1000));
    end();
    m_finished = m_body + records;
    m_body.clear();
    return m_finished;
}

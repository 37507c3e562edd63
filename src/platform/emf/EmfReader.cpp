/*
 * Parses an enhanced metafile byte array into an EmfDocument: the header is checked and read
 * first, then each record in turn, with its parameters decoded by type into the EmfParams variant.
 * A Cursor bounded by each record's own size serves every parameter read. Each parser returns a
 * Parsed, and a non-empty reason stops reading with an error naming the record's index and byte
 * offset. Records are kept in file order with their offsets, and reading ends at the end-of-file
 * record, so bytes after it within the header's size are never looked at. Bitmaps in bitmap and
 * pattern-brush records are decoded to QImage as they are read.
 */
#include "EmfReader.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// The fixed part of the header record, type and size included; a shorter input is refused before
// any field is read.
constexpr quint32 kHeaderMinSize = 88;
// The bytes the font record must still hold after its handle before readLogFont runs: five 32-bit
// fields, eight single bytes and 32 UTF-16 face characters, 20 + 8 + 64 = 92.
constexpr quint32 kLogFontSize = 92;
// With this usage value the bitmap's colours are palette indices, which are not resolved, so such
// bitmaps and patterns are left without an image.
constexpr quint32 kDibPalColors = 1;

// Reads little-endian values from one record. A read past the record's end yields zero and
// marks the cursor failed, so a parser checks once at its end instead of before every field.
class Cursor
{
public:
    // Reading starts at byte 8, past the type and size that open every record, and size is the
    // record's own size, so no read reaches the next record.
    Cursor(const uchar* record, quint32 size) : m_data(record), m_size(size), m_pos(8) {}

    bool ok() const { return m_ok; }
    quint32 pos() const { return m_pos; }
    // Gives zero rather than a wrapped value should the position ever pass the size.
    quint32 remaining() const { return m_pos <= m_size ? m_size - m_pos : 0; }
    // Once the cursor has failed nothing fits, so every later read also yields zero; taking a
    // 64-bit count lets callers pass count times element size without overflow.
    bool fits(quint64 bytes) const { return m_ok && bytes <= remaining(); }
    void fail() { m_ok = false; }
    // A skip that does not fit fails the cursor and leaves the position unchanged.
    void skip(quint32 bytes)
    {
        if (!fits(bytes))
            m_ok = false;
        else
            m_pos += bytes;
    }

    // The value is read from unaligned little-endian bytes, so the record need not be aligned for
    // T.
    template <class T> T read()
    {
        if (!fits(sizeof(T))) {
            m_ok = false;
            return T{};
        }
        const T value = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return value;
    }
    quint32 u32() { return read<quint32>(); }
    qint32 i32() { return read<qint32>(); }
    qint16 i16() { return read<qint16>(); }
    quint8 u8() { return read<quint8>(); }
    // The 32 bits are reinterpreted as an IEEE float, which is how the transform and text-scale
    // fields are stored; memcpy avoids breaking aliasing rules.
    float f32()
    {
        const quint32 bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    EmfRectL rectL()
    {
        EmfRectL r;
        r.left = i32();
        r.top = i32();
        r.right = i32();
        r.bottom = i32();
        return r;
    }
    QPoint pointL()
    {
        // x is read into a variable first because the order in which function arguments are
        // evaluated is unspecified, so reading both inside the constructor call could swap them;
        // the same holds in pointS and sizeL.
        const qint32 x = i32();
        return QPoint(x, i32());
    }
    QPoint pointS()
    {
        const qint16 x = i16();
        return QPoint(x, i16());
    }
    QSize sizeL()
    {
        const qint32 cx = i32();
        return QSize(cx, i32());
    }
    // The low byte is red, the next green and the next blue, and the top byte is dropped; for
    // example 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    QColor colorRef()
    {
        const quint32 c = u32();
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    QTransform xform()
    {
        // The fields come in the order m11, m12, m21, m22, dx, dy, which is the order of
        // QTransform's affine constructor.
        const float m11 = f32(), m12 = f32(), m21 = f32(), m22 = f32(), dx = f32(), dy = f32();
        return QTransform(m11, m12, m21, m22, dx, dy);
    }

    // A block given by offset and size from the start of the record; false when it does not
    // lie inside the record (an empty block always does).
    bool block(quint32 offset, quint32 size, QByteArray* out) const
    {
        if (size == 0) {
            out->clear();
            return true;
        }
        // An offset below 8 would overlap the record's type and size, and the sum is taken in 64
        // bits so a large offset cannot wrap around below m_size.
        if (offset < 8 || quint64(offset) + size > m_size)
            return false;
        *out = QByteArray(reinterpret_cast<const char*>(m_data + offset), size);
        return true;
    }

    // Reports through inside whether chars code units at offset lie within the record; for example
    // offset 76 with 5 chars needs a record of at least 86 bytes. Code units are copied as they
    // are, so surrogate pairs pass through and nothing is checked as UTF-16.
    QString utf16At(quint32 offset, quint32 chars, bool* inside) const
    {
        *inside = chars == 0 || (offset >= 8 && quint64(offset) + quint64(chars) * 2 <= m_size);
        if (chars == 0 || !*inside)
            return {};
        QString text(qsizetype(chars), Qt::Uninitialized);
        for (quint32 i = 0; i < chars; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(m_data + offset + 2 * i));
        return text;
    }

    // One byte per character, each mapped to the code point of the same value.
    QString latin1At(quint32 offset, quint32 chars, bool* inside) const
    {
        *inside = chars == 0 || (offset >= 8 && quint64(offset) + chars <= m_size);
        if (chars == 0 || !*inside)
            return {};
        return QString::fromLatin1(reinterpret_cast<const char*>(m_data + offset), chars);
    }

private:
    const uchar* m_data;
    quint32 m_size;
    quint32 m_pos;
    bool m_ok = true;
};

// The parse of one record's parameters; an empty reason means it is sound.
struct Parsed
{
    EmfParams params;
    // Only failure() fills this; checked() leaves it empty when the cursor stayed in bounds.
    QString why;
};

Parsed failure(const char* why)
{
    // The monostate only fills the slot, because callers look at why first and drop the
    // parameters.
    return Parsed{std::monostate{}, QString::fromLatin1(why)};
}

// Any read that ran short anywhere during a parse surfaces here as one failure, so parsers can
// read every field unguarded and check once at the end.
Parsed checked(const Cursor& c, EmfParams params)
{
    if (!c.ok())
        return failure("record too short for its parameters");
    return Parsed{std::move(params), {}};
}

// 16-bit coordinates are sign-extended into QPoint. Callers check the room first, so reserve is
// never asked for more points than the record can hold.
QPolygon readPoints(Cursor& c, quint32 count, bool points16)
{
    QPolygon poly;
    poly.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i)
        poly.append(points16 ? c.pointS() : c.pointL());
    return poly;
}

Parsed parsePoly(Cursor& c, bool points16)
{
    EmfPolyParams p;
    p.bounds = c.rectL();
    const quint32 count = c.u32();
    // The room is checked before any point is read, so a huge count cannot make readPoints reserve
    // or loop past the record; for example three 32-bit points need 24 bytes after the count.
    if (!c.fits(quint64(count) * (points16 ? 4 : 8)))
        return failure("point count beyond the record");
    p.polygons.append(readPoints(c, count, points16));
    return checked(c, p);
}

Parsed parsePolyPoly(Cursor& c, bool points16)
{
    EmfPolyParams p;
    p.bounds = c.rectL();
    const quint32 polyCount = c.u32();
    const quint32 total = c.u32();
    // The counts table and all points are checked against the record in one step, before either is
    // read.
    if (!c.fits(quint64(polyCount) * 4 + quint64(total) * (points16 ? 4 : 8)))
        return failure("point counts beyond the record");
    QList<quint32> counts;
    quint64 sum = 0;
    for (quint32 i = 0; i < polyCount; ++i) {
        counts.append(c.u32());
        sum += counts.last();
    }
    // The counts are summed in 64 bits so that many large counts cannot wrap round to match the
    // total; for example counts 4 and 5 with total 9 read 4 points and then 5.
    if (sum != total)
        return failure("polygon point counts do not add up to the total");
    for (quint32 n : counts)
        p.polygons.append(readPoints(c, n, points16));
    return checked(c, p);
}

// Both blocks are found by offsets from the record's start, not from the cursor. A record with no
// bitmap info, or with palette-index colours, keeps a null image while its placement fields still
// come through.
Parsed parseDibBitmap(const Cursor& c, quint32 offBmi, quint32 cbBmi, quint32 offBits,
                      quint32 cbBits, quint32 usage, EmfBitmapParams p)
{
    QByteArray info, bits;
    if (!c.block(offBmi, cbBmi, &info) || !c.block(offBits, cbBits, &bits))
        return failure("bitmap beyond the record");
    if (cbBmi > 0 && usage != kDibPalColors)
        p.image = EmfReader::decodeDib(info, bits);
    return checked(c, p);
}

Parsed parseStretchDIBits(Cursor& c)
{
    EmfBitmapParams p;
    p.bounds = c.rectL();
    p.destOrigin = c.pointL();
    p.srcOrigin = c.pointL();
    p.srcSize = c.sizeL();
    const quint32 offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
    const quint32 usage = c.u32();
    p.rasterOp = c.u32();
    p.destSize = c.sizeL();
    // The bitmap blocks are looked up only once all the fixed fields are known to lie inside the
    // record.
    if (!c.ok())
        return failure("record too short for its parameters");
    return parseDibBitmap(c, offBmi, cbBmi, offBits, cbBits, usage, p);
}

Parsed parseBitBlt(Cursor& c, bool stretch)
{
    EmfBitmapParams p;
    p.bounds = c.rectL();
    p.destOrigin = c.pointL();
    p.destSize = c.sizeL();
    p.rasterOp = c.u32();
    p.srcOrigin = c.pointL();
    // The source transform and background colour are read only to move past them to the usage and
    // block fields.
    c.xform();
    c.colorRef();
    const quint32 usage = c.u32();
    const quint32 offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
    // A plain BitBlt has no source size field, so the source is taken to be the size of the
    // destination.
    p.srcSize = stretch ? c.sizeL() : p.destSize;
    if (!c.ok())
        return failure("record too short for its parameters");
    return parseDibBitmap(c, offBmi, cbBmi, offBits, cbBits, usage, p);
}

Parsed parseSetDIBitsToDevice(Cursor& c)
{
    EmfBitmapParams p;
    p.bounds = c.rectL();
    p.destOrigin = c.pointL();
    p.srcOrigin = c.pointL();
    p.srcSize = c.sizeL();
    // This record has no destination size or raster operation, so the source size serves for both
    // and a plain copy is assumed.
    p.destSize = p.srcSize;
    const quint32 offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
    const quint32 usage = c.u32();
    c.u32();                 // first scan line
    c.u32();                 // scan lines
    p.rasterOp = 0x00CC0020; // SRCCOPY
    if (!c.ok())
        return failure("record too short for its parameters");
    return parseDibBitmap(c, offBmi, cbBmi, offBits, cbBits, usage, p);
}

Parsed parseText(Cursor& c, bool wide)
{
    EmfTextParams p;
    p.bounds = c.rectL();
    p.graphicsMode = c.u32();
    p.exScale = c.f32();
    p.eyScale = c.f32();
    p.reference = c.pointL();
    const quint32 chars = c.u32();
    const quint32 offString = c.u32();
    p.options = c.u32();
    // The rectangle is read only when NoRect is clear, so the spacing offset that follows sits at
    // a different position in the two cases.
    if (!(p.options & EmfTextOption::NoRect))
        p.rectangle = c.rectL();
    const quint32 offDx = c.u32();
    if (!c.ok())
        return failure("record too short for its parameters");
    bool inside = false;
    // Wide text takes two bytes per character and narrow text one, and either must lie wholly
    // inside the record.
    p.text = wide ? c.utf16At(offString, chars, &inside) : c.latin1At(offString, chars, &inside);
    if (!inside)
        return failure("text beyond the record");
    if (offDx != 0 && chars > 0) {
        // With Pdy set each character has an x and a y advance, so 3 characters read 6 values, 24
        // bytes.
        const quint32 entries = (p.options & EmfTextOption::Pdy) ? 2 * chars : chars;
        QByteArray dx;
        // The 64-bit product is tested first because entries times 4 in 32 bits could wrap to a
        // small size that block would accept.
        if (quint64(entries) * 4 > 0xFFFFFFFFu || !c.block(offDx, entries * 4, &dx))
            return failure("character spacing beyond the record");
        for (quint32 i = 0; i < entries; ++i)
            p.dx.append(qFromLittleEndian<qint32>(dx.constData() + 4 * i));
    }
    return checked(c, p);
}

// Callers first make sure the whole structure fits, so only the face name can end early. It stops
// at the first null, and the rest of its 32-character field is skipped so the cursor ends just
// past the structure; a null at i = 5 skips 52 bytes.
EmfLogFont readLogFont(Cursor& c)
{
    EmfLogFont f;
    f.height = c.i32();
    f.width = c.i32();
    f.escapement = c.i32();
    f.orientation = c.i32();
    f.weight = c.i32();
    f.italic = c.u8() != 0;
    f.underline = c.u8() != 0;
    f.strikeOut = c.u8() != 0;
    f.charSet = c.u8();
    f.outPrecision = c.u8();
    f.clipPrecision = c.u8();
    f.quality = c.u8();
    f.pitchAndFamily = c.u8();
    for (int i = 0; i < 32; ++i) {
        const QChar ch(c.read<quint16>());
        if (ch.isNull()) {
            c.skip(2 * (31 - i));
            break;
        }
        f.faceName.append(ch);
    }
    return f;
}

Parsed parseRegion(Cursor& c)
{
    EmfRegionParams p;
    const quint32 dataSize = c.u32();
    p.mode = c.u32();
    // The region data must fit in what is left of the record before its header is read.
    if (!c.fits(dataSize))
        return failure("region beyond the record");
    // Data shorter than its 32-byte header is taken as a region of no rectangles, and the bounding
    // rectangle in that header is read only to move past it.
    if (dataSize >= 32) {
        c.u32(); // header size
        c.u32(); // region type
        const quint32 count = c.u32();
        c.u32(); // buffer size
        c.rectL();
        // The count is held against the data after the region header, not just the record; for
        // example 48 bytes of data hold one 16-byte rectangle.
        if (quint64(count) * 16 > dataSize - 32)
            return failure("region rectangles beyond the region data");
        for (quint32 i = 0; i < count; ++i)
            p.rects.append(c.rectL());
    }
    return checked(c, p);
}

Parsed parsePatternBrush(Cursor& c, quint32 style)
{
    EmfBrushParams p;
    p.handle = c.u32();
    p.style = style;
    const quint32 usage = c.u32();
    const quint32 offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
    QByteArray info, bits;
    if (!c.ok())
        return failure("record too short for its parameters");
    if (!c.block(offBmi, cbBmi, &info) || !c.block(offBits, cbBits, &bits))
        return failure("bitmap beyond the record");
    // Unlike the bitmap records, this decodes even when the info block is empty, and decodeDib
    // then returns a null image.
    if (usage != kDibPalColors)
        p.pattern = EmfReader::decodeDib(info, bits);
    return checked(c, p);
}

// Types not listed here are kept with no parameters, still in file order and with their size and
// offset.
Parsed parseParams(EmfType type, Cursor& c)
{
    switch (type) {
    case EmfType::Eof:
        return checked(c, EmfEofParams{c.u32()});
    case EmfType::PolyBezier:
    case EmfType::Polygon:
    case EmfType::Polyline:
    case EmfType::PolyBezierTo:
    case EmfType::PolylineTo:
        return parsePoly(c, false);
    case EmfType::PolyBezier16:
    case EmfType::Polygon16:
    case EmfType::Polyline16:
    case EmfType::PolyBezierTo16:
    case EmfType::PolylineTo16:
        return parsePoly(c, true);
    case EmfType::PolyPolyline:
    case EmfType::PolyPolygon:
        return parsePolyPoly(c, false);
    case EmfType::PolyPolyline16:
    case EmfType::PolyPolygon16:
        return parsePolyPoly(c, true);
    case EmfType::SetWindowExtEx:
    case EmfType::SetWindowOrgEx:
    case EmfType::SetViewportExtEx:
    case EmfType::SetViewportOrgEx:
    case EmfType::SetBrushOrgEx:
    case EmfType::MoveToEx:
    case EmfType::LineTo:
    case EmfType::OffsetClipRgn:
        return checked(c, EmfPointParams{c.pointL()});
    case EmfType::ScaleViewportExtEx:
    case EmfType::ScaleWindowExtEx: {
        EmfScaleParams p;
        p.xNum = c.i32();
        p.xDenom = c.i32();
        p.yNum = c.i32();
        p.yDenom = c.i32();
        return checked(c, p);
    }
    case EmfType::SetMapMode:
    case EmfType::SetBkMode:
    case EmfType::SetPolyFillMode:
    case EmfType::SetRop2:
    case EmfType::SetStretchBltMode:
    case EmfType::SetTextAlign:
    case EmfType::RestoreDC:
    case EmfType::SelectObject:
    case EmfType::DeleteObject:
    case EmfType::SetArcDirection:
    case EmfType::SetMiterLimit:
    case EmfType::SelectClipPath:
    case EmfType::SetIcmMode:
    case EmfType::SetLayout:
    case EmfType::SetMapperFlags:
        // Each of these records holds one 32-bit value, whose meaning depends on the type and is
        // left to the player.
        return checked(c, EmfValueParams{c.u32()});
    case EmfType::SetTextColor:
    case EmfType::SetBkColor:
        return checked(c, EmfColorParams{c.colorRef()});
    case EmfType::SetWorldTransform:
        // SetWorldTransform is stored with mode 0 so that it can share EmfXformParams with
        // ModifyWorldTransform.
        return checked(c, EmfXformParams{c.xform(), 0});
    case EmfType::ModifyWorldTransform: {
        EmfXformParams p;
        p.xform = c.xform();
        p.mode = c.u32();
        return checked(c, p);
    }
    case EmfType::CreatePen: {
        EmfPenParams p;
        p.handle = c.u32();
        p.style = c.u32();
        // The width is stored as a signed value and reinterpreted as unsigned so that both pen
        // kinds fill the same field.
        p.width = quint32(c.i32());
        c.i32(); // the height of the width point is unused
        p.color = c.colorRef();
        return checked(c, p);
    }
    case EmfType::ExtCreatePen: {
        EmfPenParams p;
        p.handle = c.u32();
        c.skip(16); // the bitmap of a pattern pen: not drawn
        p.style = c.u32();
        p.width = c.u32();
        p.brushStyle = c.u32();
        p.color = c.colorRef();
        p.hatch = c.u32();
        const quint32 entries = c.u32();
        // The entry count is checked against the room left before the loop, so a large count
        // cannot read past the record.
        if (!c.fits(quint64(entries) * 4))
            return failure("dash entries beyond the record");
        for (quint32 i = 0; i < entries; ++i)
            p.styleEntries.append(c.u32());
        return checked(c, p);
    }
    case EmfType::CreateBrushIndirect: {
        EmfBrushParams p;
        p.handle = c.u32();
        p.style = c.u32();
        p.color = c.colorRef();
        p.hatch = c.u32();
        return checked(c, p);
    }
    case EmfType::CreateMonoBrush:
        return parsePatternBrush(c, EmfBrushStyle::Pattern);
    case EmfType::CreateDIBPatternBrushPt:
        return parsePatternBrush(c, EmfBrushStyle::DibPatternPt);
    case EmfType::ExtCreateFontIndirectW: {
        EmfFontParams p;
        p.handle = c.u32();
        if (!c.fits(kLogFontSize))
            return failure("record too short for its parameters");
        p.font = readLogFont(c);
        return checked(c, p);
    }
    case EmfType::Rectangle:
    case EmfType::Ellipse:
        return checked(c, EmfBoxParams{c.rectL(), {}, {}, {}});
    case EmfType::RoundRect: {
        EmfBoxParams p;
        p.box = c.rectL();
        p.corner = c.sizeL();
        return checked(c, p);
    }
    case EmfType::Arc:
    case EmfType::ArcTo:
    case EmfType::Chord:
    case EmfType::Pie: {
        EmfBoxParams p;
        p.box = c.rectL();
        p.start = c.pointL();
        p.end = c.pointL();
        return checked(c, p);
    }
    case EmfType::FillPath:
    case EmfType::StrokePath:
    case EmfType::StrokeAndFillPath:
    case EmfType::IntersectClipRect:
    case EmfType::ExcludeClipRect:
        return checked(c, EmfRectParams{c.rectL()});
    case EmfType::ExtTextOutW:
        return parseText(c, true);
    case EmfType::ExtTextOutA:
        return parseText(c, false);
    case EmfType::StretchDIBits:
        return parseStretchDIBits(c);
    case EmfType::BitBlt:
        return parseBitBlt(c, false);
    case EmfType::StretchBlt:
        return parseBitBlt(c, true);
    case EmfType::SetDIBitsToDevice:
        return parseSetDIBitsToDevice(c);
    case EmfType::ExtSelectClipRgn:
        return parseRegion(c);
    case EmfType::GdiComment: {
        EmfCommentParams p;
        const quint32 size = c.u32();
        // The comment data starts at the cursor's current position, right after its size field.
        if (!c.ok() || !c.block(c.pos(), size, &p.data))
            return failure("comment beyond the record");
        return checked(c, p);
    }
    default:
        return checked(c, std::monostate{});
    }
}

// These are the records whose parameters carry an object-table index, which read() checks against
// the header's handle count.
bool isObjectCreation(EmfType type)
{
    switch (type) {
    case EmfType::CreatePen:
    case EmfType::ExtCreatePen:
    case EmfType::CreateBrushIndirect:
    case EmfType::CreateMonoBrush:
    case EmfType::CreateDIBPatternBrushPt:
    case EmfType::ExtCreateFontIndirectW:
        return true;
    default:
        return false;
    }
}

quint32 createdHandle(const EmfParams& params)
{
    if (auto* pen = std::get_if<EmfPenParams>(&params))
        return pen->handle;
    if (auto* brush = std::get_if<EmfBrushParams>(&params))
        return brush->handle;
    if (auto* font = std::get_if<EmfFontParams>(&params))
        return font->handle;
    // Any other parameter kind gives 0, which read() refuses as outside the table.
    return 0;
}

QString recordError(int index, quint32 offset, const QString& why)
{
    // For example, index 3, offset 200 and "cut short" give "record 3 at offset 200: cut short".
    return QStringLiteral("record %1 at offset %2: %3").arg(index).arg(offset).arg(why);
}

// Checks the record's type, size and signature, reads the fixed fields, then the optional
// extension and the description, and last checks that the file size given in the header covers the
// header and is wholly present. The outputs are written only on success.
bool readHeader(const uchar* data, quint32 available, EmfHeader* header, quint32* headerSize,
                QString* error)
{
    if (available < kHeaderMinSize) {
        *error = QStringLiteral("too short for an enhanced metafile header");
        return false;
    }
    const quint32 type = qFromLittleEndian<quint32>(data);
    const quint32 size = qFromLittleEndian<quint32>(data + 4);
    if (type != quint32(EmfType::Header) || size < kHeaderMinSize || size % 4 != 0 ||
        size > available) {
        *error = QStringLiteral("no enhanced metafile header");
        return false;
    }
    Cursor c(data, size);
    EmfHeader h;
    h.bounds = c.rectL();
    h.frame = c.rectL();
    const quint32 signature = c.u32();
    h.version = c.u32();
    h.bytes = c.u32();
    h.records = c.u32();
    h.handles = c.read<quint16>();
    c.read<quint16>();
    const quint32 descriptionChars = c.u32();
    const quint32 descriptionOffset = c.u32();
    h.palEntries = c.u32();
    h.device = c.sizeL();
    h.millimeters = c.sizeL();
    // Every field read so far ends by byte 88, within the size checked above, so the cursor cannot
    // have failed by this point.
    if (signature != EmfSignature) {
        *error = QStringLiteral("not an enhanced metafile (signature)");
        return false;
    }
    // The header extensions exist only where the description does not start earlier.
    const auto extensionFits = [&](quint32 end) {
        return size >= end && (descriptionChars == 0 || descriptionOffset >= end);
    };
    // 108 is where the micrometre size ends: 88 fixed bytes, then 12 skipped and 8 read.
    if (extensionFits(108)) {
        c.skip(12); // pixel format and OpenGL flag
        h.micrometers = c.sizeL();
    }
    bool inside = false;
    // The description must lie inside the header record, because the cursor is bounded by the
    // header's size.
    h.description = c.utf16At(descriptionOffset, descriptionChars, &inside);
    if (!inside) {
        *error = QStringLiteral("header description beyond the header");
        return false;
    }
    if (h.bytes < size) {
        *error = QStringLiteral("header gives a file size smaller than the header");
        return false;
    }
    if (h.bytes > available) {
        *error = QStringLiteral("file cut short: the header gives %1 bytes, %2 are present")
                     .arg(h.bytes)
                     .arg(available);
        return false;
    }
    *header = h;
    *headerSize = size;
    return true;
}

} // namespace

EmfReadResult EmfReader::read(const QByteArray& bytes)
{
    EmfReadResult result;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // The byte count is capped at the 32-bit range so that offsets fit in quint32; after the
    // header, every check uses the header's file size, already known to be present.
    const quint32 available =
        quint32(qMin<qsizetype>(bytes.size(), std::numeric_limits<quint32>::max()));
    EmfHeader header;
    quint32 headerSize = 0;
    if (!readHeader(data, available, &header, &headerSize, &result.error))
        return result;

    EmfDocument doc;
    doc.header = header;
    // The header becomes record 0 at offset 0, so an error's index counts the header.
    doc.records.append(EmfRecord{EmfType::Header, headerSize, 0, header});
    const quint32 end = header.bytes;
    quint32 offset = headerSize;
    bool sawEof = false;
    while (offset < end && !sawEof) {
        const int index = int(doc.records.size());
        // Fewer than 8 bytes left cannot hold the next record's type and size.
        if (end - offset < 8) {
            result.error = recordError(index, offset, QStringLiteral("cut short"));
            return result;
        }
        const auto type = EmfType(qFromLittleEndian<quint32>(data + offset));
        const quint32 size = qFromLittleEndian<quint32>(data + offset + 4);
        // A size below 8 would let the walk stall, since a size of 0 would never advance offset,
        // and the multiple of 4 keeps every record 4-aligned like the header.
        if (size < 8 || size % 4 != 0) {
            result.error =
                recordError(index, offset, QStringLiteral("bad record size %1").arg(size));
            return result;
        }
        // Comparing with end - offset keeps offset + size from overflowing.
        if (size > end - offset) {
            result.error = recordError(index, offset, QStringLiteral("record runs past the file"));
            return result;
        }
        if (type == EmfType::Header) {
            result.error = recordError(index, offset, QStringLiteral("a second header"));
            return result;
        }
        Cursor cursor(data + offset, size);
        Parsed parsed = parseParams(type, cursor);
        if (!parsed.why.isEmpty()) {
            result.error = recordError(index, offset, parsed.why);
            return result;
        }
        if (isObjectCreation(type)) {
            const quint32 handle = createdHandle(parsed.params);
            // Index 0 is refused, as is any index at or beyond the header's handle count.
            if (handle == 0 || handle >= header.handles) {
                result.error = recordError(
                    index, offset, QStringLiteral("object index %1 outside the table").arg(handle));
                return result;
            }
        }
        doc.records.append(EmfRecord{type, size, offset, std::move(parsed.params)});
        sawEof = type == EmfType::Eof;
        offset += size;
    }
    // The header's record count is not held against the records: exporters get it wrong
    // (LibreOffice counts one short), and the sizes already bound every read.
    if (!sawEof) {
        result.error = QStringLiteral("no end-of-file record");
        return result;
    }
    result.document = std::move(doc);
    return result;
}

QImage EmfReader::decodeDib(const QByteArray& info, const QByteArray& bits)
{
    if (info.size() < 40)
        return {};
    const auto* header = reinterpret_cast<const uchar*>(info.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(header);
    // The compression field sits at byte 16, which the 40-byte minimum above guarantees is inside
    // the block.
    if (headerSize < 40 || headerSize > quint32(info.size()))
        return {};
    const quint32 compression = qFromLittleEndian<quint32>(header + 16);
    constexpr quint32 kJpeg = 4, kPng = 5;
    // JPEG and PNG payloads are handed whole to Qt's image loader, and the info block is not used
    // for them.
    if (compression == kJpeg || compression == kPng)
        return QImage::fromData(bits);
    // Put a file header in front and let the BMP decoder, which checks its own sizes, read it.
    QByteArray file;
    // The file header is 14 bytes, and the pixels start after it and the info block; for example
    // 40 bytes of info and 100 of bits make a 154-byte file with pixels at offset 54.
    const quint32 fileSize = 14 + quint32(info.size()) + quint32(bits.size());
    file.reserve(fileSize);
    file.append("BM", 2);
    char field[4];
    qToLittleEndian<quint32>(fileSize, field);
    file.append(field, 4);
    // The four reserved bytes of the file header are left as zero.
    file.append(QByteArray(4, '\0'));
    qToLittleEndian<quint32>(14 + quint32(info.size()), field);
    file.append(field, 4);
    file.append(info);
    file.append(bits);
    return QImage::fromData(file, "BMP");
}

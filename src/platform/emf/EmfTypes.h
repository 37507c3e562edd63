#pragma once

// Records of an enhanced metafile as the reader hands them out and the writer takes them in.
// Field names follow the public record layouts of the format; coordinates stay as stored.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <variant>

// Record types (the EMR_ numbers).
enum class EmfType : quint32 {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    SetBrushOrgEx = 13,
    Eof = 14,
    SetPixelV = 15,
    SetMapperFlags = 16,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetColorAdjustment = 23,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    SetMetaRgn = 28,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    SetPaletteEntries = 50,
    ResizePalette = 51,
    RealizePalette = 52,
    ExtFloodFill = 53,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    FlattenPath = 65,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    GdiComment = 70,
    FillRgn = 71,
    FrameRgn = 72,
    InvertRgn = 73,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDIBPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SetIcmMode = 98,
    SetLayout = 115,
};

// Stock objects: SelectObject takes them in place of an object-table index.
enum class EmfStock : quint32 {
    WhiteBrush = 0x80000000,
    LtGrayBrush = 0x80000001,
    GrayBrush = 0x80000002,
    DkGrayBrush = 0x80000003,
    BlackBrush = 0x80000004,
    NullBrush = 0x80000005,
    WhitePen = 0x80000006,
    BlackPen = 0x80000007,
    NullPen = 0x80000008,
    OemFixedFont = 0x8000000A,
    AnsiFixedFont = 0x8000000B,
    AnsiVarFont = 0x8000000C,
    SystemFont = 0x8000000D,
    DeviceDefaultFont = 0x8000000E,
    DefaultPalette = 0x8000000F,
    SystemFixedFont = 0x80000010,
    DefaultGuiFont = 0x80000011,
    DcBrush = 0x80000012,
    DcPen = 0x80000013,
};
inline constexpr quint32 EmfStockFlag = 0x80000000;

enum class EmfMapMode : quint32 {
    Text = 1,
    LoMetric = 2,
    HiMetric = 3,
    LoEnglish = 4,
    HiEnglish = 5,
    Twips = 6,
    Isotropic = 7,
    Anisotropic = 8,
};

enum class EmfBkMode : quint32 { Transparent = 1, Opaque = 2 };
enum class EmfFillMode : quint32 { Alternate = 1, Winding = 2 };
enum class EmfXformMode : quint32 { Identity = 1, LeftMultiply = 2, RightMultiply = 3, Set = 4 };
enum class EmfRegionMode : quint32 { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// SetTextAlign bits: one horizontal and one vertical choice, plus the current-position flag.
namespace EmfAlign {
inline constexpr quint32 NoUpdateCp = 0, UpdateCp = 1;
inline constexpr quint32 Left = 0, Right = 2, Center = 6, HorizontalMask = 6;
inline constexpr quint32 Top = 0, Bottom = 8, Baseline = 24, VerticalMask = 24;
} // namespace EmfAlign

// Pen style: line style in the low bits, end cap, join and pen type above.
namespace EmfPenStyle {
inline constexpr quint32 Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5,
                         InsideFrame = 6, UserStyle = 7, Alternate = 8, StyleMask = 0xF;
inline constexpr quint32 EndCapRound = 0, EndCapSquare = 0x100, EndCapFlat = 0x200,
                         EndCapMask = 0xF00;
inline constexpr quint32 JoinRound = 0, JoinBevel = 0x1000, JoinMiter = 0x2000, JoinMask = 0xF000;
inline constexpr quint32 Cosmetic = 0, Geometric = 0x10000;
} // namespace EmfPenStyle

namespace EmfBrushStyle {
inline constexpr quint32 Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5,
                         DibPatternPt = 6;
} // namespace EmfBrushStyle

namespace EmfHatch {
inline constexpr quint32 Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4,
                         DiagCross = 5;
} // namespace EmfHatch

// ExtTextOut options.
namespace EmfTextOption {
inline constexpr quint32 Opaque = 0x2, Clipped = 0x4, GlyphIndex = 0x10, NoRect = 0x100,
                         Pdy = 0x2000;
} // namespace EmfTextOption

// A RECTL as stored: four signed edges. Kept apart from QRect, whose right() and bottom() are
// one less than left + width, so that no edge moves by one on the way through.
struct EmfRectL
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = -1;
    qint32 bottom = -1;

    bool isEmpty() const { return right < left || bottom < top; }
    bool operator==(const EmfRectL&) const = default;
    // The rectangle the edges span, whichever way round they were stored.
    QRectF toRectF() const
    {
        return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    }
};

// The header's dSignature: " EMF".
inline constexpr quint32 EmfSignature = 0x464D4520;

// The LOGFONTW part of a font record.
struct EmfLogFont
{
    qint32 height = 0;     // negative: character (em) height; positive: cell height; 0: default
    qint32 width = 0;      // average character width; 0 keeps the face's own proportions
    qint32 escapement = 0; // tenths of a degree, counter-clockwise
    qint32 orientation = 0;
    qint32 weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    quint8 outPrecision = 0;
    quint8 clipPrecision = 0;
    quint8 quality = 0;
    quint8 pitchAndFamily = 0;
    QString faceName;

    bool operator==(const EmfLogFont&) const = default;
};

struct EmfHeader
{
    EmfRectL bounds; // device pixels, inclusive
    EmfRectL frame;  // .01 mm, inclusive
    quint32 version = 0x10000;
    quint32 bytes = 0;
    quint32 records = 0;
    quint16 handles = 1; // size of the object table, index 0 included
    QString description;
    quint32 palEntries = 0;
    QSize device;      // reference device in pixels
    QSize millimeters; // the same device in millimetres
    QSize micrometers; // the same in micrometres; empty when the header is short
};

struct EmfEofParams
{
    quint32 palEntries = 0;
};

// Every poly record: one polygon for the simple kinds, several for PolyPolyline/PolyPolygon.
struct EmfPolyParams
{
    EmfRectL bounds;
    QList<QPolygon> polygons;
};

// MoveToEx, LineTo, SetWindowOrgEx, SetViewportOrgEx, SetBrushOrgEx, SetWindowExtEx and
// SetViewportExtEx (the extents as x = cx, y = cy), OffsetClipRgn.
struct EmfPointParams
{
    QPoint point;
};

struct EmfScaleParams
{
    qint32 xNum = 1, xDenom = 1, yNum = 1, yDenom = 1;
};

// Records with one 32-bit value: SetMapMode, SetBkMode, SetPolyFillMode, SetTextAlign,
// SetRop2, SetStretchBltMode, SelectObject, DeleteObject, SelectClipPath, RestoreDC (signed),
// SetArcDirection, SetIcmMode, SetLayout, SetMapperFlags, SetMiterLimit.
struct EmfValueParams
{
    quint32 value = 0;
};

struct EmfColorParams
{
    QColor color;
};

struct EmfXformParams
{
    QTransform xform;
    quint32 mode = 0; // ModifyWorldTransform only
};

// CreatePen and ExtCreatePen.
struct EmfPenParams
{
    quint32 handle = 0;
    quint32 style = 0;
    quint32 width = 0;
    QColor color;
    quint32 brushStyle = EmfBrushStyle::Solid;
    quint32 hatch = 0;
    QList<quint32> styleEntries;
};

// CreateBrushIndirect, CreateMonoBrush and CreateDIBPatternBrushPt (pattern set).
struct EmfBrushParams
{
    quint32 handle = 0;
    quint32 style = EmfBrushStyle::Solid;
    QColor color;
    quint32 hatch = 0;
    QImage pattern;
};

struct EmfFontParams
{
    quint32 handle = 0;
    EmfLogFont font;
};

// Rectangle, Ellipse, RoundRect (corner), Arc, ArcTo, Chord, Pie (start and end radials).
struct EmfBoxParams
{
    EmfRectL box;
    QSize corner;
    QPoint start;
    QPoint end;
};

// FillPath, StrokePath, StrokeAndFillPath (bounds); IntersectClipRect, ExcludeClipRect.
struct EmfRectParams
{
    EmfRectL rect;
};

// ExtTextOutW and ExtTextOutA.
struct EmfTextParams
{
    EmfRectL bounds;
    quint32 graphicsMode = 1;
    float exScale = 0;
    float eyScale = 0;
    QPoint reference;
    QString text;
    quint32 options = 0;
    EmfRectL rectangle;
    QList<qint32> dx;
};

// StretchDIBits, BitBlt, StretchBlt and SetDIBitsToDevice. A blit without a bitmap fills the
// destination with the current brush (image null).
struct EmfBitmapParams
{
    EmfRectL bounds;
    QPoint destOrigin;
    QSize destSize;
    QPoint srcOrigin;
    QSize srcSize;
    quint32 rasterOp = 0;
    QImage image;
};

// ExtSelectClipRgn: rectangles in device pixels; none with Copy removes the clip.
struct EmfRegionParams
{
    quint32 mode = 0;
    QList<EmfRectL> rects;
};

struct EmfCommentParams
{
    QByteArray data;
};

using EmfParams =
    std::variant<std::monostate, EmfHeader, EmfEofParams, EmfPolyParams, EmfPointParams,
                 EmfScaleParams, EmfValueParams, EmfColorParams, EmfXformParams, EmfPenParams,
                 EmfBrushParams, EmfFontParams, EmfBoxParams, EmfRectParams, EmfTextParams,
                 EmfBitmapParams, EmfRegionParams, EmfCommentParams>;

struct EmfRecord
{
    EmfType type = EmfType::Eof;
    quint32 size = 0;
    quint32 offset = 0; // from the start of the file
    EmfParams params;   // monostate for records kept as bytes only

    template <class T> const T* as() const { return std::get_if<T>(&params); }
};

// A whole metafile: the header and every record in order, header and end-of-file included.
struct EmfDocument
{
    EmfHeader header;
    QList<EmfRecord> records;
};

// One wide-text record as the token scheme sees it.
struct EmfTextItem
{
    QString text;
    QPoint reference;      // logical units of the image
    EmfLogFont font;       // the font selected when the record plays
    quint32 textAlign = 0; // the alignment in force
    int recordIndex = -1;

    // A text whose first character is "~" is a token; its name is the whole text upper-cased.
    bool isToken() const { return text.startsWith(QLatin1Char('~')); }
    QString token() const { return isToken() ? text.toUpper() : QString(); }
};

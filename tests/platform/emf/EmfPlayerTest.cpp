/*
 * Exercises EmfPlayer by writing small metafiles with EmfWriter, reading them back with readOrFail
 * and playing them with a QPainter. The output goes either into a RecordingPaintDevice, whose ops
 * list the recorded painting operations with their shapes, pens, brushes, texts and bounds, or
 * into a white QImage probed for dark pixels. Most cases use a 100 mm by 50 mm frame played into a
 * 400 by 200 target, so one logical unit becomes 0.04 target pixel and onTarget gives the expected
 * position. Text cases may pass a callback that sees each text item and returns its replacement,
 * and the last tests play a fixture file.
 */
#include "EmfTestSupport.h"
#include "RecordingPaintDevice.h"

#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfWriter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <limits>

namespace {

// 100 mm by 50 mm; the writer's reference device has 100 pixels to the millimetre, so device
// pixels and frame units coincide. Played into kTarget, one unit is 0.04 of a target pixel.
const EmfRectL kFrame{0, 0, 10000, 5000};
// The target is offset from the device's origin, so a missing translation shows as well as a wrong
// scale.
const QRectF kTarget(50, 20, 400, 200);

// Both axes scale by 400 / 10000 = 0.04; for example, (1000, 1000) lands at (50 + 40, 20 + 40) =
// (90, 60).
QPointF onTarget(double x, double y)
{
    return QPointF(kTarget.x() + x * 0.04, kTarget.y() + y * 0.04);
}

// The caller owns the returned device; the QPainter ends when this function returns, so every
// operation has been recorded by then.
RecordingPaintDevice* recordPlay(const EmfPlayer& player, const QRectF& target = kTarget)
{
    auto* device = new RecordingPaintDevice(QSize(500, 300));
    QPainter painter(device);
    player.play(painter, target);
    return device;
}

// An empty callback leaves texts drawn as stored, as the test without a callback confirms.
std::unique_ptr<RecordingPaintDevice> record(const QByteArray& bytes,
                                             EmfPlayer::TextCallback callback = {})
{
    EmfPlayer player(readOrFail(bytes));
    player.setTextCallback(std::move(callback));
    return std::unique_ptr<RecordingPaintDevice>(recordPlay(player));
}

// Collects every element of the path, so a line yields its two end points and a polyline its
// vertices.
QList<QPointF> pointsOf(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

void expectNear(const QPointF& expected, const QPointF& actual, double tolerance = 1e-3)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance) << "x";
    EXPECT_NEAR(expected.y(), actual.y(), tolerance) << "y";
}

// Compares both corners, so position and size must each agree within the tolerance.
void expectNear(const QRectF& expected, const QRectF& actual, double tolerance = 1e-3)
{
    expectNear(expected.topLeft(), actual.topLeft(), tolerance);
    expectNear(expected.bottomRight(), actual.bottomRight(), tolerance);
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage render(const EmfPlayer& player, QSize size, const QRectF& target)
{
    // The white fill keeps untouched pixels above the grey threshold that inkNear and inkIn test
    // for.
    QImage image = blankImage(size);
    QPainter painter(&image);
    player.play(painter, target);
    return image;
}

// Whether a pixel darker than mid-grey lies within radius of the point.
bool inkNear(const QImage& image, QPoint at, int radius = 1)
{
    // The square is 2 × radius + 1 pixels a side; radius 0 checks the point alone, and pixels
    // outside the image are skipped rather than read.
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

int inkIn(const QImage& image, const QRect& area)
{
    int count = 0;
    // Both ends are inclusive because QRect's right() and bottom() are its last pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128)
                ++count;
        }
    }
    return count;
}

// ---- where the drawing lands -------------------------------------------------------------

struct MappingCase
{
    const char* name;
    std::function<void(EmfWriter&)> mapping;
    QPolygon points; // logical points that land on device (1000,1000) (9000,1000) (9000,4000)
};

// Every case maps its own points onto the same three device points, so a single assertion loop
// covers all mappings.
const MappingCase kMappings[] = {
    {"device pixels", [](EmfWriter&) {}, QPolygon({{1000, 1000}, {9000, 1000}, {9000, 4000}})},
    {"anisotropic window and viewport",
     [](EmfWriter& w) {
         // A 1000 by 500 window onto a 10000 by 5000 viewport scales both axes by 10, so (100,
         // 100) reaches (1000, 1000).
         w.setMapMode(EmfMapMode::Anisotropic);
         w.setWindowExt(QSize(1000, 500));
         w.setViewportExt(QSize(10000, 5000));
     },
     QPolygon({{100, 100}, {900, 100}, {900, 400}})},
    {"isotropic keeps the smaller scale for both axes",
     [](EmfWriter& w) {
         // The axes would scale by 10 and 5; isotropic takes 5 for both, so (1800, 800) reaches
         // (9000, 4000).
         w.setMapMode(EmfMapMode::Isotropic);
         w.setWindowExt(QSize(1000, 1000));
         w.setViewportExt(QSize(10000, 5000));
     },
     QPolygon({{200, 200}, {1800, 200}, {1800, 800}})},
    {"extents do not count in the text mode",
     [](EmfWriter& w) {
         // No map mode is set, so the default text mode applies and these extents must have no
         // effect.
         w.setWindowExt(QSize(1, 1));
         w.setViewportExt(QSize(7, 7));
     },
     QPolygon({{1000, 1000}, {9000, 1000}, {9000, 4000}})},
    {"high-metric units run up from the viewport origin",
     [](EmfWriter& w) {
         // A high-metric unit is 0.01 mm, one device pixel at 100 pixels per millimetre, and y
         // grows upwards from the origin at 5000: (1000, 4000) lands at y = 5000 − 4000 = 1000.
         w.setMapMode(EmfMapMode::HiMetric);
         w.setViewportOrg(QPoint(0, 5000));
     },
     QPolygon({{1000, 4000}, {9000, 4000}, {9000, 1000}})},
    {"low-metric units are a tenth of a millimetre",
     [](EmfWriter& w) { w.setMapMode(EmfMapMode::LoMetric); },
     QPolygon({{100, -100}, {900, -100}, {900, -400}})},
    {"window origin", [](EmfWriter& w) { w.setWindowOrg(QPoint(500, 500)); },
     QPolygon({{1500, 1500}, {9500, 1500}, {9500, 4500}})},
    {"world transform", [](EmfWriter& w) { w.setWorldTransform(QTransform(2, 0, 0, 2, 1000, 0)); },
     QPolygon({{0, 500}, {4000, 500}, {4000, 2000}})},
    {"world transform multiplied on the left",
     [](EmfWriter& w) {
         // Multiplying on the left applies the scale before the existing translation: (0, 500)
         // scales to (0, 1000), then shifts to (1000, 1000), as in the single transform above.
         w.setWorldTransform(QTransform::fromTranslate(1000, 0));
         w.modifyWorldTransform(QTransform::fromScale(2, 2), EmfXformMode::LeftMultiply);
     },
     QPolygon({{0, 500}, {4000, 500}, {4000, 2000}})},
    {"world transform multiplied on the right",
     [](EmfWriter& w) {
         // Here the translation multiplied on the right follows the scale, giving the same net
         // mapping again.
         w.setWorldTransform(QTransform::fromScale(2, 2));
         w.modifyWorldTransform(QTransform::fromTranslate(1000, 0), EmfXformMode::RightMultiply);
     },
     QPolygon({{0, 500}, {4000, 500}, {4000, 2000}})},
    {"restored state drops the transform",
     [](EmfWriter& w) {
         // Map mode and transform changed after the save must both be undone by the restore,
         // leaving plain device pixels.
         w.saveDC();
         w.setMapMode(EmfMapMode::LoMetric);
         w.setWorldTransform(QTransform::fromScale(3, 3));
         w.restoreDC(1);
     },
     QPolygon({{1000, 1000}, {9000, 1000}, {9000, 4000}})},
};

TEST(EmfPlayerTest, LinesLandWhereTheMappingPutsThemScaledIntoTheTarget)
{
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        c.mapping(writer);
        writer.polyline(c.points);
        // finish() returns the metafile bytes, which record reads back and plays into kTarget.
        const auto device = record(writer.finish());
        // Only polyline operations are counted, so each mapping must leave exactly one with three
        // points.
        const QList<PaintOp> lines = device->ops(PaintOp::Kind::Polyline);
        ASSERT_EQ(1, lines.size());
        const QList<QPointF> points = pointsOf(lines[0].shape);
        ASSERT_EQ(3, points.size());
        expectNear(onTarget(1000, 1000), points[0]);
        expectNear(onTarget(9000, 1000), points[1]);
        expectNear(onTarget(9000, 4000), points[2]);
    }
}

TEST(EmfPlayerTest, FrameNotAtTheOriginIsMovedOntoTheTarget)
{
    // The frame starts at (1000, 500) and is 2000 by 1000 units; playing it into 200 by 100 pixels
    // scales by 0.1 and moves its corner onto the target's origin, so the line runs from (0, 0) to
    // (200, 100).
    EmfWriter writer(EmfRectL{1000, 500, 3000, 1500});
    writer.moveTo({1000, 500});
    writer.lineTo({3000, 1500});
    EmfPlayer player(readOrFail(writer.finish()));
    const std::unique_ptr<RecordingPaintDevice> device(recordPlay(player, QRectF(0, 0, 200, 100)));
    const QList<PaintOp> lines = device->ops(PaintOp::Kind::Line);
    ASSERT_EQ(1, lines.size());
    expectNear(QPointF(0, 0), pointsOf(lines[0].shape).value(0));
    expectNear(QPointF(200, 100), pointsOf(lines[0].shape).value(1));
}

struct ShapeCase
{
    const char* name;
    std::function<void(EmfWriter&)> draw;
    PaintOp::Kind kind;
    QRectF bounds; // logical units
};

const ShapeCase kShapes[] = {
    {"rectangle",
     [](EmfWriter& w) {
         // Rectangles are given as left, top, right and bottom, so the bounds are 2000 by 1000
         // units.
         w.rectangle({1000, 1000, 3000, 2000});
     },
     PaintOp::Kind::Rect, QRectF(1000, 1000, 2000, 1000)},
    {"ellipse",
     [](EmfWriter& w) {
         w.ellipse({1000, 1000, 3000, 2000});
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 2000, 1000)},
    {"rounded rectangle",
     [](EmfWriter& w) {
         w.roundRect({1000, 1000, 3000, 2000}, {400, 400});
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 2000, 1000)},
    // A quarter of the circle in (1000, 1000)-(3000, 3000), from east to north.
    {"arc",
     [](EmfWriter& w) {
         w.arc({1000, 1000, 3000, 3000}, {3000, 2000}, {2000, 1000});
     },
     PaintOp::Kind::Path, QRectF(2000, 1000, 1000, 1000)},
    {"chord",
     [](EmfWriter& w) {
         w.chord({1000, 1000, 3000, 3000}, {3000, 2000}, {2000, 1000});
     },
     PaintOp::Kind::Path, QRectF(2000, 1000, 1000, 1000)},
    {"pie reaches the centre",
     [](EmfWriter& w) {
         // The pie's radii meet at the centre (2000, 2000), a corner of the quarter's bounds, so
         // its bounds equal the arc's.
         w.pie({1000, 1000, 3000, 3000}, {3000, 2000}, {2000, 1000});
     },
     PaintOp::Kind::Path, QRectF(2000, 1000, 1000, 1000)},
    {"arc the other way round",
     [](EmfWriter& w) {
         // Swapping start and end gives the other three quarters, whose bounds cover the whole
         // 2000 by 2000 square.
         w.arc({1000, 1000, 3000, 3000}, {2000, 1000}, {3000, 2000});
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 2000, 2000)},
    {"polygon",
     [](EmfWriter& w) {
         w.polygon(QPolygon({{1000, 1000}, {3000, 1500}, {2000, 2500}}));
     },
     PaintOp::Kind::Polygon, QRectF(1000, 1000, 2000, 1500)},
    {"polygon with 32-bit points",
     [](EmfWriter& w) {
         // With compact points off the writer stores the polygon with 32-bit points, which must
         // play to the same geometry.
         w.setCompactPoints(false);
         w.polygon(QPolygon({{1000, 1000}, {3000, 1500}, {2000, 2500}}));
     },
     PaintOp::Kind::Polygon, QRectF(1000, 1000, 2000, 1500)},
    {"poly-polygon",
     [](EmfWriter& w) {
         // The two triangles become one path, bounded from (1000, 1000) in the first to (6000,
         // 4000) in the second.
         w.polyPolygon({QPolygon({{1000, 1000}, {2000, 1000}, {2000, 2000}}),
                        QPolygon({{5000, 3000}, {6000, 3000}, {6000, 4000}})});
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 5000, 3000)},
    {"Bézier curve",
     [](EmfWriter& w) {
         // The curve stays short of its control points: at t = 0.5 its y is (1000 + 3 × 3000 + 3 ×
         // 3000 + 1000) / 8 = 2500, so it is 1500 units high, not 2000.
         w.polyBezier(QPolygon({{1000, 1000}, {1000, 3000}, {3000, 3000}, {3000, 1000}}));
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 2000, 1500)},
    {"filled path",
     [](EmfWriter& w) {
         // Drawing between beginPath and endPath only builds the path; fillPath makes the single
         // path operation.
         w.beginPath();
         w.moveTo({1000, 1000});
         w.lineTo({4000, 1000});
         w.lineTo({4000, 3000});
         w.closeFigure();
         w.endPath();
         w.fillPath();
     },
     PaintOp::Kind::Path, QRectF(1000, 1000, 3000, 2000)},
    {"bitmap",
     [](EmfWriter& w) {
         QImage image(4, 4, QImage::Format_RGB32);
         image.fill(Qt::darkGreen);
         // The 4 by 4 image must be stretched into the 1000 by 500 unit destination, not drawn at
         // its own size.
         w.stretchDIBits(QPoint(2000, 1000), QSize(1000, 500), image);
     },
     PaintOp::Kind::Image, QRectF(2000, 1000, 1000, 500)},
};

TEST(EmfPlayerTest, ShapesKeepTheirGeometry)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        c.draw(writer);
        const auto device = record(writer.finish());
        const QList<PaintOp> ops = device->ops(c.kind);
        ASSERT_EQ(1, ops.size());
        // Logical bounds go through onTarget corner by corner; the 0.01-pixel tolerance leaves
        // room for curves drawn as segments.
        expectNear(QRectF(onTarget(c.bounds.left(), c.bounds.top()),
                          onTarget(c.bounds.right(), c.bounds.bottom())),
                   ops[0].bounds(), 0.01);
    }
}

TEST(EmfPlayerTest, PensAndBrushesAsSelected)
{
    EmfWriter writer(kFrame);
    // 50 units at 0.04 pixel each give the 2-pixel pen checked below.
    const quint32 wide = writer.createPen(EmfPenStyle::Dash, 50, QColor(200, 0, 0));
    writer.selectObject(wide);
    writer.selectObject(writer.createBrush(EmfBrushStyle::Hatched, Qt::blue, EmfHatch::Cross));
    writer.setBkMode(EmfBkMode::Transparent);
    writer.rectangle({1000, 1000, 2000, 2000});
    // The null pen and grey brush are selected before the dashed pen is deleted, and the ellipse
    // must be drawn with them.
    writer.selectStockObject(EmfStock::NullPen);
    writer.selectStockObject(EmfStock::GrayBrush);
    writer.deleteObject(wide);
    writer.ellipse({1000, 1000, 2000, 2000});
    // A pen of width 0 stays one device pixel wide whatever the mapping.
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 0, Qt::black));
    writer.moveTo({0, 0});
    writer.lineTo({100, 100});
    const auto device = record(writer.finish());

    // The hatched rectangle is recorded as a path rather than a rectangle operation, so both fills
    // are found under Kind::Path.
    const QList<PaintOp> hatched = device->ops(PaintOp::Kind::Path);
    ASSERT_EQ(2, hatched.size()) << "the hatched rectangle and the ellipse";
    EXPECT_EQ(Qt::DashLine, hatched[0].pen.style());
    EXPECT_EQ(QColor(200, 0, 0), hatched[0].pen.color());
    EXPECT_NEAR(2.0, hatched[0].penWidth, 1e-6) << "50 units at 0.04";
    EXPECT_EQ(Qt::CrossPattern, hatched[0].brush.style());
    EXPECT_EQ(QColor(Qt::blue), hatched[0].brush.color());
    EXPECT_EQ(Qt::NoPen, hatched[1].pen.style());
    EXPECT_EQ(QColor(128, 128, 128), hatched[1].brush.color());

    const QList<PaintOp> lines = device->ops(PaintOp::Kind::Line);
    ASSERT_EQ(1, lines.size());
    EXPECT_EQ(0, lines[0].penWidth) << "width 0 is one device pixel";
}

TEST(EmfPlayerTest, OpaqueHatchFillsTheBackgroundFirst)
{
    EmfWriter writer(kFrame);
    // A device context starts opaque, so the gaps between the hatch lines must be filled with this
    // colour first.
    writer.setBkColor(QColor(250, 240, 0));
    writer.selectObject(
        writer.createBrush(EmfBrushStyle::Hatched, Qt::black, EmfHatch::Horizontal));
    writer.polygon(QPolygon({{1000, 1000}, {2000, 1000}, {2000, 2000}}));
    const auto device = record(writer.finish());
    const QList<PaintOp> fills = device->ops(PaintOp::Kind::Path);
    // Two fills in order: the background colour, then the horizontal hatch over it.
    ASSERT_EQ(2, fills.size());
    EXPECT_EQ(QColor(250, 240, 0), fills[0].brush.color());
    EXPECT_EQ(Qt::HorPattern, fills[1].brush.style());
}

// ---- text ----------------------------------------------------------------------------------

QFont liberationSans(int pixelSize)
{
    // Kerning is off as in fontForLogFont, and hinting is off, so advances measured here stay
    // close to the drawn ones.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct AlignCase
{
    const char* name;
    quint32 align;
    // Where the left end of the baseline lies from the reference point, given the text's
    // advance, ascent and descent.
    std::function<QPointF(qreal advance, qreal ascent, qreal descent)> origin;
};

// Top lowers the baseline by the ascent, Bottom raises it by the descent, and Right or Center move
// the start left by the whole or half advance.
const AlignCase kAligns[] = {
    {"left top", EmfAlign::Left | EmfAlign::Top,
     [](qreal, qreal ascent, qreal) { return QPointF(0, ascent); }},
    {"left baseline", EmfAlign::Left | EmfAlign::Baseline,
     [](qreal, qreal, qreal) { return QPointF(0, 0); }},
    {"left bottom", EmfAlign::Left | EmfAlign::Bottom,
     [](qreal, qreal, qreal descent) { return QPointF(0, -descent); }},
    {"right baseline", EmfAlign::Right | EmfAlign::Baseline,
     [](qreal advance, qreal, qreal) { return QPointF(-advance, 0); }},
    {"centre top", EmfAlign::Center | EmfAlign::Top,
     [](qreal advance, qreal ascent, qreal) { return QPointF(-advance / 2, ascent); }},
    {"right bottom", EmfAlign::Right | EmfAlign::Bottom,
     [](qreal advance, qreal, qreal descent) { return QPointF(-advance, -descent); }},
};

TEST(EmfPlayerTest, TextAlignmentPlacesTheTextAroundItsReferencePoint)
{
    // 1000 units of character height are 40 target pixels.
    const QFontMetricsF metrics(liberationSans(40));
    const QString text = QStringLiteral("Hag 1099");
    for (const AlignCase& c : kAligns) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        writer.setBkMode(EmfBkMode::Transparent);
        // Height −1000 is a character height of 1000 units, 40 target pixels, the size the metrics
        // above use.
        writer.selectObject(writer.createFont(logFont("Arial", -1000)));
        writer.setTextAlign(c.align);
        // The reference point is the frame's centre, target pixel (250, 120).
        writer.textOut({5000, 2500}, text);
        const auto device = record(writer.finish());
        const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
        ASSERT_EQ(1, texts.size());
        EXPECT_EQ(text, texts[0].text);
        EXPECT_EQ(QStringLiteral("Liberation Sans"), texts[0].family);
        EXPECT_NEAR(40, texts[0].em, 1e-6);
        const QPointF expected =
            onTarget(5000, 2500) +
            c.origin(metrics.horizontalAdvance(text), metrics.ascent(), metrics.descent());
        // Half a pixel absorbs rounding between the measured metrics and the drawn text.
        expectNear(expected, texts[0].origin, 0.5);
    }
}

struct HeightCase
{
    const char* name;
    const char* face;
    qint32 height;
    qreal em; // target pixels
};

// A positive height of 1000 is the cell, so the em is 40 × 2048 / 2288 ≈ 35.80 pixels, or 40 ×
// 2048 / 2268 ≈ 36.12 for the serif face; height 0 is 12/72 inch, 4.233 mm, 423.3 units, about
// 16.93 pixels.
const HeightCase kHeights[] = {
    {"negative height is the character height", "Arial", -1000, 40},
    // Arial's and Liberation Sans' cell is 2288 of 2048 em units high.
    {"positive height is the cell height", "Arial", 1000, 40 * 2048.0 / 2288},
    // Times New Roman and Liberation Serif: 2268 of 2048.
    {"cell height of another face", "Times New Roman", 1000, 40 * 2048.0 / 2268},
    {"height 0 is twelve points", "Arial", 0, 12 / 72.0 * 25.4 * 100 * 0.04},
};

TEST(EmfPlayerTest, FontHeightNegativeIsCharacterHeightPositiveIsCellHeight)
{
    for (const HeightCase& c : kHeights) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        writer.selectObject(writer.createFont(logFont(c.face, c.height)));
        writer.textOut({1000, 1000}, "Box");
        const auto device = record(writer.finish());
        const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
        ASSERT_EQ(1, texts.size());
        // Half a percent of the expected size allows 0.2 pixel at 40.
        EXPECT_NEAR(c.em, texts[0].em, c.em * 0.005);
    }
}

TEST(EmfPlayerTest, TextStretchIsBoundedAndAnImpossibleFontWidthMarksTheImageDamaged)
{
    struct Case
    {
        const char* name;
        qint32 width;
        double targetHeight;
        bool sound;
    };
    // Width 300 and a 2-pixel-high target, which scales y by 2 / 5000, must still play; the
    // largest and smallest 32-bit widths and width 1 must mark the image damaged.
    const Case cases[] = {
        {"a condensed face plays", 300, 200, true},
        {"an extreme width", std::numeric_limits<qint32>::max(), 200, false},
        {"the smallest integer width", std::numeric_limits<qint32>::min(), 200, false},
        {"a hair-thin width", 1, 200, false},
        {"a target squeezed by the paper's edge still plays", 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        EmfLogFont font = logFont("Arial", -1000);
        font.width = c.width;
        writer.selectObject(writer.createFont(font));
        writer.textOut({1000, 1000}, "Box 1");
        writer.moveTo({0, 0});
        writer.lineTo({100, 100});
        EmfPlayer player(readOrFail(writer.finish()));
        RecordingPaintDevice device(QSize(500, 300));
        QPainter painter(&device);
        // play returns false when it meets a font width it rejects.
        EXPECT_EQ(c.sound, player.play(painter, QRectF(kTarget.topLeft(),
                                                       QSizeF(kTarget.width(), c.targetHeight))));
        painter.end();
        if (!c.sound) {
            EXPECT_TRUE(device.ops(PaintOp::Kind::Text).isEmpty())
                << "the damaged text is not drawn";
        }
        // The line drawn after the text may appear as a line, polyline or path operation; it must
        // be missing exactly when the text was rejected.
        const qsizetype lines = device.ops(PaintOp::Kind::Line).size() +
                                device.ops(PaintOp::Kind::Polyline).size() +
                                device.ops(PaintOp::Kind::Path).size();
        EXPECT_EQ(c.sound, lines > 0) << "playing stops at the damaged record";
    }
}

TEST(EmfPlayerTest, EscapementTurnsTheTextCounterClockwise)
{
    EmfWriter writer(kFrame);
    EmfLogFont font = logFont("Arial", -500);
    // Escapement is in tenths of a degree, so 900 turns the text 90 degrees counterclockwise, an
    // angle of −90 in Qt's y-down coordinates.
    font.escapement = 900;
    writer.selectObject(writer.createFont(font));
    writer.setTextAlign(EmfAlign::Baseline);
    writer.textOut({1000, 4000}, "Void");
    const auto device = record(writer.finish());
    const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
    ASSERT_EQ(1, texts.size());
    EXPECT_NEAR(-90, texts[0].angle, 1e-6) << "upwards on the page";
    expectNear(onTarget(1000, 4000), texts[0].origin);
}

TEST(EmfPlayerTest, UpdatedCurrentPositionChainsTexts)
{
    EmfWriter writer(kFrame);
    writer.selectObject(writer.createFont(logFont("Arial", -1000)));
    // With UpdateCp the (0, 0) reference passed to textOut is not used: the first text starts at
    // the position set by moveTo and each text advances that position by its width.
    writer.setTextAlign(EmfAlign::UpdateCp | EmfAlign::Baseline);
    writer.moveTo({1000, 2000});
    writer.textOut({0, 0}, "AB");
    writer.textOut({0, 0}, "CD");
    const auto device = record(writer.finish());
    const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
    ASSERT_EQ(2, texts.size());
    expectNear(onTarget(1000, 2000), texts[0].origin, 1e-3);
    const qreal advance = QFontMetricsF(liberationSans(40)).horizontalAdvance(QStringLiteral("AB"));
    // The second text starts one advance of "AB" to the right; half a pixel covers rounding.
    expectNear(onTarget(1000, 2000) + QPointF(advance, 0), texts[1].origin, 0.5);
}

TEST(EmfPlayerTest, OpaqueBackgroundFillsTheTextCell)
{
    EmfWriter writer(kFrame);
    writer.setBkColor(QColor(255, 255, 0));
    writer.selectObject(writer.createFont(logFont("Arial", -1000)));
    writer.textOut({1000, 1000}, "X");
    writer.setBkMode(EmfBkMode::Transparent);
    writer.textOut({3000, 1000}, "X");
    const auto device = record(writer.finish());
    const QList<PaintOp> cells = device->ops(PaintOp::Kind::Rect);
    ASSERT_EQ(1, cells.size()) << "a device context starts opaque; transparent fills nothing";
    EXPECT_EQ(QColor(255, 255, 0), cells[0].brush.color());
    // No alignment is set, and the cell's top must sit at the reference's y, 20 + 1000 × 0.04 = 60
    // pixels.
    EXPECT_NEAR(onTarget(1000, 1000).y(), cells[0].bounds().top(), 1e-3) << "top-aligned cell";
}

// ---- the token scheme ----------------------------------------------------------------------

TEST(EmfPlayerTest, TokensAreReplacedAndPlainTextsDrawnAsTheyAre)
{
    EmfWriter writer(kFrame);
    writer.setBkMode(EmfBkMode::Transparent);
    writer.selectObject(writer.createFont(logFont("Courier New", -300)));
    writer.setTextAlign(EmfAlign::Baseline);
    // The stored token is lower case.
    writer.textOut({1000, 1000}, "~r.1");
    writer.textOut({1000, 2000}, "Form 1099-MISC");
    writer.textOut({1000, 3000}, "~NOPE");
    writer.textOut({1000, 4000}, "~BLANK");

    QList<EmfTextItem> seen;
    const auto device = record(writer.finish(), [&](const EmfTextItem& item) {
        seen.append(item);
        // The callback matches "~R.1" against the stored "~r.1", so token() returns it
        // upper-cased.
        if (item.token() == QLatin1String("~R.1"))
            return QStringLiteral("JANE Q PUBLIC");
        // An empty replacement draws nothing, which is why only three texts are recorded.
        if (item.token() == QLatin1String("~BLANK"))
            return QString();
        // Returning the text unchanged draws an unknown token such as "~NOPE" as it stands.
        return item.text;
    });

    EXPECT_EQ((QStringList{"JANE Q PUBLIC", "Form 1099-MISC", "~NOPE"}), device->texts());
    ASSERT_EQ(4, seen.size()) << "every wide text goes through the callback";
    // The item's reference stays in logical units, not target pixels.
    EXPECT_EQ(QPoint(1000, 1000), seen[0].reference);
    EXPECT_EQ(QStringLiteral("Courier New"), seen[0].font.faceName);
    EXPECT_EQ(EmfAlign::Baseline, seen[0].textAlign);
    const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
    SCOPED_TRACE("the value stands where its token was");
    expectNear(onTarget(1000, 1000), texts[0].origin);
    EXPECT_EQ(QStringLiteral("Liberation Mono"), texts[0].family);
}

TEST(EmfPlayerTest, WithoutCallbackTextsAreDrawnAsStored)
{
    EmfWriter writer(kFrame);
    writer.textOut({1000, 1000}, "~F.1");
    writer.textOut({1000, 2000}, "Copy B");
    EXPECT_EQ((QStringList{"~F.1", "Copy B"}), record(writer.finish())->texts());
}

QByteArray checkBoxImage(const char* marks)
{
    EmfWriter writer(kFrame);
    writer.setBkMode(EmfBkMode::Transparent);
    writer.selectObject(writer.createFont(logFont("ZORVTaxFont", -1000)));
    writer.setTextAlign(EmfAlign::Baseline);
    // Each character of marks is drawn at baseline (1000, 3000) in the check box face, which the
    // player draws as shapes instead of glyphs.
    writer.textOut({1000, 3000}, marks);
    return writer.finish();
}

TEST(EmfPlayerTest, CheckBoxesAreDrawnAsBoxesWithAMark)
{
    const auto device =
        record(checkBoxImage("~C"), [](const EmfTextItem&) { return QStringLiteral("+,"); });
    EXPECT_TRUE(device->texts().isEmpty()) << "no glyphs from a font";
    const QList<PaintOp> boxes = device->ops(PaintOp::Kind::Rect);
    ASSERT_EQ(2, boxes.size());
    for (const PaintOp& box : boxes) {
        EXPECT_NEAR(box.bounds().width(), box.bounds().height(), 1e-6) << "square";
        // The baseline y of 3000 lands at 20 + 3000 × 0.04 = 140 pixels, where every box's bottom
        // must sit.
        EXPECT_NEAR(onTarget(0, 3000).y(), box.bounds().bottom(), 1e-6) << "on the baseline";
        // Each box is wider than half the 40-pixel font size and narrower than all of it.
        EXPECT_GT(box.bounds().width(), 0.5 * 40);
        EXPECT_LT(box.bounds().width(), 40);
    }
    EXPECT_LT(boxes[0].bounds().right(), boxes[1].bounds().left()) << "side by side";
    const QList<PaintOp> marks = device->ops(PaintOp::Kind::Path);
    ASSERT_EQ(1, marks.size()) << "only the ticked box has a mark";
    // The one mark lies inside the first box, the one for "+".
    EXPECT_TRUE(boxes[0].bounds().contains(marks[0].bounds()));
}

TEST(EmfPlayerTest, BarcodeTokenIsDrawnAsBarsOfFourHeights)
{
    EmfWriter writer(kFrame);
    writer.setBkMode(EmfBkMode::Transparent);
    writer.selectObject(writer.createFont(logFont("USPS4CB", -1000)));
    writer.setTextAlign(EmfAlign::Baseline);
    writer.textOut({1000, 3000}, "~ADFT");
    const auto device =
        record(writer.finish(), [](const EmfTextItem&) { return QStringLiteral("FADT"); });
    EXPECT_TRUE(device->texts().isEmpty()) << "no glyphs from a font";
    const QList<PaintOp> bars = device->ops(PaintOp::Kind::Rect);
    ASSERT_EQ(4, bars.size());
    const QRectF full = bars[0].bounds(), ascender = bars[1].bounds(), descender = bars[2].bounds(),
                 tracker = bars[3].bounds();
    EXPECT_NEAR(full.top(), ascender.top(), 1e-6);
    EXPECT_NEAR(full.bottom(), descender.bottom(), 1e-6);
    EXPECT_LT(tracker.height(), ascender.height());
    EXPECT_LT(ascender.height(), full.height());
    EXPECT_NEAR(ascender.height(), descender.height(), 1e-6);
    EXPECT_GT(tracker.top(), full.top());
    EXPECT_LT(tracker.bottom(), full.bottom());
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(bars[i - 1].bounds().right(), bars[i].bounds().left()) << "one bar after another";
}

TEST(EmfPlayerTest, TickedAndEmptyBoxesLookDifferentOnPaper)
{
    // The target starts at (0, 0), so the baseline at 3000 units lands at y 120.
    const QRectF target(0, 0, 400, 200);
    const auto renderMark = [&](const char* mark) {
        // No callback is set, so the stored marks are drawn as they are and still become boxes.
        EmfPlayer player(readOrFail(checkBoxImage(mark)));
        return render(player, QSize(400, 200), target);
    };
    const QImage ticked = renderMark("+");
    const QImage empty = renderMark(",");
    // 1000 units are 40 pixels: the box spans about x 43-72, y 91-120.
    const QRect inside(50, 98, 16, 16);
    // The square x 50 to 65, y 98 to 113 lies within the box's edges, so only a tick can leave ink
    // there.
    EXPECT_GT(inkIn(ticked, inside), 20) << "the mark";
    EXPECT_EQ(0, inkIn(empty, inside));
    // y 120 is the baseline and x 43 the box's left side.
    EXPECT_TRUE(inkNear(empty, QPoint(57, 120), 2)) << "the empty box's bottom edge";
    EXPECT_TRUE(inkNear(empty, QPoint(43, 105), 2)) << "its left edge";
}

// ---- clipping and the painter ----------------------------------------------------------

TEST(EmfPlayerTest, ClipRectangleHoldsUntilRestored)
{
    // With the target at (0, 0) a unit is exactly 0.04 pixel, so x 5000 is pixel 200.
    EmfWriter writer(kFrame);
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 100, Qt::black));
    writer.saveDC();
    // The clip keeps the left half of the frame; the 100-unit pen gives 4-pixel lines that are
    // easy to find.
    writer.intersectClipRect({0, 0, 5000, 5000});
    writer.moveTo({500, 2500});
    writer.lineTo({9500, 2500});
    // Restoring the saved state drops the clip, so the second line runs across the whole width.
    writer.restoreDC();
    writer.moveTo({500, 4000});
    writer.lineTo({9500, 4000});
    EmfPlayer player(readOrFail(writer.finish()));
    const QImage image = render(player, QSize(400, 200), QRectF(0, 0, 400, 200));
    EXPECT_TRUE(inkNear(image, QPoint(100, 100)));
    EXPECT_FALSE(inkNear(image, QPoint(300, 100), 3)) << "cut by the clip";
    EXPECT_TRUE(inkNear(image, QPoint(300, 160))) << "the clip is gone with the restore";
}

TEST(EmfPlayerTest, ClipRegionHoldsUntilCopiedAway)
{
    EmfWriter writer(kFrame);
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 100, Qt::black));
    // The halved transform puts the line from 1000 to 19000 at y 5000 on device 500 to 9500 at
    // 2500, pixels 20 to 380 at y 100, while the region rectangles in device pixels keep pixels 0
    // to 100 and 300 to 400.
    writer.setWorldTransform(QTransform::fromScale(0.5, 0.5)); // regions stay in device pixels
    writer.selectClipRegion(EmfRegionMode::Copy, {{0, 0, 2500, 5000}, {7500, 0, 10000, 5000}});
    writer.moveTo({1000, 5000});
    writer.lineTo({19000, 5000});
    // Copying an empty region removes the clip instead of clipping everything away.
    writer.selectClipRegion(EmfRegionMode::Copy, {});
    writer.moveTo({1000, 8000});
    writer.lineTo({19000, 8000});
    EmfPlayer player(readOrFail(writer.finish()));
    const QImage image = render(player, QSize(400, 200), QRectF(0, 0, 400, 200));
    EXPECT_TRUE(inkNear(image, QPoint(60, 100)));
    EXPECT_FALSE(inkNear(image, QPoint(200, 100), 3)) << "between the two rectangles";
    EXPECT_TRUE(inkNear(image, QPoint(340, 100)));
    EXPECT_TRUE(inkNear(image, QPoint(200, 160))) << "no clip after an empty copy";
}

TEST(EmfPlayerTest, ClipPathCutsLaterDrawing)
{
    EmfWriter writer(kFrame);
    writer.beginPath();
    // Drawn inside the path bracket, the ellipse becomes a circle of radius 100 pixels around
    // (100, 100), which the clip path then applies to the black rectangle.
    writer.ellipse({0, 0, 5000, 5000});
    writer.endPath();
    writer.selectClipPath(EmfRegionMode::Copy);
    writer.selectStockObject(EmfStock::BlackBrush);
    writer.rectangle({0, 0, 10000, 5000});
    EmfPlayer player(readOrFail(writer.finish()));
    const QImage image = render(player, QSize(400, 200), QRectF(0, 0, 400, 200));
    // Radius 0 probes single pixels: (10, 10) lies in the corner outside the circle and (300, 100)
    // past its right edge.
    EXPECT_TRUE(inkNear(image, QPoint(100, 100), 0)) << "inside the circle";
    EXPECT_FALSE(inkNear(image, QPoint(10, 10), 0)) << "corner outside the circle";
    EXPECT_FALSE(inkNear(image, QPoint(300, 100), 0)) << "right of the circle";
}

TEST(EmfPlayerTest, PainterStateIsLeftAsItWasAndItsClipHolds)
{
    EmfWriter writer(kFrame);
    // The drawing's own clip must combine with the caller's, not replace it.
    writer.intersectClipRect({0, 0, 10000, 5000});
    writer.selectStockObject(EmfStock::BlackBrush);
    writer.rectangle({0, 0, 10000, 5000});
    EmfPlayer player(readOrFail(writer.finish()));

    QImage image = blankImage(QSize(400, 200));
    QPainter painter(&image);
    // The caller translates by 10 and clips to x 0 to 100, device 10 to 110; play must leave
    // transform, clip and pen as they were.
    painter.translate(10, 0);
    painter.setClipRect(QRectF(0, 0, 100, 200));
    painter.setPen(QColor(Qt::red));
    const QTransform transform = painter.transform();
    const QRegion clip = painter.clipRegion();
    player.play(painter, QRectF(0, 0, 390, 200));
    EXPECT_EQ(transform, painter.transform());
    EXPECT_EQ(clip, painter.clipRegion());
    EXPECT_EQ(QColor(Qt::red), painter.pen().color());
    painter.end();
    // Pixel 60 is inside both clips, 200 is cut by the caller's clip, and 5 lies left of the
    // translated clip.
    EXPECT_TRUE(inkNear(image, QPoint(60, 100), 0));
    EXPECT_FALSE(inkNear(image, QPoint(200, 100), 0)) << "the caller's clip still holds";
    EXPECT_FALSE(inkNear(image, QPoint(5, 100), 0)) << "the caller's transform still holds";
}

// ---- a file the player did not write ---------------------------------------------------------

EmfPlayer libreOfficeDrawing()
{
    // QY_EMF_TEST_DATA must be a string literal, as it is pasted before the file name inside
    // QStringLiteral.
    QFile file(QStringLiteral(QY_EMF_TEST_DATA "/libreoffice-form.emf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "fixture missing";
    return EmfPlayer(readOrFail(file.readAll()));
}

// The fixture's frame is 190 mm x 277 mm; at 4 pixels to the millimetre a logical unit
// (.01 mm) is 0.04 pixel.
const QSize kPage(760, 1108);

TEST(EmfPlayerTest, LibreOfficeDrawingPlaysWithItsLinesInPlace)
{
    // The page is the fixture's frame at 4 pixels per millimetre, so the target fills it and a
    // unit is 0.04 pixel.
    const QImage image = render(libreOfficeDrawing(), kPage, QRectF(QPointF(0, 0), kPage));
    // The rectangle (2000, 2000)-(6000, 4500): pixels (80, 80)-(240, 180), 2 pixels wide.
    for (const QPoint edge : {QPoint(160, 80), QPoint(80, 130), QPoint(240, 130), QPoint(160, 180)})
        EXPECT_TRUE(inkNear(image, edge)) << edge.x() << "," << edge.y();
    // The area x 90 to 229, y 90 to 169 lies about 10 pixels inside each edge of the unfilled
    // rectangle.
    EXPECT_EQ(0, inkIn(image, QRect(90, 90, 140, 80))) << "inside the rectangle";
    // The hairline (7000, 2000)-(10000, 5000): pixels (280, 80)-(400, 200).
    for (const QPoint on : {QPoint(290, 90), QPoint(340, 140), QPoint(390, 190)})
        EXPECT_TRUE(inkNear(image, on)) << on.x() << "," << on.y();
    // At x 340 the diagonal is at y 140, so y 110 is 30 pixels above it.
    EXPECT_FALSE(inkNear(image, QPoint(340, 110), 3)) << "beside the line";
    // Everything from x 420, 20 pixels past the hairline's end, must stay blank over the whole
    // page height.
    EXPECT_EQ(0, inkIn(image, QRect(420, 0, 340, 1108))) << "nothing right of the drawing";
}

TEST(EmfPlayerTest, LibreOfficeDrawingTextIsFoundAndReplaced)
{
    const EmfPlayer original = libreOfficeDrawing();
    const std::unique_ptr<RecordingPaintDevice> device(
        recordPlay(original, QRectF(QPointF(0, 0), kPage)));
    const QList<PaintOp> texts = device->ops(PaintOp::Kind::Text);
    ASSERT_EQ(1, texts.size());
    // Without a callback the token is drawn as stored.
    EXPECT_EQ(QStringLiteral("~R.1"), texts[0].text);
    EXPECT_EQ(QStringLiteral("Liberation Sans"), texts[0].family);
    SCOPED_TRACE("the text's baseline starts at its reference point");
    // 2200 × 0.04 = 88 and 5649 × 0.04 ≈ 225.96 pixels; the em of 494 units is 19.76 pixels.
    expectNear(QPointF(2200 * 0.04, 5649 * 0.04), texts[0].origin, 0.1);
    EXPECT_NEAR(494 * 0.04, texts[0].em, 0.01);

    // The text's ink lies at its baseline; a callback that empties it leaves the place blank.
    const QRect textArea(85, 205, 60, 28);
    // The area x 85 to 144, y 205 to 232 spans the baseline near y 226, so the drawn glyphs leave
    // ink in it.
    EXPECT_GT(inkIn(render(original, kPage, QRectF(QPointF(0, 0), kPage)), textArea), 20);
    EmfPlayer emptied = libreOfficeDrawing();
    // An empty replacement removes only the text; the rest of the drawing still plays.
    emptied.setTextCallback([](const EmfTextItem&) { return QString(); });
    EXPECT_EQ(0, inkIn(render(emptied, kPage, QRectF(QPointF(0, 0), kPage)), textArea));
}

} // namespace

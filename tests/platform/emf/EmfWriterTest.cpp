/*
 * Writes small metafiles with EmfWriter and reads them back to check three things. Each record
 * must keep its values. The header must count bytes, records and object slots and report bounds in
 * device pixels under each mapping. An outside converter, emf2svg, must draw the texts and shapes
 * where they were placed. The table-driven cases each use a fresh writer: the case writes, the
 * file is finished and read, and the last record before end-of-file is checked.
 */
#include "EmfTestSupport.h"

#include "platform/emf/EmfWriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// Frame units are hundredths of a millimetre.
const EmfRectL kFrame{0, 0, 10000, 5000}; // 100 mm by 50 mm

// The last record before the end-of-file record.
EmfRecord lastDrawn(const EmfDocument& doc)
{
    // Needs at least three records (header, one drawn record, end-of-file); with fewer, the index
    // falls before the start of the list.
    return doc.records.at(doc.records.size() - 2);
}

// A sequence of writer calls, the type that its final drawn record must have, and checks on that
// record's parsed parameters.
struct RoundTripCase
{
    const char* name;
    std::function<void(EmfWriter&)> write;
    EmfType type;
    std::function<void(const EmfRecord&)> check;
};

const RoundTripCase kRoundTrips[] = {
    {"pen with style bits and width",
     [](EmfWriter& w) {
         w.createPen(EmfPenStyle::Dash | EmfPenStyle::EndCapFlat, 25, QColor(200, 10, 20));
     },
     EmfType::CreatePen,
     [](const EmfRecord& r) {
         const auto* p = r.as<EmfPenParams>();
         // Index 0 of the object table is reserved, so the first object gets 1.
         EXPECT_EQ(1u, p->handle);
         EXPECT_EQ(EmfPenStyle::Dash | EmfPenStyle::EndCapFlat, p->style);
         EXPECT_EQ(25u, p->width);
         EXPECT_EQ(QColor(200, 10, 20), p->color);
     }},
    {"extended pen keeps its dashes",
     [](EmfWriter& w) {
         w.createExtPen(EmfPenStyle::UserStyle | EmfPenStyle::Geometric, 8, Qt::blue, {30, 10});
     },
     EmfType::ExtCreatePen,
     [](const EmfRecord& r) {
         const auto* p = r.as<EmfPenParams>();
         EXPECT_EQ(8u, p->width);
         // The user dash pattern comes back entry for entry.
         EXPECT_EQ((QList<quint32>{30, 10}), p->styleEntries);
         EXPECT_EQ(QColor(Qt::blue), p->color);
     }},
    {"hatched brush",
     [](EmfWriter& w) {
         w.createBrush(EmfBrushStyle::Hatched, QColor(1, 2, 3), EmfHatch::DiagCross);
     },
     EmfType::CreateBrushIndirect,
     [](const EmfRecord& r) {
         const auto* p = r.as<EmfBrushParams>();
         EXPECT_EQ(EmfBrushStyle::Hatched, p->style);
         EXPECT_EQ(EmfHatch::DiagCross, p->hatch);
         EXPECT_EQ(QColor(1, 2, 3), p->color);
     }},
    {"font with every field and a face name",
     [](EmfWriter& w) {
         EmfLogFont f = logFont("Courier New", -120);
         f.width = 50;
         f.escapement = 900;
         f.weight = 700;
         f.italic = f.underline = f.strikeOut = true;
         f.charSet = 1;
         f.pitchAndFamily = 0x31;
         w.createFont(f);
     },
     EmfType::ExtCreateFontIndirectW,
     [](const EmfRecord& r) {
         EmfLogFont f = logFont("Courier New", -120);
         f.width = 50;
         f.escapement = 900;
         f.weight = 700;
         f.italic = f.underline = f.strikeOut = true;
         f.charSet = 1;
         f.pitchAndFamily = 0x31;
         EXPECT_EQ(f, r.as<EmfFontParams>()->font);
         EXPECT_EQ(332u, r.size) << "the fixed-size form GDI writes";
     }},
    {"a face name of 31 characters fills the field",
     [](EmfWriter& w) { w.createFont(logFont("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 10)); },
     EmfType::ExtCreateFontIndirectW,
     [](const EmfRecord& r) {
         // With its terminating zero, a 31-character name fills the face-name field exactly and
         // must still come back whole.
         EXPECT_EQ(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"),
                   r.as<EmfFontParams>()->font.faceName);
     }},
    {"stock object", [](EmfWriter& w) { w.selectStockObject(EmfStock::NullBrush); },
     EmfType::SelectObject,
     [](const EmfRecord& r) { EXPECT_EQ(0x80000005u, r.as<EmfValueParams>()->value); }},
    {"window extent", [](EmfWriter& w) { w.setWindowExt(QSize(2540, -96)); },
     EmfType::SetWindowExtEx,
     [](const EmfRecord& r) { EXPECT_EQ(QPoint(2540, -96), r.as<EmfPointParams>()->point); }},
    {"viewport origin", [](EmfWriter& w) { w.setViewportOrg(QPoint(-7, 9)); },
     EmfType::SetViewportOrgEx,
     [](const EmfRecord& r) { EXPECT_EQ(QPoint(-7, 9), r.as<EmfPointParams>()->point); }},
    {"world transform",
     [](EmfWriter& w) { w.setWorldTransform(QTransform(0.5, 0.25, -0.25, 2, 100, -50)); },
     EmfType::SetWorldTransform,
     [](const EmfRecord& r) {
         EXPECT_EQ(QTransform(0.5, 0.25, -0.25, 2, 100, -50), r.as<EmfXformParams>()->xform);
     }},
    {"modified world transform and its mode",
     [](EmfWriter& w) {
         w.modifyWorldTransform(QTransform::fromTranslate(3, 4), EmfXformMode::RightMultiply);
     },
     EmfType::ModifyWorldTransform,
     [](const EmfRecord& r) {
         EXPECT_EQ(QTransform::fromTranslate(3, 4), r.as<EmfXformParams>()->xform);
         EXPECT_EQ(quint32(EmfXformMode::RightMultiply), r.as<EmfXformParams>()->mode);
     }},
    {"restore relative to the latest save",
     [](EmfWriter& w) {
         w.saveDC();
         // -1 means the most recently saved state; it is stored as an unsigned word and read back
         // as signed.
         w.restoreDC(-1);
     },
     EmfType::RestoreDC,
     [](const EmfRecord& r) { EXPECT_EQ(-1, qint32(r.as<EmfValueParams>()->value)); }},
    {"text colour", [](EmfWriter& w) { w.setTextColor(QColor(0x12, 0x34, 0x56)); },
     EmfType::SetTextColor,
     [](const EmfRecord& r) {
         EXPECT_EQ(QColor(0x12, 0x34, 0x56), r.as<EmfColorParams>()->color);
     }},
    {"text alignment", [](EmfWriter& w) { w.setTextAlign(EmfAlign::Right | EmfAlign::Baseline); },
     EmfType::SetTextAlign,
     [](const EmfRecord& r) { EXPECT_EQ(26u, r.as<EmfValueParams>()->value); }},
    {"line to",
     [](EmfWriter& w) {
         w.moveTo({10, 20});
         w.lineTo({-30, 40});
     },
     EmfType::LineTo,
     [](const EmfRecord& r) { EXPECT_EQ(QPoint(-30, 40), r.as<EmfPointParams>()->point); }},
    {"rectangle edges stay as given",
     [](EmfWriter& w) {
         w.rectangle({100, 200, 300, 400});
     },
     EmfType::Rectangle,
     [](const EmfRecord& r) {
         EXPECT_EQ((EmfRectL{100, 200, 300, 400}), r.as<EmfBoxParams>()->box);
     }},
    {"rounded rectangle",
     [](EmfWriter& w) {
         w.roundRect({0, 0, 50, 60}, QSize(8, 6));
     },
     EmfType::RoundRect,
     [](const EmfRecord& r) { EXPECT_EQ(QSize(8, 6), r.as<EmfBoxParams>()->corner); }},
    {"pie with its radials",
     [](EmfWriter& w) {
         w.pie({0, 0, 100, 100}, {100, 50}, {50, -7});
     },
     EmfType::Pie,
     [](const EmfRecord& r) {
         EXPECT_EQ((EmfRectL{0, 0, 100, 100}), r.as<EmfBoxParams>()->box);
         EXPECT_EQ(QPoint(100, 50), r.as<EmfBoxParams>()->start);
         EXPECT_EQ(QPoint(50, -7), r.as<EmfBoxParams>()->end);
     }},
    {"small points take the 16-bit polyline",
     [](EmfWriter& w) {
         // Both x values lie at the ends of the 16-bit range, so the compact form still fits.
         w.polyline(QPolygon({QPoint(-32768, 0), QPoint(32767, 5)}));
     },
     EmfType::Polyline16,
     [](const EmfRecord& r) {
         EXPECT_EQ(QPolygon({QPoint(-32768, 0), QPoint(32767, 5)}),
                   r.as<EmfPolyParams>()->polygons.value(0));
     }},
    {"one point beyond 16 bits takes the 32-bit polyline",
     [](EmfWriter& w) {
         // 32768 is one past the 16-bit maximum, and this single point moves the whole polyline to
         // 32-bit points.
         w.polyline(QPolygon({QPoint(0, 0), QPoint(32768, 5)}));
     },
     EmfType::Polyline,
     [](const EmfRecord& r) {
         EXPECT_EQ(QPolygon({QPoint(0, 0), QPoint(32768, 5)}),
                   r.as<EmfPolyParams>()->polygons.value(0));
     }},
    {"32-bit points when compact points are off",
     [](EmfWriter& w) {
         // With compact points off, even tiny coordinates give the 32-bit record.
         w.setCompactPoints(false);
         w.polygon(QPolygon({QPoint(1, 2), QPoint(3, 4), QPoint(5, 0)}));
     },
     EmfType::Polygon,
     [](const EmfRecord& r) { EXPECT_EQ(3, r.as<EmfPolyParams>()->polygons.value(0).size()); }},
    {"poly-polygon keeps each part",
     [](EmfWriter& w) {
         w.polyPolygon(
             {QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)}),
              QPolygon({QPoint(20, 20), QPoint(30, 20), QPoint(30, 30), QPoint(20, 30)})});
     },
     EmfType::PolyPolygon16,
     [](const EmfRecord& r) {
         const auto& parts = r.as<EmfPolyParams>()->polygons;
         ASSERT_EQ(2, parts.size());
         EXPECT_EQ(3, parts[0].size());
         EXPECT_EQ(QPoint(20, 30), parts[1].last());
     }},
    {"poly-Bézier",
     [](EmfWriter& w) {
         w.polyBezier(QPolygon({QPoint(0, 0), QPoint(10, 40), QPoint(30, 40), QPoint(40, 0)}));
     },
     EmfType::PolyBezier16,
     [](const EmfRecord& r) { EXPECT_EQ(4, r.as<EmfPolyParams>()->polygons.value(0).size()); }},
    {"fill path carries the path's device bounds",
     [](EmfWriter& w) {
         w.beginPath();
         w.moveTo({100, 100});
         w.lineTo({300, 150});
         w.lineTo({200, 400});
         w.closeFigure();
         w.endPath();
         // The path's points span x 100 to 300 and y 100 to 400, which is the rectangle the
         // fill-path record must carry.
         w.fillPath();
     },
     EmfType::FillPath,
     [](const EmfRecord& r) {
         EXPECT_EQ((EmfRectL{100, 100, 300, 400}), r.as<EmfRectParams>()->rect);
     }},
    {"clip rectangle",
     [](EmfWriter& w) {
         w.intersectClipRect({5, 6, 7, 8});
     },
     EmfType::IntersectClipRect,
     [](const EmfRecord& r) {
         EXPECT_EQ((EmfRectL{5, 6, 7, 8}), r.as<EmfRectParams>()->rect);
     }},
    {"clip region of rectangles",
     [](EmfWriter& w) {
         w.selectClipRegion(EmfRegionMode::Or, {{0, 0, 10, 10}, {20, 20, 30, 40}});
     },
     EmfType::ExtSelectClipRgn,
     [](const EmfRecord& r) {
         EXPECT_EQ(quint32(EmfRegionMode::Or), r.as<EmfRegionParams>()->mode);
         EXPECT_EQ((QList<EmfRectL>{{0, 0, 10, 10}, {20, 20, 30, 40}}),
                   r.as<EmfRegionParams>()->rects);
     }},
    {"wide text with its reference point",
     [](EmfWriter& w) {
         w.textOut({1200, 4500}, "~R.1");
     },
     EmfType::ExtTextOutW,
     [](const EmfRecord& r) {
         const auto* t = r.as<EmfTextParams>();
         EXPECT_EQ(QStringLiteral("~R.1"), t->text);
         EXPECT_EQ(QPoint(1200, 4500), t->reference);
         EXPECT_EQ(0u, t->options);
         EXPECT_EQ(4, t->dx.size()) << "an advance for every character";
     }},
    {"text of odd length is padded, characters beyond ANSI kept",
     [](EmfWriter& w) {
         // The é and € must come back unchanged, and the padding keeps the record size a multiple
         // of four.
         w.textOut({0, 0}, QStringLiteral("Caf\u00e9 \u20ac"));
     },
     EmfType::ExtTextOutW,
     [](const EmfRecord& r) {
         EXPECT_EQ(QStringLiteral("Caf\u00e9 \u20ac"), r.as<EmfTextParams>()->text);
         EXPECT_EQ(0u, r.size % 4);
     }},
    {"advances given by the caller",
     [](EmfWriter& w) {
         // Advances given by the caller replace the ones the writer would work out.
         w.textOut({0, 0}, "ab", {70, 80});
     },
     EmfType::ExtTextOutW,
     [](const EmfRecord& r) {
         EXPECT_EQ((QList<qint32>{70, 80}), r.as<EmfTextParams>()->dx);
     }},
    {"empty text",
     [](EmfWriter& w) {
         // A null string still produces a text record, one with no characters.
         w.textOut({5, 5}, QString());
     },
     EmfType::ExtTextOutW,
     [](const EmfRecord& r) { EXPECT_TRUE(r.as<EmfTextParams>()->text.isEmpty()); }},
};

// Each case gets its own writer, so object indexes and state start fresh. The check for at least
// three records keeps lastDrawn inside the list.
TEST(EmfWriterTest, RecordsComeBackThroughTheReader)
{
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        c.write(writer);
        const EmfDocument doc = readOrFail(writer.finish());
        ASSERT_GE(doc.records.size(), 3);
        const EmfRecord record = lastDrawn(doc);
        ASSERT_EQ(c.type, record.type);
        c.check(record);
    }
}

TEST(EmfWriterTest, BitmapComesBackPixelForPixel)
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb pixels[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                               {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(10, 20, 30)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, pixels[y][x]);
    EmfWriter writer(kFrame);
    // A 300-by-200 destination stretches the 3-by-2 source, while the stored image keeps the
    // source size.
    writer.stretchDIBits(QPoint(100, 200), QSize(300, 200), image);
    const EmfDocument doc = readOrFail(writer.finish());
    const EmfRecord record = lastDrawn(doc);
    const auto* bitmap = record.as<EmfBitmapParams>();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(QPoint(100, 200), bitmap->destOrigin);
    EXPECT_EQ(QSize(300, 200), bitmap->destSize);
    ASSERT_EQ(QSize(3, 2), bitmap->image.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels[y][x], bitmap->image.pixel(x, y) | 0xFF000000) << x << "," << y;
}

TEST(EmfWriterTest, HeaderCountsBytesRecordsAndObjectTable)
{
    EmfWriter writer(EmfRectL{0, 0, 19050, 10592});
    const quint32 a = writer.createPen(EmfPenStyle::Solid, 0, Qt::black);
    const quint32 b = writer.createBrush(EmfBrushStyle::Solid, Qt::gray);
    const quint32 c = writer.createFont(logFont("Arial", -300));
    writer.deleteObject(b);
    // Deleting index 2 frees it, and the next object takes 2 rather than 4.
    const quint32 reused = writer.createBrush(EmfBrushStyle::Solid, Qt::white);
    const QByteArray bytes = writer.finish();
    EXPECT_EQ((QList<quint32>{1, 2, 3, 2}), (QList<quint32>{a, b, c, reused}))
        << "a deleted index is given out again";

    const EmfDocument doc = readOrFail(bytes);
    const EmfHeader& h = doc.header;
    EXPECT_EQ(quint32(bytes.size()), h.bytes);
    EXPECT_EQ(quint32(doc.records.size()), h.records) << "header and end-of-file included";
    EXPECT_EQ(4, h.handles) << "three live indexes and the reserved index 0";
    EXPECT_EQ((EmfRectL{0, 0, 19050, 10592}), h.frame);
    EXPECT_EQ(0x10000u, h.version);
    EXPECT_EQ(QSize(191, 106), h.millimeters) << "whole millimetres enough for the frame";
    // 19050 by 10592 hundredths are 190.5 by 105.92 mm, rounded up to 191 by 106. The device size
    // is 100 pixels per whole millimetre, and the micrometre size is 1000 per millimetre.
    EXPECT_EQ(QSize(19100, 10600), h.device);
    EXPECT_EQ(QSize(191000, 106000), h.micrometers);
    EXPECT_EQ(EmfType::Eof, doc.records.last().type);
    EXPECT_EQ(20u, u32At(bytes, bytes.size() - 4)) << "the end record repeats its size last";
    EXPECT_EQ(bytes, writer.finish()) << "finishing again gives the same file";
}

// A mapping to set before drawing the same rectangle, and the device rectangle that the header
// bounds must then hold.
struct BoundsCase
{
    const char* name;
    std::function<void(EmfWriter&)> mapping;
    EmfRectL expected; // device pixels of the rectangle (100, 100) - (300, 200)
};

const BoundsCase kBounds[] = {
    {"logical units are device pixels", [](EmfWriter&) {}, {100, 100, 300, 200}},
    {"anisotropic mapping doubles x and halves y",
     [](EmfWriter& w) {
         // A 100-by-100 window onto a 200-by-50 viewport scales x by 2 and y by 0.5, so
         // (100,100)-(300,200) becomes (200,50)-(600,100).
         w.setMapMode(EmfMapMode::Anisotropic);
         w.setWindowExt(QSize(100, 100));
         w.setViewportExt(QSize(200, 50));
     },
     {200, 50, 600, 100}},
    {"window origin moves the picture",
     [](EmfWriter& w) { w.setWindowOrg(QPoint(50, -50)); },
     {50, 150, 250, 250}},
    {"high-metric units point up from the origin",
     [](EmfWriter& w) {
         // At 100 device pixels per millimetre for kFrame, one high-metric unit is one pixel. y
         // grows upwards from the viewport origin at 1000, so y 100..200 becomes 900..800.
         w.setMapMode(EmfMapMode::HiMetric);
         w.setViewportOrg(QPoint(0, 1000));
     },
     {100, 800, 300, 900}},
    {"world transform",
     [](EmfWriter& w) { w.setWorldTransform(QTransform::fromScale(2, 3)); },
     {200, 300, 600, 600}},
    {"restored mapping no longer counts",
     [](EmfWriter& w) {
         w.saveDC();
         // A scale set between the save and the restore must not reach the bounds of the rectangle
         // drawn afterwards.
         w.setWorldTransform(QTransform::fromScale(5, 5));
         w.restoreDC();
     },
     {100, 100, 300, 200}},
};

TEST(EmfWriterTest, HeaderBoundsCoverTheDrawingInDevicePixels)
{
    for (const BoundsCase& c : kBounds) {
        SCOPED_TRACE(c.name);
        EmfWriter writer(kFrame);
        c.mapping(writer);
        // The stock black pen is selected first, and the expected bounds match the rectangle's
        // edges exactly.
        writer.selectStockObject(EmfStock::BlackPen);
        writer.rectangle({100, 100, 300, 200});
        const EmfDocument doc = readOrFail(writer.finish());
        EXPECT_EQ(c.expected, doc.header.bounds);
    }
}

TEST(EmfWriterTest, WidePenWidensTheBounds)
{
    EmfWriter writer(kFrame);
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 40, Qt::black));
    writer.moveTo({1000, 1000});
    writer.lineTo({2000, 1000});
    // The 40-unit pen adds half its width, 20, on every side of the line from (1000,1000) to
    // (2000,1000).
    EXPECT_EQ((EmfRectL{980, 980, 2020, 1020}), readOrFail(writer.finish()).header.bounds);
}

TEST(EmfWriterTest, NothingDrawnGivesEmptyBounds)
{
    EmfWriter writer(kFrame);
    writer.setBkMode(EmfBkMode::Transparent);
    // Setting the background mode draws nothing, so the bounds stay empty.
    EXPECT_TRUE(readOrFail(writer.finish()).header.bounds.isEmpty());
}

// An independent reader (emf2svg) must accept what the writer writes and find its texts and
// lines where they are.
TEST(EmfWriterTest, IndependentReaderFindsTextsAndLines)
{
    // The converter must be on the search path; without it the test is skipped, not failed.
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    EmfWriter writer(kFrame);
    writer.setBkMode(EmfBkMode::Transparent);
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 20, Qt::black));
    writer.moveTo({1000, 1000});
    writer.lineTo({9000, 1000});
    writer.selectStockObject(EmfStock::NullBrush);
    writer.rectangle({1000, 1500, 4000, 3500});
    writer.selectObject(writer.createFont(logFont("Arial", -400)));
    writer.setTextAlign(EmfAlign::Baseline);
    writer.textOut({1200, 4500}, "~R.1");
    writer.textOut({6000, 4500}, "Box 1");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile emf(dir.filePath("image.emf"));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(writer.finish());
    emf.close();
    QProcess process;
    process.start(converter, {"-i", emf.fileName(), "-o", dir.filePath("image.svg")});
    // The conversion gets 30 seconds, and a timeout or a non-zero exit fails with the converter's
    // error output.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(0, process.exitCode()) << process.readAllStandardError().toStdString();
    QFile svgFile(dir.filePath("image.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());

    // The default mapping keeps logical units, so the text sits at its reference point (1200,
    // 4500) and the height -400 becomes font size 400.
    EXPECT_TRUE(svg.contains(QRegularExpression(R"(<text[^>]*x="1200\.0+" y="4500\.0+")"
                                                R"([^>]*font-size="400\.0+"[^>]*>)"
                                                R"(<!\[CDATA\[~R\.1\]\]>)")))
        << svg.toStdString();
    EXPECT_TRUE(svg.contains(QRegularExpression(R"(<text[^>]*x="6000\.0+"[^>]*>.*Box 1)")));
    EXPECT_TRUE(
        svg.contains(QRegularExpression(R"(<path d="M 1000\.0+,1000\.0+ L 9000\.0+,1000\.0+ ")")))
        << "the line";
    // Width 3000 and height 2000 come from the edges 1000..4000 and 1500..3500, and the null brush
    // gives fill="none".
    EXPECT_TRUE(svg.contains(QRegularExpression(
        R"(<rect x="1000\.0+" y="1500\.0+" width="3000\.0+" height="2000\.0+" fill="none")")))
        << "the rectangle";
}

} // namespace

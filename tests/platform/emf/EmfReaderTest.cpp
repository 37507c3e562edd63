/*
 * Feeds EmfReader damaged metafiles and checks that each one is refused with a message naming the
 * damage, then checks that sound files come back with every record in its place. sampleImage
 * builds one small file with the writer. offsetOf reads that file back to find a record by type,
 * so the corruptors in kCorrupt can patch little-endian words at known offsets inside that record
 * through setU32. cutTo shortens a file and makes the header's byte count agree, which keeps a
 * truncated body apart from a header that disagrees with the file. A drawing made by another
 * program checks that foreign output is read too.
 */
#include "EmfTestSupport.h"

#include "platform/emf/EmfWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>

namespace {

// A small image holding one of each record kind whose sizes the reader checks.
QByteArray sampleImage()
{
    // The first six records are the header, the pen, its selection, the font, its selection and a
    // 16-bit polyline, because these coordinates fit 16 bits; the error-message test relies on
    // this order when it expects record 5.
    EmfWriter writer(EmfRectL{0, 0, 10000, 5000});
    writer.selectObject(writer.createPen(EmfPenStyle::Solid, 10, Qt::black));
    writer.selectObject(writer.createFont(logFont("Arial", -300)));
    writer.polyline(QPolygon({QPoint(10, 10), QPoint(20, 20), QPoint(30, 10)}));
    writer.polyPolygon({QPolygon({QPoint(0, 0), QPoint(5, 0), QPoint(5, 5)}),
                        QPolygon({QPoint(9, 9), QPoint(8, 8), QPoint(7, 9)})});
    writer.textOut({100, 200}, "~R.1");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    writer.stretchDIBits(QPoint(0, 0), QSize(100, 100), image);
    return writer.finish();
}

// Reads the intact bytes and returns the offset of the first record of that type. If there is
// none, the test fails and 0 comes back, so a corruptor would then patch the header instead.
qsizetype offsetOf(const QByteArray& bytes, EmfType type)
{
    const EmfDocument doc = readOrFail(bytes);
    for (const EmfRecord& r : doc.records) {
        if (r.type == type)
            return r.offset;
    }
    ADD_FAILURE() << "no record of type " << quint32(type);
    return 0;
}

// Cuts the file after `length` bytes and makes the header say so.
QByteArray cutTo(QByteArray bytes, qsizetype length)
{
    bytes.truncate(length);
    // Offset 48 is the header's byte count. Cuts below 56 bytes leave what remains unpatched, so
    // very short files also test a header that is itself cut.
    if (length >= 56)
        setU32(bytes, 48, quint32(length));
    return bytes;
}

// One kind of damage, applied to a fresh sample, and a fragment that the reader's error must
// contain as a substring, not as the whole message.
struct CorruptCase
{
    const char* name;
    std::function<QByteArray(QByteArray)> corrupt;
    const char* error; // a part of the message
};

// Offsets inside a record count from its type word, and +4 is always the record size. The cut
// cases lean on cutTo: 30 bytes into the text record keep its record header but not its body, 4
// bytes in leave its size unreadable, and dropping the last 20 bytes removes exactly the
// end-of-file record.
const CorruptCase kCorrupt[] = {
    {"no bytes", [](QByteArray) { return QByteArray(); }, "too short"},
    {"not a metafile",
     [](QByteArray b) {
         // Overwrites the signature word at offset 40 with a wrong value.
         setU32(b, 40, 0x12345678);
         return b;
     },
     "signature"},
    {"first record is not a header",
     [](QByteArray b) {
         // Record 0 becomes a polyline, so the file no longer opens with a header record.
         setU32(b, 0, quint32(EmfType::Polyline));
         return b;
     },
     "no enhanced metafile header"},
    {"file shorter than its header says", [](QByteArray b) { return b.left(b.size() - 20); },
     "cut short"},
    {"header gives a size below its own",
     [](QByteArray b) {
         // 40 is less than the header record's own size, so the file claims to end inside its
         // header.
         setU32(b, 48, 40);
         return b;
     },
     "smaller than the header"},
    {"description beyond the header",
     [](QByteArray b) {
         // Sets the two description fields to 10 and 100, describing a text that cannot fit inside
         // the header.
         setU32(b, 60, 10);
         setU32(b, 64, 100);
         return b;
     },
     "description"},
    {"cut inside a record",
     [](QByteArray b) { return cutTo(b, offsetOf(b, EmfType::ExtTextOutW) + 30); },
     "runs past the file"},
    {"cut inside a record header",
     [](QByteArray b) { return cutTo(b, offsetOf(b, EmfType::ExtTextOutW) + 4); }, "cut short"},
    {"end-of-file record missing", [](QByteArray b) { return cutTo(b, b.size() - 20); },
     "no end-of-file record"},
    {"record size zero",
     [](QByteArray b) {
         // With a size of zero, the next record would start at the same offset as this one.
         setU32(b, offsetOf(b, EmfType::Polyline16) + 4, 0);
         return b;
     },
     "bad record size"},
    {"record size not a multiple of four",
     [](QByteArray b) {
         // 33 is neither zero nor a multiple of four, and records sit on four-byte boundaries.
         setU32(b, offsetOf(b, EmfType::Polyline16) + 4, 33);
         return b;
     },
     "bad record size"},
    {"record size beyond the file",
     [](QByteArray b) {
         // This size is a multiple of four and below 2^31, so only the check against the file's
         // end can catch it.
         setU32(b, offsetOf(b, EmfType::Polyline16) + 4, 0x7FFFFFF0);
         return b;
     },
     "runs past the file"},
    {"point count beyond the record",
     [](QByteArray b) {
         // 0x40000000 points of 4 bytes each make exactly 2^32 bytes, which is 0 in 32-bit
         // arithmetic, so a size check done in 32 bits would pass it.
         setU32(b, offsetOf(b, EmfType::Polyline16) + 24, 0x40000000);
         return b;
     },
     "point count beyond the record"},
    {"polygon counts that do not add up",
     [](QByteArray b) {
         // The first polygon's count drops from 3 to 2, so the counts add up to 5 while the
         // record's total stays 6.
         setU32(b, offsetOf(b, EmfType::PolyPolygon16) + 32, 2);
         return b;
     },
     "do not add up"},
    {"text offset beyond the record",
     [](QByteArray b) {
         // A text offset just below 2^32, which wraps if the text length is added to it in 32
         // bits.
         setU32(b, offsetOf(b, EmfType::ExtTextOutW) + 48, 0xFFFFFFF0);
         return b;
     },
     "text beyond the record"},
    {"character count beyond the record",
     [](QByteArray b) {
         // 0x80000000 wide characters of 2 bytes each make 2^32 bytes, again 0 in 32-bit
         // arithmetic.
         setU32(b, offsetOf(b, EmfType::ExtTextOutW) + 44, 0x80000000);
         return b;
     },
     "text beyond the record"},
    {"spacing beyond the record",
     [](QByteArray b) {
         // Moves the offset of the per-character advances far outside the record.
         setU32(b, offsetOf(b, EmfType::ExtTextOutW) + 72, 0xFFFFFFF0);
         return b;
     },
     "character spacing beyond the record"},
    {"bitmap beyond the record",
     [](QByteArray b) {
         // Declares 0x10000 bytes for the bitmap part, more than the record of a 2-by-2 image
         // holds.
         setU32(b, offsetOf(b, EmfType::StretchDIBits) + 52, 0x10000);
         return b;
     },
     "bitmap beyond the record"},
    {"object index zero",
     [](QByteArray b) {
         // Index 0 of the object table is reserved, so a pen created there is refused.
         setU32(b, offsetOf(b, EmfType::CreatePen) + 8, 0);
         return b;
     },
     "outside the table"},
    {"object index past the table",
     [](QByteArray b) {
         // sampleImage creates two objects, so the table has slots 0 to 2 and index 3 is one past
         // the end.
         setU32(b, offsetOf(b, EmfType::ExtCreateFontIndirectW) + 8, 3);
         return b;
     },
     "outside the table"},
    {"font record too short",
     [](QByteArray b) {
         const qsizetype at = offsetOf(b, EmfType::ExtCreateFontIndirectW);
         // Keep the file's length: the font becomes a short record followed by a comment.
         setU32(b, at + 4, 16);
         // From at + 16, a comment record of 332 - 16 bytes fills the rest of the old font record,
         // and the zero written next is its data length, so the records still end exactly at the
         // file's end.
         setU32(b, at + 16, quint32(EmfType::GdiComment));
         setU32(b, at + 20, 332 - 16);
         setU32(b, at + 24, 0);
         return b;
     },
     "too short for its parameters"},
    {"a second header",
     [](QByteArray b) {
         // The polyline's type word becomes the header type, putting a header record in the middle
         // of the file.
         setU32(b, offsetOf(b, EmfType::Polyline16), quint32(EmfType::Header));
         return b;
     },
     "a second header"},
};

// The intact sample must read first, so that any refusal below comes from the damage alone; each
// case starts from a fresh sample.
TEST(EmfReaderTest, CorruptFilesAreReportedNotRead)
{
    ASSERT_TRUE(EmfReader::read(sampleImage()).ok());
    for (const CorruptCase& c : kCorrupt) {
        SCOPED_TRACE(c.name);
        const EmfReadResult result = EmfReader::read(c.corrupt(sampleImage()));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QLatin1String(c.error))) << result.error;
    }
}

// Record numbers count from 0 with the header, so the 16-bit polyline is record 5. Its size 6 is
// not a multiple of four, and the message must begin with that number and the record's byte
// offset.
TEST(EmfReaderTest, ErrorNamesTheRecordAndItsOffset)
{
    QByteArray bytes = sampleImage();
    const qsizetype at = offsetOf(bytes, EmfType::Polyline16);
    setU32(bytes, at + 4, 6);
    const QString error = EmfReader::read(bytes).error;
    EXPECT_TRUE(error.startsWith(QStringLiteral("record 5 at offset %1:").arg(at))) << error;
}

// Every proper prefix must fail twice: once with the header still claiming the full length, and
// once with the header patched to the cut, so neither the size check nor the record walk alone
// carries this test.
TEST(EmfReaderTest, EveryCutOfTheFileIsAnError)
{
    const QByteArray whole = sampleImage();
    for (qsizetype length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(EmfReader::read(whole.left(length)).ok()) << "plain cut at " << length;
        EXPECT_FALSE(EmfReader::read(cutTo(whole, length)).ok()) << "cut with header at " << length;
    }
}

TEST(EmfReaderTest, DamagedBytesNeverReadOutside)
{
    // Flipped bytes anywhere after the header: each file is read or refused, never read past.
    const QByteArray whole = sampleImage();
    // The fixed seed makes the 3000 damaged files the same on every run, so a failure can be
    // replayed.
    QRandomGenerator random(2010);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = whole;
        for (int flips = 0; flips < 4; ++flips) {
            // The upper bound is exclusive, so positions run from 108 to the last byte.
            const auto at = qsizetype(random.bounded(108, int(bytes.size())));
            bytes[at] = char(random.bounded(256));
        }
        refused += EmfReader::read(bytes).ok() ? 0 : 1;
    }
    // At least one refusal shows that the damage is checked at all; files that still read are
    // allowed.
    EXPECT_GT(refused, 0);
}

// Records must tile the file: each starts where the previous one ended, its first word is its
// type, and the sizes add up to the file's length.
TEST(EmfReaderTest, RecordsKeepTheirPlaceInTheFile)
{
    const QByteArray bytes = sampleImage();
    const EmfDocument doc = readOrFail(bytes);
    quint32 expected = 0;
    for (const EmfRecord& r : doc.records) {
        EXPECT_EQ(expected, r.offset);
        EXPECT_EQ(quint32(r.type), u32At(bytes, r.offset));
        expected += r.size;
    }
    EXPECT_EQ(quint32(bytes.size()), expected);
}

TEST(EmfReaderTest, ReadsTheLibreOfficeDrawing)
{
    // QY_EMF_TEST_DATA gives the folder of the stored drawing; without the file the test stops at
    // the open.
    QFile file(QStringLiteral(QY_EMF_TEST_DATA "/libreoffice-form.emf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "fixture missing";
    const EmfReadResult result = EmfReader::read(file.readAll());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const EmfDocument& doc = result.document;
    EXPECT_EQ((EmfRectL{0, 0, 18999, 27699}), doc.header.frame);
    EXPECT_EQ(QSize(718, 1047), doc.header.device);
    EXPECT_EQ(QSize(190, 277), doc.header.millimeters);
    EXPECT_EQ(EmfType::Eof, doc.records.last().type);
    EXPECT_EQ(doc.header.records + 1, quint32(doc.records.size()))
        << "LibreOffice counts one record short; the file is read all the same";

    const auto texts = recordsOf(doc, EmfType::ExtTextOutW);
    ASSERT_EQ(1, texts.size());
    EXPECT_EQ(QStringLiteral("~R.1"), texts[0].as<EmfTextParams>()->text);
    // The text record carries one advance per character, 4 for "~R.1".
    EXPECT_EQ(4, texts[0].as<EmfTextParams>()->dx.size());
    const auto fonts = recordsOf(doc, EmfType::ExtCreateFontIndirectW);
    ASSERT_EQ(1, fonts.size());
    EXPECT_EQ(QStringLiteral("Arial"), fonts[0].as<EmfFontParams>()->font.faceName);
    const auto lines = recordsOf(doc, EmfType::Polyline);
    ASSERT_EQ(1, lines.size());
    EXPECT_EQ(2, lines[0].as<EmfPolyParams>()->polygons.value(0).size());
}

} // namespace

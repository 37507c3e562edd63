#include "support/TestEnvironment.h"

#include "platform/PclOverlayFile.h"
#include "platform/PrinterList.h"
#include "print/RawPrinter.h"

#include <QFile>

namespace {

class RawPrinterTest : public QyTest
{
protected:
    RawPrinterTest()
    {
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry file;
        file.name = QStringLiteral("Bytes");
        file.kind = PrinterEntry::Kind::File;
        file.filePath = env.path("job.prn");
        PrinterList::instance().addEntry(file);
    }
    ~RawPrinterTest() override { PrinterList::instance().clearEntries(); }

    QByteArray written()
    {
        QFile file(env.path("job.prn"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

} // namespace

TEST_F(RawPrinterTest, TextLinesKeepTheirColumnsMarginAndPage)
{
    TGenericPrinter job(QStringLiteral("Bytes"));
    job.LinesPerForm = 2;
    job.FormsPerPage = 2;
    job.StartJob(QStringLiteral("text"));
    job.WriteAt(5, QStringLiteral("AB"));
    job.WriteAt(3, QStringLiteral("C")); // left of the line's end: written where it stands
    job.NewLine();
    job.LeftMargin = 5;
    job.WriteLineAt(10, QStringLiteral("D")); // the margin is taken off the target
    job.LeftMargin = 0;
    job.SuppressZeroAmounts = true;
    job.WriteBoxAmountLineAt(4, QStringLiteral("00000000.00;(000000.00)"), Money());
    job.WriteAmountAt(1, QStringLiteral("000000000.00;(0000000.00)"), true, Money());
    job.WriteAt(14, QStringLiteral("|"));
    job.WriteAmountAt(1, QStringLiteral("000000000.00;(0000000.00)"), false,
                      Money::fromCents(-1230));
    EXPECT_EQ(job.Line, 3);
    job.NewLine(); // the last line of the page starts the next page
    EXPECT_EQ(job.Line, 0);
    job.FormFeed(); // at the top of a page: a whole page of line ends
    EXPECT_TRUE(job.EndJob());
    EXPECT_EQ(written(), QByteArray("    ABC\r\n    D\r\n\r\n        0.00 |(     12.30)\r\n"
                                    "\r\n\r\n\r\n\r\n"));
}

TEST_F(RawPrinterTest, LaserCommandsPositionsAndOverlaysAreSentAsTheyStand)
{
    const QString overlay = env.path("TEST.OVR");
    {
        QFile file(overlay);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PclOverlayFile::encode("\033E\r\nA") + QByteArray(1, 26) + "ignored");
    }
    TLaserPrinter job(QStringLiteral("Bytes"));
    job.StartJob(QStringLiteral("laser"));
    job.RowAdjust = 0.5f;
    job.ColumnAdjust = 2;
    job.MoveTo(0, 0);
    job.MoveTo(5.6f, 38);
    job.OverlayFile = overlay;
    job.SendOverlay();
    job.MoveTo(12, 37.4f); // the adjustments do not apply with an overlay
    job.SuppressZeroAmounts = true;
    job.WriteBoxAmount(QStringLiteral("000000000.00;(0000000.00)"), Money());
    job.WriteForcedAmount(QStringLiteral("000000000.00;(0000000.00)"), true, Money());
    job.Reset(false);
    job.Reset(true);
    EXPECT_TRUE(job.EndJob());
    EXPECT_EQ(written(), QByteArray("\033&a0.5R\033*p60X"
                                    "\033&a6.09999990463257R\033*p1200X"
                                    "\033E\r\nA"
                                    "\033&a12R\033*p1122.00004577637X"
                                    "        0.00"
                                    "\033E"));
}

// A column offset to the left never takes the cursor off the page: the position stops at the
// page's left edge, and the page set-ups keep the page where the paper is.
TEST_F(RawPrinterTest, LaserPositionsNeverLieLeftOfThePage)
{
    struct Case
    {
        const char* name;
        float columnAdjust;
        float column;
        QByteArray sent;
    };
    const Case cases[] = {
        {"the home moved left", -1, 0, "\033&a0R\033*p0X"},
        {"a column left of the offset", -4, 3, "\033&a0R\033*p0X"},
        {"a column right of it", -1, 3, "\033&a0R\033*p60X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLaserPrinter job(QStringLiteral("Bytes"));
        job.StartJob(QStringLiteral("laser"));
        job.ColumnAdjust = c.columnAdjust;
        job.MoveTo(0, c.column);
        EXPECT_TRUE(job.EndJob());
        EXPECT_EQ(written(), c.sent);
    }
    TLaserPrinter job(QStringLiteral("Bytes"));
    job.StartJob(QStringLiteral("laser"));
    job.PageSetup(true);
    job.PageSetup(false);
    EXPECT_TRUE(job.EndJob());
    EXPECT_EQ(written(), QByteArray("\033E\033&l1x-50u2a0o0e66f6C\033&a0L"
                                    "\033E\033&l1x2a0o0e66F\033&a0L\033&l8C"));
}

TEST_F(RawPrinterTest, OverlayBytesThatTheStoredFormCannotCarryAreRefused)
{
    EXPECT_EQ(PclOverlayFile::decode(PclOverlayFile::encode("\033*c10a2b0P\r\n")),
              QByteArray("\033*c10a2b0P\r\n"));
    for (const char byte : {'\x8a', '\x8d', '\x9a'})
        EXPECT_THROW(PclOverlayFile::encode(QByteArray(1, byte)), std::invalid_argument);
}

TEST_F(RawPrinterTest, AnAbortedJobWritesNothing)
{
    TGenericPrinter job(QStringLiteral("Bytes"));
    job.StartJob(QStringLiteral("aborted"));
    job.Write(QStringLiteral("X"));
    job.AbortJob();
    EXPECT_FALSE(job.EndJob());
    EXPECT_FALSE(QFile::exists(env.path("job.prn")));
}

// The printer draws a job's bytes by the symbol set it has selected, not by the Windows code
// page: a letter beyond ASCII goes as its Latin letters, on the dot-matrix and on the laser
// printer alike, and printable ASCII as it stands. A value's control characters go as blanks:
// only the job's own commands control the printer, and the column counts every blank.
TEST_F(RawPrinterTest, LettersBeyondAsciiAreSentAsTheirLatinLetters)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("\u0141ukasz Ji\u0159\u00ed"), "Lukasz Jiri"},
        {QStringLiteral("\u0141\u00f3d\u017a \u00d8ster"), "Lodz Oster"},
        {QStringLiteral("Jos\u00e9 \u0160imek"), "Jose Simek"},
        {QStringLiteral("N\u00fa\u00f1ez Strau\u00df"), "Nunez Strauss"},
        {QStringLiteral("O'BRIEN, J. & CO. #7 ~ 100%"), "O'BRIEN, J. & CO. #7 ~ 100%"},
        {QStringLiteral("\033&a12R\033*p60X"), " &a12R *p60X"},
        {QStringLiteral("A\fB\rC\nD\aE") + QChar(0) + QStringLiteral("F\x7FG"), "A B C D E F G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        {
            TGenericPrinter job(QStringLiteral("Bytes"));
            job.StartJob(QStringLiteral("dot matrix"));
            job.WriteAt(3, c.text);
            EXPECT_EQ(job.Column, 3 + int(c.bytes.size()));
            EXPECT_TRUE(job.EndJob());
            EXPECT_EQ(written(), "  " + c.bytes);
        }
        TLaserPrinter job(QStringLiteral("Bytes"));
        job.StartJob(QStringLiteral("laser"));
        job.WriteRaw(c.text);
        EXPECT_TRUE(job.EndJob());
        EXPECT_EQ(written(), c.bytes);
    }
}

/*
 * Checks ComposeIMBarcode by comparing its bar string with what the encoder produces from codes
 * written out by hand. Valid input becomes a 20-digit tracking code and an 11-digit routing code.
 * The tracking code is barcode id (2 digits), service type id (3), mailer id (6 or 9) and zeros
 * filling out the rest. The routing code is ZIP (5), ZIP+4 (4) and delivery point (2). Short parts
 * are zero-padded on the left and long ones keep their last digits. A foreign address, a blank or
 * non-digit part, a mailer id of the wrong length or a refusal by the encoder gives an empty
 * string.
 */
#include "core/IntelligentMailBarcode.h"
#include "platform/barcode/Encodetr.h"

#include <gtest/gtest.h>

namespace {

// A nonzero return from encodetr means it refused the codes; the marker string then makes the
// comparison fail for that case.
QString barsFor(const char* trackingCode, const char* routingCode)
{
    char bars[EncodetrBufferSize];
    if (encodetr(trackingCode, routingCode, bars) != 0)
        return QStringLiteral("<refused>");
    return QString::fromLatin1(bars);
}

// Each case names the codes the composer must hand the encoder, or none when it must refuse.
TEST(IMBarcode, ComposesCodesAndRefuses)
{
    struct Case
    {
        const char* name;
        const char* barcodeId;
        const char* serviceTypeId;
        const char* mailerId;
        const char* zip;
        const char* zipExt;
        const char* deliveryPoint;
        bool foreign;
        const char* tracking; // nullptr: no barcode
        const char* routing;
    };
    // In the first case "0" pads to "00" and "40" to "040", and with "123456" that makes 11
    // digits, so nine zeros fill the tracking code to 20; "12345", "6789" and "1" padded to "01"
    // give "12345678901".
    const Case cases[] = {
        {"six-digit mailer id, nine-digit serial", "0", "40", "123456", "12345", "6789", "1", false,
         "00040123456000000000", "12345678901"},
        {"nine-digit mailer id, six-digit serial", "1", "300", "987654321", "98765", "4321", "99",
         false, "01300987654321000000", "98765432199"},
        {"the published example's ids", "01", "234", "567094", "01234", "5678", "91", false,
         "01234567094000000000", "01234567891"},
        {"short parts padded with zeros", "4", "7", "000001", "501", "12", "0", false,
         "04007000001000000000", "00501001200"},
        {"long ids keep their last digits", "123", "1040", "123456", "12345", "6789", "01", false,
         "23040123456000000000", "12345678901"},
        {"long address parts keep their last digits", "00", "040", "123456", "912345", "06789",
         "101", false, "00040123456000000000", "12345678901"},
        {"foreign address", "0", "40", "123456", "12345", "6789", "01", true, nullptr, nullptr},
        {"empty barcode id", "", "40", "123456", "12345", "6789", "01", false, nullptr, nullptr},
        {"blank service type id", "0", "   ", "123456", "12345", "6789", "01", false, nullptr,
         nullptr},
        {"empty mailer id", "0", "40", "", "12345", "6789", "01", false, nullptr, nullptr},
        {"empty ZIP", "0", "40", "123456", "", "6789", "01", false, nullptr, nullptr},
        {"empty ZIP+4", "0", "40", "123456", "12345", "", "01", false, nullptr, nullptr},
        {"blank delivery point", "0", "40", "123456", "12345", "6789", " ", false, nullptr,
         nullptr},
        {"five-digit mailer id", "0", "40", "12345", "12345", "6789", "01", false, nullptr,
         nullptr},
        {"seven-digit mailer id", "0", "40", "1234567", "12345", "6789", "01", false, nullptr,
         nullptr},
        {"mailer id length counted before trimming", "0", "40", " 123456", "12345", "6789", "01",
         false, nullptr, nullptr},
        {"blank inside a six-character mailer id", "0", "40", "12345 ", "12345", "6789", "01",
         false, nullptr, nullptr},
        {"letter in the ZIP code", "0", "40", "123456", "1234A", "6789", "01", false, nullptr,
         nullptr},
        {"dash in the ZIP+4", "0", "40", "123456", "12345", "67-9", "01", false, nullptr, nullptr},
        {"blank kept by padding", "0", "40", "123456", "12345 ", "6789", "01", false, nullptr,
         nullptr},
        {"encoder refuses barcode id 05", "05", "40", "123456", "12345", "6789", "01", false,
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The strings go in unchanged, so blanks and letters reach the composer and must be
        // refused there, as must " 123456", whose seven characters count against the six-or-nine
        // rule before any trimming.
        const QString bars = ComposeIMBarcode(
            QString::fromLatin1(c.barcodeId), QString::fromLatin1(c.serviceTypeId),
            QString::fromLatin1(c.mailerId), QString::fromLatin1(c.zip),
            QString::fromLatin1(c.zipExt), QString::fromLatin1(c.deliveryPoint), c.foreign);
        if (c.tracking == nullptr) {
            EXPECT_EQ(QString(), bars) << c.name;
            continue;
        }
        // Checking the length first tells a wrong-sized result apart from one whose bars merely
        // differ.
        EXPECT_EQ(IMBarCount, bars.size()) << c.name;
        EXPECT_EQ(barsFor(c.tracking, c.routing), bars) << c.name;
    }
}

TEST(IMBarcode, OnlyAsciiDigitsCount)
{
    // An Arabic-Indic five is a digit to Unicode but not to the encoder.
    const QString zip = QStringLiteral("1234") + QChar(0x0665);
    EXPECT_EQ(QString(), ComposeIMBarcode("0", "40", "123456", zip, "6789", "01", false));
}

} // namespace

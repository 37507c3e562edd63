/*
 * Checks the tracking and routing codes and joins them with a dash into zint's input for an
 * Intelligent Mail symbol. It then encodes them and names each bar F, A, D or T from its top and
 * bottom rows. The public entry clears the buffer first, so any failure leaves it empty.
 */
#include "Encodetr.h"

#include <zint.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct SymbolDeleter
{
    // SymbolPtr frees the symbol on every return path of encode.
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The symbol's three rows: ascender part, tracker, descender part.
constexpr int TopRow = 0;
constexpr int BottomRow = 2;

bool allDigits(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// zint keeps each row of modules packed eight to a byte, lowest bit first.
bool moduleIsSet(const zint_symbol& symbol, int row, int column)
{
    // Example: column 10 is in byte 10 >> 3 = 1, at bit 10 & 7 = 2.
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

EncodetrStatus checkInput(const char* trackingCode, const char* routingCode)
{
    if (trackingCode == nullptr)
        return EncodetrStatus::TrackStringIsNull;
    if (routingCode == nullptr)
        return EncodetrStatus::RouteStringIsNull;
    // Bounded scans: a caller's unterminated text must not run us off its end.
    const std::size_t trackLength = strnlen(trackingCode, 21);
    if (trackLength != 20)
        return EncodetrStatus::TrackStringBadLength;
    if (!allDigits(trackingCode, trackLength))
        return EncodetrStatus::TrackStringHasInvalidData;
    if (trackingCode[1] > '4')
        return EncodetrStatus::TrackStringHasInvalidDigit2;
    // A routing code longer than 11 digits reads as 12 and is refused.
    const std::size_t routeLength = strnlen(routingCode, 12);
    if (routeLength != 0 && routeLength != 5 && routeLength != 9 && routeLength != 11)
        return EncodetrStatus::RouteStringBadLength;
    // Digits only also keeps out zint's own "-" separator.
    if (!allDigits(routingCode, routeLength))
        return EncodetrStatus::RouteStringHasInvalidData;
    return EncodetrStatus::Success;
}

EncodetrStatus encode(const char* trackingCode, const char* routingCode,
                      char (&barString)[EncodetrBufferSize])
{
    const EncodetrStatus inputStatus = checkInput(trackingCode, routingCode);
    if (inputStatus != EncodetrStatus::Success)
        return inputStatus;

    // The tracking code was checked to be exactly 20 characters, so this copy stops at its
    // terminator.
    std::string data(trackingCode);
    // An empty routing code adds no separator. Otherwise a 5-digit code gives 20 + 1 + 5 = 26
    // characters.
    if (*routingCode != '\0')
        data.append(1, '-').append(routingCode);

    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol)
        return EncodetrStatus::EncoderFailed;
    symbol->symbology = BARCODE_USPS_IMAIL;
    // Warnings below ZINT_ERROR still pass. The shape check also refuses any symbol that is not 3
    // rows by 2 × 65 − 1 = 129 columns.
    const int zintResult = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    // Bar i is column 2i; the odd columns are the gaps between bars.
    if (zintResult >= ZINT_ERROR || symbol->rows != 3 || symbol->width != 2 * IMBarCount - 1)
        return EncodetrStatus::EncoderFailed;

    for (int bar = 0; bar < IMBarCount; ++bar) {
        const bool ascender = moduleIsSet(*symbol, TopRow, 2 * bar);
        const bool descender = moduleIsSet(*symbol, BottomRow, 2 * bar);
        // Both rows set makes a full bar, the top row alone an ascender, the bottom row alone a
        // descender, and neither a tracker.
        barString[bar] = ascender ? (descender ? 'F' : 'A') : (descender ? 'D' : 'T');
    }
    barString[IMBarCount] = '\0';
    return EncodetrStatus::Success;
}

} // namespace

int encodetr(const char* trackingCode, const char* routingCode,
             char (&barString)[EncodetrBufferSize])
{
    barString[0] = '\0';
    return int(encode(trackingCode, routingCode, barString));
}

#pragma once

// The USPS Intelligent Mail barcode encoder (USPS-B-3200) that the barcode composer calls:
// a 20-digit tracking code and a routing code of 0, 5, 9 or 11 digits in, the 65 bars out as
// letters for the barcode font: F full, A ascender, D descender, T tracker.

inline constexpr int EncodetrBufferSize = 128;
inline constexpr int IMBarCount = 65;

// The result of encodetr; only Success leaves a bar string in the buffer.
enum class EncodetrStatus : int {
    Success = 0,
    TrackStringIsNull,
    RouteStringIsNull,
    TrackStringBadLength,
    TrackStringHasInvalidData,
    // The barcode id's second digit runs 0-4 only.
    TrackStringHasInvalidDigit2,
    RouteStringBadLength,
    RouteStringHasInvalidData,
    EncoderFailed,
};

// Returns 0 with the NUL-terminated bar string in barString, or a non-zero EncodetrStatus
// with barString empty.
int encodetr(const char* trackingCode, const char* routingCode,
             char (&barString)[EncodetrBufferSize]);

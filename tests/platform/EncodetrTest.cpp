/*
 * Checks that encodetr turns a 20-digit tracking text and a routing text into a NUL-terminated
 * string of bar letters, returning 0. Each refused input must instead return its EncodetrStatus as
 * an int and leave an empty string in the buffer.
 */
#include "platform/barcode/Encodetr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The tracking text shared by the cases; its second digit is 4, which the Refusals cases show is
// accepted where 5 and 9 are not.
constexpr const char* ExampleTracking = "01234567094987654321";

// The published USPS-B-3200 examples, bar for bar.
TEST(Encodetr, PublishedExamples)
{
    struct Case
    {
        const char* name;
        const char* routing;
        const char* bars;
    };
    const Case cases[] = {
        {"no routing code", "",
         "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {"ZIP", "01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {"ZIP+4", "012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {"ZIP+4 and delivery point", "01234567891",
         "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    };
    for (const auto& c : cases) {
        char bars[EncodetrBufferSize];
        // Prefilling with 'x' makes any byte encodetr leaves unwritten visible, so a missing
        // terminator or a short result cannot pass the comparison.
        std::memset(bars, 'x', sizeof bars);
        ASSERT_EQ(0, encodetr(ExampleTracking, c.routing, bars)) << c.name;
        // Building a std::string from bars reads up to its terminator, so this checks the length
        // as well as every letter: each expected string is 65 letters.
        EXPECT_EQ(std::string(c.bars), std::string(bars)) << c.name;
    }
}

TEST(Encodetr, LargestCodesStillEncode)
{
    char bars[EncodetrBufferSize];
    // A second digit of 4 and eleven nines in the routing are the largest values the shown cases
    // accept; encoding them must still succeed and give exactly IMBarCount letters.
    ASSERT_EQ(0, encodetr("04999999999999999999", "99999999999", bars));
    EXPECT_EQ(std::size_t(IMBarCount), std::strlen(bars));
    // strspn counts leading letters drawn from "FADT", so it equals strlen only when every letter
    // is one of those four.
    EXPECT_EQ(std::strspn(bars, "FADT"), std::strlen(bars)) << bars;
}

TEST(Encodetr, Refusals)
{
    struct Case
    {
        const char* name;
        const char* tracking;
        const char* routing;
        EncodetrStatus expected;
    };
    // Tracking must be exactly 20 characters, all digits; routing must be 0, 5, 9 or 11 digits, so
    // 4, 6, 10 and 12 are refused. The "second digit 9" case pairs a valid ZIP with the bad
    // tracking, so the digit check is shown not to depend on an empty routing.
    const Case cases[] = {
        {"no tracking text", nullptr, "", EncodetrStatus::TrackStringIsNull},
        {"no routing text", ExampleTracking, nullptr, EncodetrStatus::RouteStringIsNull},
        {"empty tracking", "", "", EncodetrStatus::TrackStringBadLength},
        {"19-digit tracking", "0123456709498765432", "", EncodetrStatus::TrackStringBadLength},
        {"21-digit tracking", "012345670949876543210", "", EncodetrStatus::TrackStringBadLength},
        {"letter in tracking", "0123456709498765432A", "",
         EncodetrStatus::TrackStringHasInvalidData},
        {"blank in tracking", " 1234567094987654321", "",
         EncodetrStatus::TrackStringHasInvalidData},
        {"separator in tracking", "0123456709-987654321", "",
         EncodetrStatus::TrackStringHasInvalidData},
        {"second digit 5", "05234567094987654321", "", EncodetrStatus::TrackStringHasInvalidDigit2},
        {"second digit 9", "09234567094987654321", "01234",
         EncodetrStatus::TrackStringHasInvalidDigit2},
        {"4-digit routing", ExampleTracking, "0123", EncodetrStatus::RouteStringBadLength},
        {"6-digit routing", ExampleTracking, "012345", EncodetrStatus::RouteStringBadLength},
        {"10-digit routing", ExampleTracking, "0123456789", EncodetrStatus::RouteStringBadLength},
        {"12-digit routing", ExampleTracking, "012345678912", EncodetrStatus::RouteStringBadLength},
        {"letter in routing", ExampleTracking, "0123A", EncodetrStatus::RouteStringHasInvalidData},
        {"dashed ZIP+4", ExampleTracking, "01234-678", EncodetrStatus::RouteStringHasInvalidData},
    };
    for (const auto& c : cases) {
        char bars[EncodetrBufferSize];
        std::memset(bars, 'x', sizeof bars);
        EXPECT_EQ(int(c.expected), encodetr(c.tracking, c.routing, bars)) << c.name;
        // The 'x' prefill shows that encodetr writes a terminator at bars[0] on every refusal,
        // including when it is passed a null pointer.
        EXPECT_EQ('\0', bars[0]) << c.name << ": a refused code leaves no bars behind";
    }
}

} // namespace

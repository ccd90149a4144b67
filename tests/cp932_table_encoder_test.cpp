// The table encoder: every character the decoder produces comes back as the platform encoder
// writes it, and what CP932 lacks is written as "?" and listed where it is.
#include "scenario/cp932_table_encoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scenario/cp932.h"
#include "scenario/cp932_table.h"
#include "tests/test_support.h"

namespace {

// Checks EncodeCp932ByTable from two sides: against the platform encoder for bytes the decoder
// accepts, and against fixed expectations for text with gaps or bad bytes. The first test decodes
// CP932 bytes, encodes the text both ways, compares the results and decodes once more. The other
// two read the reported gaps through this helper, which turns each entry into an offset and length
// pair so that a whole list compares with one equality. Offsets count bytes of the UTF-8 input,
// not of the encoded output.
std::vector<std::tuple<std::size_t, std::size_t>> Places(
    const std::vector<UnencodableCharacter>& unencodable) {
    std::vector<std::tuple<std::size_t, std::size_t>> places;
    for (const UnencodableCharacter& c : unencodable) places.emplace_back(c.offset, c.length);
    return places;
}

TEST(Cp932TableEncoder, EveryCharacterTheDecoderProducesEncodesAsThePlatformEncodesIt) {
    Cp932Decoder decoder;
    Cp932Encoder platform;
    int characters = 0;
    const auto compare = [&](std::string_view bytes) {
        std::string text;
        // Bytes the decoder refuses give no text to encode, so they are skipped and stay out of
        // the count.
        if (decoder.Decode(bytes, text)) return;
        ++characters;
        std::vector<UnencodableCharacter> unencodable;
        const std::string encoded = EncodeCp932ByTable(text, unencodable);
        std::string expected;
        // A failed ASSERT leaves only this lambda, so the loops still go on to the next bytes.
        ASSERT_EQ(platform.Encode(text, expected), std::nullopt);
        EXPECT_EQ(encoded, expected) << DescribeBytes(bytes, 0);
        EXPECT_TRUE(unencodable.empty()) << DescribeBytes(bytes, 0);
        // A character CP932 has once comes back as its own bytes; one it has twice as a code
        // that decodes to it again.
        std::string again;
        EXPECT_FALSE(decoder.Decode(encoded, again));
        EXPECT_EQ(again, text) << DescribeBytes(bytes, 0);
    };
    for (int first = 0; first < 256; ++first) {
        compare(std::string(1, static_cast<char>(first)));
        // With a zero entry the first byte has been compared alone and no pair is built from it.
        if (kCp932LeadRow[first] == 0) continue;
        for (int second = 0; second < 256; ++second) {
            compare(std::string{static_cast<char>(first), static_cast<char>(second)});
        }
    }
    // Guards against an empty pass: if the decoder refused nearly everything, the comparisons
    // above would hardly run.
    EXPECT_GT(characters, 7000);
}

TEST(Cp932TableEncoder, WritesWhatCp932LacksAsAQuestionMarkAndListsItsPlace) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::string_view cp932;
        std::vector<std::tuple<std::size_t, std::size_t>> places;
    };
    const Case kCases[] = {
        {"wave dash U+301C, where CP932 has U+FF5E", "a〜b", "a?b", {{1, 3}}},
        {"minus sign U+2212, where CP932 has U+FF0D", "−1", "?1", {{0, 3}}},
        {"fullwidth tilde and hyphen-minus encode", "～－", "\x81\x60\x81\x7C", {}},
        {"emoji of four bytes", "x😀y", "x?y", {{1, 4}}},
        {"character from the NEC-selected rows and the IBM rows, and from JIS and the NEC row",
         "ⅰ∵Ⅰｱ",
         "\xFA\x40\x81\xE6\x87\x54\xB1",
         {}},
        {"line ends pass through", "〜\r\n\r〜\n", "?\r\n\r?\n", {{0, 3}, {6, 3}}},
        {"lone continuation byte", "a\x80z", "a?z", {{1, 1}}},
        {"character cut short", "\xE3\x81z", "??z", {{0, 1}, {1, 1}}},
        {"overlong form", "\xC0\xAF", "??", {{0, 1}, {1, 1}}},
        {"surrogate", "\xED\xA0\x80", "???", {{0, 1}, {1, 1}, {2, 1}}},
        {"lead byte at the end", "城\xE5", "\x8F\xE9?", {{3, 1}}},
        {"empty text", "", "", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The stale entry shows that the call replaces the list; were it only appended to, (99,99)
        // would turn up in the places.
        std::vector<UnencodableCharacter> unencodable{{99, 99}};
        EXPECT_EQ(EncodeCp932ByTable(c.utf8, unencodable), c.cp932);
        EXPECT_EQ(Places(unencodable), c.places);
    }
}

// ASCII is copied eight bytes at a time: every length of run before and after a character
// keeps the bytes and the place.
TEST(Cp932TableEncoder, AsciiRunsOfEveryLengthKeepTheirBytesAndThePlacesAfterThem) {
    for (std::size_t length = 0; length < 20; ++length) {
        SCOPED_TRACE(length);
        const std::string run(length, 'a');
        const std::string text = run + "〜" + run + "城" + run + "\xFF" + run;
        std::vector<UnencodableCharacter> unencodable;
        EXPECT_EQ(EncodeCp932ByTable(text, unencodable),
                  run + "?" + run + Cp932("城") + run + "?" + run);
        // The second place lies behind three runs and two characters of three bytes: for length 5
        // the places are (5,3) and (21,1).
        const std::vector<std::tuple<std::size_t, std::size_t>> places = {{length, 3},
                                                                          {3 * length + 6, 1}};
        EXPECT_EQ(Places(unencodable), places);
    }
}

}  // namespace

// Tests of the CP932 decoder and encoder and of the byte description in failure messages.
#include "scenario/cp932.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Drives the CP932 decoder and encoder through tables of byte strings and their UTF-8 text, then
// checks how DescribeBytes words the bytes at an offset. Both converters return nothing on success
// and the offset of the offending sequence on failure, and a successful call replaces what the
// output string held. One table of pairs serves both directions; codes whose character is also
// found elsewhere in CP932 are used for decoding only. Tests keep one converter for many texts, so
// state left over from one text would spoil a later result.
struct ConversionCase {
    const char* name;
    std::string_view cp932;
    std::string_view utf8;
};

// A text that must be refused, in CP932 for the decoder and in UTF-8 for the encoder.
struct FailureCase {
    const char* name;
    std::string_view input;
    // Index of the first byte of the refused sequence, even when a later byte is what makes it
    // invalid.
    std::size_t offset;
};

// Pairs that convert both ways unchanged.
const ConversionCase kRoundTripCases[] = {
    {"ASCII", "Title,{}; 0-9 a~z", "Title,{}; 0-9 a~z"},
    {"backslash and tilde stay ASCII", "\\~", "\\~"},
    {"NUL byte", "a\0b"sv, "a\0b"sv},
    {"CR and LF bytes", "a\r\nb\rc\n", "a\r\nb\rc\n"},
    {"half-width katakana", "\xA1\xB1\xDF", "｡ｱﾟ"},
    {"hiragana", "\x82\xA0\x82\xF1", "あん"},
    {"kanji", "\x8A\xBF\x8E\x9A\x88\x9F", "漢字亜"},
    {"trail byte 0x5C belongs to the character", "\x83\x5C\x95\x5C", "ソ表"},
    {"full-width wave dash of the Microsoft table", "\x81\x60", "～"},
    {"full-width minus of the Microsoft table", "\x81\x7C", "－"},
    {"full-width backslash", "\x81\x5F", "＼"},
    {"NEC row 13 circled digit", "\x87\x40", "①"},
    {"IBM extension small roman numeral", "\xFA\x40", "ⅰ"},
    {"IBM extension kanji", "\xFA\x5C", "纊"},
    {"IBM extension broken bar", "\xFA\x55", "￤"},
    {"user-defined area first", "\xF0\x40", "\xEE\x80\x80"},  // U+E000
    {"user-defined area last", "\xF9\xFC", "\xEE\x9D\x97"},   // U+E757
    {"mixed line", "\x8F\xE9,\xB6\xC5,1\x82\xA0", "城,ｶﾅ,1あ"},
};

// CP932 codes whose character CP932 also has at another code.
const ConversionCase kDecodeOnlyCases[] = {
    {"NEC row 13 approximately equal", "\x87\x90", "≒"},     // U+2252
    {"NEC-selected IBM extension kanji", "\xED\x40", "纊"},  // U+7E8A
    {"NEC-selected IBM extension small roman numeral", "\xEE\xEF", "ⅰ"},
    {"IBM extension roman numeral also in NEC row 13", "\xFA\x4A", "Ⅰ"},
    {"IBM extension not sign also in JIS", "\xFA\x54", "￢"},
};

TEST(Cp932Decoder, DecodesEveryKindOfCharacter) {
    Cp932Decoder decoder;
    // The decoder has to accept both codes of a doubled character, so it gets both tables; the
    // encoder can be held only to the first.
    const std::span<const ConversionCase> kTables[] = {kRoundTripCases, kDecodeOnlyCases};
    for (std::span<const ConversionCase> table : kTables) {
        for (const ConversionCase& c : table) {
            SCOPED_TRACE(c.name);
            // Filled beforehand so that a decoder that appends, or leaves the string alone, fails
            // the comparison.
            std::string out = "left over";
            EXPECT_EQ(decoder.Decode(c.cp932, out), std::nullopt);
            EXPECT_EQ(out, c.utf8);
        }
    }
}

TEST(Cp932Decoder, EmptyTextGivesEmptyText) {
    Cp932Decoder decoder;
    // With no input there is nothing to write, yet the old content must still be cleared.
    std::string out = "left over";
    EXPECT_EQ(decoder.Decode("", out), std::nullopt);
    EXPECT_EQ(out, "");
}

TEST(Cp932Decoder, LongTextGrowsTheOutput) {
    // Half-width katakana take one byte in CP932 and three in UTF-8.
    std::string bytes(10000, '\xB1');
    // 10000 input bytes become 30000 output bytes, so a buffer sized by the input length would be
    // too small.
    std::string expected;
    for (int i = 0; i < 10000; ++i) expected += "ｱ";
    Cp932Decoder decoder;
    std::string out;
    EXPECT_EQ(decoder.Decode(bytes, out), std::nullopt);
    EXPECT_EQ(out, expected);
}

// ASCII is copied eight bytes at a time: the first byte of 0x80 or above ends the copy at any
// place in a word, and a byte that is no character is reported at its own offset.
TEST(Cp932Decoder, CharacterAfterAsciiAtEveryPlaceOfAWord) {
    Cp932Decoder decoder;
    // Lengths 0 to 23 put the first byte of 0x80 or above at each of the eight places of a word,
    // in three successive words.
    for (std::size_t before = 0; before < 24; ++before) {
        SCOPED_TRACE(before);
        const std::string ascii(before, 'a');
        std::string out;
        EXPECT_EQ(decoder.Decode(ascii + "\x82\xA0" + ascii, out), std::nullopt);
        EXPECT_EQ(out, ascii + "あ" + ascii);
        // The same string is reused after a success. With 9 bytes before it, 0x80 is the second
        // byte of the second word and must be reported at 9.
        EXPECT_EQ(decoder.Decode(ascii + "\x80" + ascii, out), std::optional<std::size_t>(before));
    }
}

TEST(Cp932Decoder, RejectsBytesThatAreNotCp932AtTheirOffset) {
    // Where a pair is wrong, the offset is that of its lead byte: "a\x81\xFD" fails at 1, not 2.
    // Earlier characters count by their bytes, so the unassigned code after one kanji fails at 2.
    const FailureCase kCases[] = {
        {"lone 0x80", "\x80", 0},
        {"lone 0xA0", "\xA0", 0},
        {"lone 0xFD", "\xFD", 0},
        {"lone 0xFE", "\xFE", 0},
        {"lone 0xFF", "\xFF", 0},
        {"lone 0x80 after text", "ab\x82\xA0\x80", 4},
        {"lone 0xA0 after text", "ab\x82\xA0\xA0", 4},
        {"lone 0xFD after text", "ab\x82\xA0\xFD", 4},
        {"lone 0xFE after text", "ab\x82\xA0\xFE", 4},
        {"lone 0xFF after text", "ab\x82\xA0\xFF", 4},
        {"lone 0xA0 before text", "\xA0xyz", 0},
        {"lead byte at the end", "ab\x81", 2},
        {"kanji lead byte at the end", "\x82\xA0\xE0", 2},
        {"trail 0x7F", "\x81\x7F", 0},
        {"trail space", "\x81\x20", 0},
        {"trail 0xFD", "a\x81\xFD", 1},
        {"CR after a lead byte", "a\x81\r", 1},
        {"LF after a lead byte", "a\x81\n", 1},
        {"NUL after a lead byte", "a\x81\0"sv, 1},
        {"unassigned code", "\x85\x40", 0},
        {"unassigned code after text", "\x8A\xBF\x85\x40", 2},
        {"unassigned row between JIS and NEC-selected", "\xEB\x40", 0},
    };
    // One decoder takes the whole table, so each row after the first is also decoded right after a
    // failure.
    Cp932Decoder decoder;
    for (const FailureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(decoder.Decode(c.input, out), std::optional<std::size_t>(c.offset));
    }
}

TEST(Cp932Decoder, DecodesCorrectlyAfterAFailure) {
    // Two of these texts end in a lead byte with nothing after it, the case in which a decoder
    // could hold that byte back for its next call.
    const std::string_view kFailures[] = {"ab\x81", "\x81\x7F", "\x85\x40", "\xFF", "\x82"};
    Cp932Decoder decoder;
    for (std::string_view bad : kFailures) {
        // The rows have no names, so the trace shows the bytes at offset 0, which for "ab\x81" is
        // just the letter a.
        SCOPED_TRACE(DescribeBytes(bad, 0));
        std::string out;
        EXPECT_NE(decoder.Decode(bad, out), std::nullopt);
        // A lead byte left pending by the failed text must not join the next text's first byte.
        EXPECT_EQ(decoder.Decode("@\x82\xA0", out), std::nullopt);
        // The text starts with "@" because 0x40 is also a valid trail byte: a pending 0x81 would
        // join it into a full-width space, and the wrong text would be seen here.
        EXPECT_EQ(out, "@あ");
    }
}

TEST(Cp932Encoder, EncodesEveryKindOfCharacter) {
    Cp932Encoder encoder;
    // The decode-only table cannot be used here: "\xED\x40" decodes to 纊, but the encoder writes
    // that character as "\xFA\x5C".
    for (const ConversionCase& c : kRoundTripCases) {
        SCOPED_TRACE(c.name);
        std::string out = "left over";
        EXPECT_EQ(encoder.Encode(c.utf8, out), std::nullopt);
        EXPECT_EQ(out, c.cp932);
    }
}

TEST(Cp932Encoder, WritesACharacterCp932HasTwiceWithItsIbmExtensionCode) {
    // The choice of code depends on the character. The first three rows take the IBM extension
    // code, while the last three keep the JIS or NEC row 13 code although the decoder also accepts
    // another, such as "\xFA\x54" for ￢.
    const ConversionCase kCases[] = {
        {"small roman numeral U+2170", "\xFA\x40", "ⅰ"},
        {"kanji U+7E8A", "\xFA\x5C", "纊"},
        {"broken bar U+FFE4", "\xFA\x55", "￤"},
        {"not sign U+FFE2 keeps its JIS code", "\x81\xCA", "￢"},
        {"approximately equal U+2252 keeps its JIS code", "\x81\xE0", "≒"},
        {"roman numeral U+2160 keeps its NEC row 13 code", "\x87\x54", "Ⅰ"},
    };
    Cp932Encoder encoder;
    for (const ConversionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(encoder.Encode(c.utf8, out), std::nullopt);
        EXPECT_EQ(out, c.cp932);
    }
}

TEST(Cp932Encoder, RejectsACharacterCp932LacksOrBadUtf8AtItsOffset) {
    // Offsets count UTF-8 bytes, not characters: the emoji after "ab" and one three-byte character
    // is at 2 + 3 = 5. A character cut short is reported at its first byte, also when ASCII
    // follows it.
    const FailureCase kCases[] = {
        {"broken bar U+00A6", "\xC2\xA6", 0},
        {"emoji", "\xF0\x9F\x98\x80", 0},
        {"emoji after text", "ab\xE3\x81\x82\xF0\x9F\x98\x80xy", 5},
        {"hangul after text", "x\xED\x95\x9C", 1},
        {"byte 0xFF", "ab\xFF", 2},
        {"lone continuation byte", "a\x80z", 1},
        {"character cut off at the end", "a\xE3\x81", 1},
        {"character cut off before ASCII", "a\xE3\x81z", 1},
        {"overlong slash", "a\xC0\xAF", 1},
        {"encoded surrogate", "\xED\xA0\x80", 0},
    };
    Cp932Encoder encoder;
    for (const FailureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(encoder.Encode(c.input, out), std::optional<std::size_t>(c.offset));
    }
}

TEST(Cp932Encoder, EncodesCorrectlyAfterAFailure) {
    Cp932Encoder encoder;
    std::string out;
    // The text stops after two bytes of a three-byte character, and the failure is placed at the
    // character's start.
    EXPECT_EQ(encoder.Encode("a\xE3\x81", out), std::optional<std::size_t>(1));
    // 0x82 is the byte that would complete the character cut off in the call before. Had the
    // encoder kept those two bytes, it would accept this one; a failure at 0 shows that it starts
    // afresh.
    EXPECT_EQ(encoder.Encode("\x82\xE3\x81\x82", out), std::optional<std::size_t>(0));
    EXPECT_EQ(encoder.Encode("あ", out), std::nullopt);
    // Only the last text's bytes may be here, with nothing kept from the two failed calls.
    EXPECT_EQ(out, "\x82\xA0");
}

TEST(Cp932DescribeBytes, NamesALeadByteWithItsFollowerAndOtherBytesAlone) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::size_t offset;
        const char* expected;
    };
    // A lead byte brings the next byte along whether or not the pair is valid, and nothing beyond
    // it: "a\x85\x40z" at 1 gives two bytes. 0xA0 is no lead byte, so the 0x40 behind it is left
    // out. The NUL row needs its sv suffix, because a view made from a plain literal would end at
    // the NUL and be empty.
    const Case kCases[] = {
        {"lead byte and invalid trail", "\x81\x7F", 0, "0x81 0x7F"},
        {"lead byte and space", "ab\x81\x20", 2, "0x81 0x20"},
        {"kanji lead byte and LF", "\xE0\n", 0, "0xE0 0x0A"},
        {"unassigned code", "a\x85\x40z", 1, "0x85 0x40"},
        {"lead byte at the end", "ab\x81", 2, "0x81"},
        {"lone 0x80 before text", "\x80xy", 0, "0x80"},
        {"lone 0xA0", "a\xA0\x40", 1, "0xA0"},
        {"lone 0xFD", "\xFD\x40", 0, "0xFD"},
        {"lone 0xFF", "\xFF", 0, "0xFF"},
        {"NUL", "\0a"sv, 0, "0x00"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeBytes(c.bytes, c.offset), c.expected);
    }
}

}  // namespace

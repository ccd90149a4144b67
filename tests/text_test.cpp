// Tests of the small text helpers: trimming, removal, excerpts, first characters, UTF-8 lines.
#include "scenario/text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace std::string_view_literals;

// Checks the text helpers with tables of named cases: each loop puts the case's name in the trace,
// so a failure tells which row it came from. The expectations fix where bytes and characters
// differ: trimming takes the ASCII space alone, excerpts count characters, and a first character
// may be several bytes long. UTF-8 detection is checked twice, on the whole text and through a
// reader fed in pieces.
std::string Repeat(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(TextTrim, RemovesOnlyAsciiSpacesAtBothEnds) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    };
    // Trimming stops at the first character that is not an ASCII space: " \t " gives the TAB
    // alone, and "a \r" keeps its space because the CR stands after it.
    const Case kCases[] = {
        {"spaces at both ends", "  a b  ", "a b"},
        {"nothing to trim", "a", "a"},
        {"empty", "", ""},
        {"only spaces", "   ", ""},
        {"TAB kept", "\ta\t", "\ta\t"},
        {"TAB inside spaces", " \t ", "\t"},
        {"ideographic space kept", "　a　", "　a　"},
        {"no-break space kept", "\xC2\xA0z", "\xC2\xA0z"},
        {"line end kept", "a \r", "a \r"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Trim(c.text), c.expected);
    }
}

TEST(TextRemoveAll, RemovesNonOverlappingOccurrencesInOnePass) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view pattern;
        std::string_view expected;
    };
    // The text left by a removal is not searched again: taking "&+" out of the middle of "&&++"
    // joins the outer two characters into a new "&+", which stays. An empty pattern leaves the
    // text as it is.
    const Case kCases[] = {
        {"removal leaves a new occurrence", "&&++", "&+", "&+"},
        {"several occurrences", "a&+b&+", "&+", "ab"},
        {"adjacent occurrences", "&+&+&+", "&+", ""},
        {"overlapping occurrences taken from the left", "aaa", "aa", "a"},
        {"no occurrence", "a&b+", "&+", "a&b+"},
        {"empty text", "", "&+", ""},
        {"empty pattern", "a&+", "", "a&+"},
        {"Japanese text", "城&+下", "&+", "城下"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoveAll(c.text, c.pattern), c.expected);
    }
}

TEST(TextExcerpt, KeepsThirtyTwoCharactersAndCutsLongerTexts) {
    struct Case {
        const char* name;
        // These own their text, since Repeat returns temporaries that a string_view would outlive.
        std::string text;
        std::string expected;
    };
    // The limit counts characters, not bytes, and the ellipsis comes on top of the 32 kept. The
    // mixed piece has 4 characters in 11 bytes, so 8 repeats make up the 32.
    const Case kCases[] = {
        {"empty", "", ""},
        {"32 ASCII characters", Repeat("a", 32), Repeat("a", 32)},
        {"33 ASCII characters", Repeat("a", 33), Repeat("a", 32) + "…"},
        {"32 Japanese characters", Repeat("城", 32), Repeat("城", 32)},
        {"33 Japanese characters", Repeat("城", 33), Repeat("城", 32) + "…"},
        {"long mixed text", Repeat("aｱ城😀", 20), Repeat("aｱ城😀", 8) + "…"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Excerpt(c.text), c.expected);
    }
}

TEST(TextFirstCharacter, TakesTheWholeFirstUtf8Character) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    };
    // A stray continuation byte counts as a character of one byte, so a text that is not empty
    // never gives an empty result.
    const Case kCases[] = {
        {"ASCII", "ab", "a"},
        {"two bytes", "¦a", "¦"},
        {"three bytes", "城下", "城"},
        {"four bytes", "😀a", "😀"},
        {"empty", "", ""},
        {"continuation byte alone", "\x80z", "\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstCharacter(c.text), c.expected);
    }
}

TEST(TextReadsAsUtf8, TakesWellFormedUtf8BeyondAsciiWithACharacterCutOffAtTheEnd) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool expected;
    };
    // ASCII alone gives false, as it does not tell UTF-8 from CP932. An unfinished character is
    // accepted only at the very end: 0xE5 0x9F lacks its third byte there, but followed by a comma
    // it is malformed. 0xC0 can start no character, so it fails even at the end. The BOM literal
    // is split because the D after it is a hex digit and would join the escape.
    const Case kCases[] = {
        {"the BOM",
         "\xEF\xBB\xBF"
         "Daimyou {",
         true},
        {"Japanese", "\tD01, 城", true},
        {"ASCII only", "Daimyou {", false},
        {"the first two bytes of a character at the end", "D01, 城\xE5\x9F", true},
        {"the lead byte of a character whose second byte is narrowed, at the end", "城\xE0", true},
        {"a cut character after ASCII only: its first bytes are beyond ASCII", "D01\xE5\x9F",
         true},
        {"CP932", "D01, \x82\xA0", false},
        {"a lead byte that no second byte fits", "城\xC0", false},
        {"a cut character in the middle", "城\xE5\x9F,", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadsAsUtf8(c.bytes), c.expected);
        // Fed in two pieces, cut anywhere, the bytes read the same.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            // Cuts at 0 and at the full size feed an empty piece, and cuts inside a character need
            // its state carried from one Feed to the next.
            SCOPED_TRACE(cut);
            Utf8Reading reading;
            reading.Feed(c.bytes.substr(0, cut));
            reading.Feed(c.bytes.substr(cut));
            EXPECT_EQ(reading.ReadsAsUtf8(), c.expected);
        }
    }
}

}  // namespace

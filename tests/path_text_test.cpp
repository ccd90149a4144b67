// Tests of how paths and other quoted bytes are shown in messages: valid UTF-8 kept, the rest
// escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "scenario/text.h"

namespace {

using namespace std::string_view_literals;

TEST(TextEscapeUnprintable, KeepsWellFormedUtf8AndEscapesEveryOtherByte) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    };
    const Case kCases[] = {
        {"ASCII", "reports/check.txt", "reports/check.txt"},
        {"Japanese", "レポート/天正.txt", "レポート/天正.txt"},
        {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the last before the surrogates and the last code point", "\xED\x9F\xBF\xF4\x8F\xBF\xBF",
         "\xED\x9F\xBF\xF4\x8F\xBF\xBF"},
        {"a byte that starts nothing", "a\xFF" "b", "a\\xFFb"},
        {"a lone continuation byte", "\x80", "\\x80"},
        {"cut short at the end", "a\xE3\x81", "a\\xE3\\x81"},
        {"cut short before ASCII", "\xE3\x81" "a", "\\xE3\\x81a"},
        {"a bad byte before a good character", "\xFF" "あ", "\\xFFあ"},
        {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"control characters that would break the line", "a\nb\tc\x1B[2J\x7F",
         "a\\x0Ab\\x09c\\x1B[2J\\x7F"},
        {"NUL", "a\0b"sv, "a\\x00b"},
        // Two bytes each in UTF-8; U+009B is a terminal's CSI, U+00A0 the first one kept.
        {"C1 controls", "a\xC2\x80\xC2\x9B[1m\xC2\x9F\xC2\xA0",
         "a\\xC2\\x80\\xC2\\x9B[1m\\xC2\\x9F\xC2\xA0"},
        {"empty", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeUnprintable(c.text), c.expected);
    }
}

#ifndef _WIN32
// A Linux path is bytes, and PathText is what every message quotes.
TEST(TextPathText, ShowsBytesThatAreNoTextAsEscapes) {
    EXPECT_EQ(PathText(std::filesystem::path("/tmp/\xE5\xA0\xB1\xFF\xFE.txt")),
              "/tmp/\xE5\xA0\xB1\\xFF\\xFE.txt");
}
#endif

}  // namespace

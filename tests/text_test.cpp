// Tests of the small text helpers: trimming, fields, removal, excerpts, first characters.
#include "scenario/text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace std::string_view_literals;

std::string Repeat(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

std::vector<std::string> AllFields(const LineFields& fields) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < fields.size(); ++i) all.emplace_back(fields[i]);
    return all;
}

TEST(TextTrim, RemovesOnlyAsciiSpacesAtBothEnds) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    };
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

TEST(TextLineFields, CutsAtEveryCommaKeepingEmptyFields) {
    struct Case {
        const char* name;
        std::string_view line;
        std::vector<std::string> fields;
    };
    const Case kCases[] = {
        {"no comma", "Title", {"Title"}},         {"empty line", "", {""}},
        {"two commas", ",,", {"", "", ""}},       {"empty field between", "a,,b", {"a", "", "b"}},
        {"trailing comma", "a,", {"a", ""}},      {"spaces kept", " a , b ", {" a ", " b "}},
        {"Japanese text", "城,ｶﾅ", {"城", "ｶﾅ"}},
    };
    LineFields fields;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fields.Assign(c.line);
        EXPECT_EQ(AllFields(fields), c.fields);
        EXPECT_EQ(fields.back(), c.fields.back());
    }
}

TEST(TextLineFields, FindsFieldsBeyondTheIndexedOnes) {
    std::vector<std::string> expected;
    std::string line;
    for (std::size_t i = 0; i < 2 * LineFields::kIndexedFields + 3; ++i) {
        expected.push_back(i % 5 == 3 ? "" : Numbered("f", i));
        line += (i == 0 ? "" : ",") + expected.back();
    }
    LineFields fields;
    fields.Assign(line);
    EXPECT_EQ(AllFields(fields), expected);
    EXPECT_EQ(fields.back(), expected.back());

    std::vector<std::string> visited;
    fields.ForEachFrom(LineFields::kIndexedFields - 1,
                       [&](std::string_view field) { visited.emplace_back(field); });
    EXPECT_EQ(visited, std::vector<std::string>(expected.begin() + LineFields::kIndexedFields - 1,
                                                expected.end()));

    // A shorter line after a long one leaves nothing of the long one.
    fields.Assign("x,y");
    EXPECT_EQ(AllFields(fields), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(fields.back(), "y");
}

TEST(TextRemoveAll, RemovesNonOverlappingOccurrencesInOnePass) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view pattern;
        std::string_view expected;
    };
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
        std::string text;
        std::string expected;
    };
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

}  // namespace

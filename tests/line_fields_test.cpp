// Tests of cutting a normalised line into fields.
#include "scenario/line_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

// Checks how a normalised line is cut at its commas, and that its fields read the same by index,
// from the back and by a walk. Both tests hand lines to a LineFields with Assign, gather the
// fields by index through this helper and compare them with a list of their own. One LineFields
// takes several lines in turn, so something left over from the line before would show as a wrong
// field.
std::vector<std::string> AllFields(const LineFields& fields) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < fields.size(); ++i) all.emplace_back(fields[i]);
    return all;
}

TEST(LineFields, CutsAtEveryCommaKeepingEmptyFields) {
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

TEST(LineFields, FindsFieldsBeyondTheIndexedOnes) {
    std::vector<std::string> expected;
    std::string line;
    for (std::size_t i = 0; i < 2 * LineFields::kIndexedFields + 3; ++i) {
        // Indexes 3, 8, 13 and so on get an empty field, so the long line has commas side by side
        // too.
        expected.push_back(i % 5 == 3 ? "" : Numbered("f", i));
        line += (i == 0 ? "" : ",") + expected.back();
    }
    LineFields fields;
    fields.Assign(line);
    EXPECT_EQ(AllFields(fields), expected);
    EXPECT_EQ(fields.back(), expected.back());

    std::vector<std::string> visited;
    // The walk starts just below kIndexedFields, so it has to cross from the indexed fields to
    // those beyond them.
    fields.ForEachFrom(LineFields::kIndexedFields - 1,
                       [&](std::string_view field) { visited.emplace_back(field); });
    EXPECT_EQ(visited, std::vector<std::string>(expected.begin() + LineFields::kIndexedFields - 1,
                                                expected.end()));

    // A shorter line after a long one leaves nothing of the long one.
    fields.Assign("x,y");
    EXPECT_EQ(AllFields(fields), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(fields.back(), "y");
}

}  // namespace

// Names found in texts: ASCII and Japanese names, inside long runs of Japanese text.
#include "checks/name_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/failure_of.h"

namespace {

// Runs name tables through NameFinder: one finder per case searches the texts in turn, and Found
// then gives one flag per name, in the order of the names. The second test covers the limit on
// nodes, where names share the nodes of their common beginnings.
TEST(NameFinderTest, FindsTheNamesThatOccurInSomeText) {
    const std::string japanese = "長い本文の中にある変数の名前を探します。";
    struct Case {
        const char* name;
        std::vector<std::string_view> names;
        std::vector<std::string> texts;
        std::vector<bool> found;
    };
    // substr(3) drops one whole character, three bytes in UTF-8. "V1" counts as found inside
    // "V12", while "W" alone is no "W9". In "abcabcd", "bc" ends in the middle of the path of
    // "abcd".
    const std::vector<Case> kCases = {
        {"ASCII names after and between Japanese runs of any length",
         {"V1", "V12", "X", "W9"},
         {japanese + "V12" + japanese, japanese.substr(3) + "X", "W"},
         {true, true, true, false}},
        {"a name that starts with a Japanese character, in a Japanese text",
         {"変数", "名前A", "兵糧"},
         {japanese + japanese + "名前A"},
         {true, true, false}},
        {"a name cut off by the end of the text, and an empty name",
         {"本文X", "", "す。"},
         {"本文", japanese},
         {false, true, true}},
        {"a name found through a failure link", {"abcd", "bc"}, {"日abcabcd日"}, {true, true}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        NameFinder finder(c.names);
        for (const std::string& text : c.texts) finder.Search(text);
        EXPECT_EQ(finder.Found(), c.found);
    }
}

TEST(NameFinderTest, NamesBeyondTheLimitOfNodesFailTheRun) {
    // "ab" and "ac" share their first byte: three bytes of distinct beginnings.
    const std::vector<std::string_view> names = {"ab", "ac", "ab"};
    EXPECT_EQ(FailureOf([&] { NameFinder finder(names, 3); }), "");
    // "a", "ab" and "ac" fill the three nodes, and the repeated "ab" needs none. "b" is a new
    // beginning, although "ab" contains it, and would be the fourth.
    EXPECT_EQ(FailureOf([&] {
                  NameFinder finder(names, 3);
                  finder.Add("b");
              }),
              "値がセットされている変数名の合計が長すぎるため（上限は3バイト）、"
              "使われていない変数をチェックできません。");
}

}  // namespace

// The TradingPort entries kept flat: every entry read back, by index and in order.
#include "scenario/trading_port_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(TradingPortListTest, GivesBackEveryEntryByIndexAndInOrder) {
    // Empty entries, entries whose lengths take one, two and three bytes, and enough entries to
    // cross several of the noted places.
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < 300; ++i) {
        if (i % 7 == 0) {
            entries.emplace_back();
        } else if (i == 130) {
            entries.emplace_back(127, 'a');
        } else if (i == 131) {
            entries.emplace_back(128, 'b');
        } else if (i == 200) {
            entries.emplace_back(20000, 'c');
        } else {
            entries.push_back(Numbered("S", i));
        }
    }
    TradingPortList list;
    EXPECT_TRUE(list.empty());
    for (const std::string& entry : entries) list.push_back(entry);
    ASSERT_EQ(list.size(), entries.size());
    EXPECT_FALSE(list.empty());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i], entries[i]);
    }
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), entries);
}

TEST(TradingPortListTest, DroppedEntriesAreAsIfNeverAdded) {
    // Drops at, before and after the noted places, then entries added again across them.
    for (std::size_t kept : std::vector<std::size_t>{0, 1, 63, 64, 65, 130, 199, 200}) {
        SCOPED_TRACE(kept);
        TradingPortList list;
        for (std::size_t i = 0; i < 200; ++i) list.push_back(Numbered("S", i));
        list.DropFrom(kept);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < kept; ++i) expected.push_back(Numbered("S", i));
        for (std::size_t i = 0; i < 150; ++i) {
            list.push_back(Numbered("T", i));
            expected.push_back(Numbered("T", i));
        }
        ASSERT_EQ(list.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i], expected[i]) << i;
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), expected);
    }
}

}  // namespace

// Growing a long text into a larger buffer a step at a time: every byte arrives, whatever the
// sizes around the step's edges.
#include "scenario/move_to_larger.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// A text of size bytes in which every place differs from its neighbours.
std::string Pattern(std::size_t size, std::size_t seed) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 31 + seed) % 251);
    return text;
}

template <typename Bytes>
void ExpectGrowthKeepsEveryByte() {
    struct Case {
        const char* name;
        std::size_t before;
        std::size_t added;
    };
    const Case kCases[] = {
        {"empty", 0, 10},
        {"a step less one byte", kMoveStep - 1, 2},
        {"a step exactly", kMoveStep, 1},
        {"a step and a byte", kMoveStep + 1, kMoveStep},
        {"two and a half steps", 5 * kMoveStep / 2, 3 * kMoveStep},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string first = Pattern(c.before, 1);
        const std::string second = Pattern(c.added, 7);
        Bytes bytes(first.begin(), first.end());
        bytes.shrink_to_fit();
        MakeRoom(bytes, second.size());
        ASSERT_GE(bytes.capacity() - bytes.size(), second.size());
        bytes.insert(bytes.end(), second.begin(), second.end());
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == first + second);
    }
}

TEST(MakeRoom, GrowingAStringKeepsEveryByte) { ExpectGrowthKeepsEveryByte<std::string>(); }

TEST(MakeRoom, GrowingAByteVectorKeepsEveryByte) {
    ExpectGrowthKeepsEveryByte<std::vector<char>>();
}

TEST(MakeRoom, RoomEnoughLeavesTheBufferWhereItIs) {
    std::string text = "abc";
    text.reserve(100);
    const char* before = text.data();
    MakeRoom(text, 50);
    EXPECT_EQ(text.data(), before);
    EXPECT_EQ(text, "abc");
}

}  // namespace

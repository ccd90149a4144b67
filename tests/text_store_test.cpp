// The store of table texts: copies that stay put across blocks, long texts in blocks of their
// own, repeated texts kept once, and a long line's buffer taken over.
#include "scenario/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

constexpr std::size_t kBlock = TextStore::kBlockSize;

TEST(TextStoreKeep, CopiesStayIntactAcrossBlockEdges) {
    // Texts of sizes that end a block exactly, leave it one byte short and pass it by one, so
    // that some copies are the last of a block and the next goes to a new one.
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t count;
    };
    const Case kCases[] = {
        {"blocks filled exactly", kBlock / 4, 9},
        {"a byte left at each block's end", kBlock / 4 - 1, 9},
        {"one byte each", 1, kBlock + 3},
        {"sizes that do not divide the block", 1000, 3 * kBlock / 1000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TextStore store;
        std::vector<std::string> texts;
        std::vector<std::string_view> kept;
        for (std::size_t i = 0; i < c.count; ++i) {
            texts.push_back(std::string(c.size, static_cast<char>('a' + i % 26)));
            kept.push_back(store.Keep(texts.back()));
            ASSERT_NE(static_cast<const void*>(kept.back().data()), texts.back().data());
        }
        for (std::size_t i = 0; i < c.count; ++i) {
            if (kept[i] != texts[i]) {
                ADD_FAILURE() << "copy " << i << " changed";
                break;
            }
        }
    }
}

TEST(TextStoreKeep, ATextLongerThanAQuarterBlockThatDoesNotFitTakesABlockOfItsOwn) {
    TextStore store;
    // Half a block used: a text of more than half a block does not fit in the rest.
    store.Keep("s");
    const std::string half(kBlock / 2, 'h');
    const std::string_view before = store.Keep(half);
    for (std::size_t size : {kBlock / 2 + 1, kBlock, 3 * kBlock}) {
        SCOPED_TRACE(size);
        std::string text(size, 'x');
        text.back() = 'y';
        EXPECT_EQ(store.Keep(text), text);
    }
    // The block in use goes on where it was: the long texts left no gap in it.
    const std::string_view after = store.Keep("after");
    EXPECT_EQ(after.data(), before.data() + before.size());
    EXPECT_EQ(before, half);
    // A text longer than a quarter block that fits goes into the block in use.
    const std::string_view fits = store.Keep(std::string(kBlock / 4 + 1, 'f'));
    EXPECT_EQ(fits.data(), after.data() + after.size());
    // A quarter block exactly that does not fit starts a new block, which the next text shares.
    const std::string_view quarter = store.Keep(std::string(kBlock / 4, 'q'));
    EXPECT_EQ(store.Keep("next").data(), quarter.data() + quarter.size());
}

TEST(TextStoreKeep, AnEmptyTextTakesNoRoom) {
    TextStore store;
    const std::string_view first = store.Keep("a");
    EXPECT_TRUE(store.Keep("").empty());
    EXPECT_NE(store.Room(0), nullptr);
    EXPECT_EQ(store.Keep("b").data(), first.data() + 1);
}

TEST(TextStoreShared, KeepsEachRepeatedTextOnceNumberedInFirstOrder) {
    TextStore store;
    std::string text = "LAND";
    const std::string_view land = store.Shared(text);
    text = "SEA";  // the store's copy does not change with the text it came from
    const std::string_view sea = store.Shared(text);
    EXPECT_EQ(land, "LAND");
    EXPECT_EQ(sea, "SEA");
    // The same text again, right after itself and after another one, is the same copy.
    EXPECT_EQ(store.Shared("SEA").data(), sea.data());
    EXPECT_EQ(store.Shared("LAND").data(), land.data());
    EXPECT_EQ(store.Shared("LAND").data(), land.data());
    // A text kept by Keep is not a shared one, and Keep makes a copy of a shared text.
    const std::string_view kept = store.Keep("RIVER");
    EXPECT_NE(store.Shared("RIVER").data(), kept.data());
    EXPECT_NE(store.Keep("LAND").data(), land.data());

    EXPECT_EQ(store.SharedNumber("LAND"), 0u);
    EXPECT_EQ(store.SharedNumber("SEA"), 1u);
    EXPECT_EQ(store.SharedNumber("RIVER"), 2u);
    EXPECT_EQ(store.SharedNumber(""), 3u);
    EXPECT_EQ(store.SharedNumber("LAND"), 0u);
    EXPECT_EQ(store.SharedNumber(""), 3u);
    EXPECT_EQ(store.SharedText(1).data(), sea.data());
    EXPECT_EQ(store.SharedText(3), "");
    EXPECT_TRUE(store.Shared("").empty());
}

TEST(TextStoreShared, ManyTextsKeepTheirNumbersAndCopies) {
    TextStore store;
    std::vector<std::string_view> first;
    for (std::size_t i = 0; i < 5000; ++i) first.push_back(store.Shared(Numbered("KIND_", i)));
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t i = 5000; i-- > 0;) {
            const std::string text = Numbered("KIND_", i);
            ASSERT_EQ(store.Shared(text).data(), first[i].data()) << i;
            ASSERT_EQ(store.SharedNumber(text), i);
            ASSERT_EQ(store.SharedText(static_cast<std::uint32_t>(i)), text);
        }
    }
}

}  // namespace

namespace {

TEST(TextStoreLend, ALongTextInTheLentBufferIsTakenOverNotCopied) {
    TextStore store;
    const std::size_t size = kBlock;
    auto buffer = std::make_unique<char[]>(size);
    std::fill_n(buffer.get(), size, 'x');
    const char* const bytes = buffer.get();
    store.Lend(buffer, size);
    // A short text in the buffer is copied; a long one is the buffer's own bytes, and so is a
    // second long one once the store has the buffer.
    EXPECT_NE(store.Keep(std::string_view(bytes, 10)).data(), bytes);
    EXPECT_NE(buffer, nullptr);
    const std::string_view whole = store.Keep(std::string_view(bytes, size));
    EXPECT_EQ(whole.data(), bytes);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(store.Keep(std::string_view(bytes + 1, kBlock / 2)).data(), bytes + 1);

    // Once another buffer is lent, or none, a long text elsewhere is copied.
    auto other = std::make_unique<char[]>(size);
    std::fill_n(other.get(), size, 'y');
    std::unique_ptr<char[]> none;
    store.Lend(none, 0);
    const std::string_view copied = store.Keep(std::string_view(other.get(), size));
    EXPECT_NE(copied.data(), other.get());
    EXPECT_EQ(copied, std::string(size, 'y'));
    EXPECT_EQ(whole, std::string(size, 'x'));
}

}  // namespace

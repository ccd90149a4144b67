// The two id tables: ids numbered in the order they are first added, across the growth of a
// PlacedIds and in the slots of a KeptIds.
#include "checks/id_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/failure_of.h"
#include "tests/test_support.h"

namespace {

// The texts by their places.
struct TextAt {
    const std::vector<std::string>* texts;
    std::string_view operator()(std::uint32_t place) const { return (*texts)[place]; }
};

PlacedIds<TextAt> IdsAt(const std::vector<std::string>& texts, std::size_t expected = 0,
                        std::uint32_t maxIds = kMaxIds) {
    return PlacedIds(TextAt{&texts}, texts.size(), expected, maxIds);
}

TEST(PlacedIdsTest, NumbersIdsInTheOrderFirstAddedAndFindsThemAfterGrowing) {
    std::vector<std::string> texts;
    // Enough ids for a table that the set fetches ahead in.
    for (std::size_t i = 0; i < 40000; ++i) texts.push_back(Numbered("S", i));
    texts.push_back("");
    texts.push_back("s1");
    texts.push_back("S1 ");
    // Longer ids that differ only in one byte: in the first word, in the last whole word, in
    // the bytes after it.
    for (const char* id : {"Castle-0123456789", "Dastle-0123456789", "Castle-0X23456789",
                           "Castle-0123456788", "Castle-01234567", "Castle-01234568"}) {
        texts.push_back(id);
    }
    // Each id again, at a place of its own: the set keeps the place it was first added with.
    const std::size_t distinct = texts.size();
    for (std::size_t i = 0; i < distinct; ++i) texts.push_back(texts[i]);
    for (const std::size_t expected : {std::size_t{0}, distinct}) {
        SCOPED_TRACE(expected);
        PlacedIds<TextAt> ids = IdsAt(texts, expected);
        for (std::size_t i = 0; i < distinct; ++i) {
            EXPECT_EQ(ids.Add(texts[i], static_cast<std::uint32_t>(i)), i);
            const std::size_t again = distinct + i / 2;
            EXPECT_EQ(ids.Add(texts[again], static_cast<std::uint32_t>(again)), i / 2);
        }
        EXPECT_EQ(ids.Size(), distinct);
        for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ids.Find(texts[i]), i % distinct);
        for (const char* absent : {"S40000", "S", "S01", "s0", " S1", "Castle-0123456787",
                                   "Castle-0123456", "castle-01234567"}) {
            SCOPED_TRACE(absent);
            EXPECT_FALSE(ids.Contains(absent));
        }
    }
}

TEST(PlacedIdsTest, OneIdBeyondTheLimitFailsTheRun) {
    const std::vector<std::string> texts = {"A", "B", "A", "C"};
    PlacedIds<TextAt> ids = IdsAt(texts, texts.size(), 2);
    EXPECT_EQ(FailureOf([&] {
                  for (std::uint32_t place = 0; place < 3; ++place) ids.Add(texts[place], place);
              }),
              "");
    EXPECT_EQ(FailureOf([&] { ids.Add(texts[3], 3); }),
              "異なるIDの数が上限の2を超えるため、チェックできません。");
    EXPECT_EQ(ids.Size(), 2u);
}

// The numbers against a plain search of the ids added before: ids that fit a slot, ids one byte
// longer, empty ids, ids that differ in one byte in the middle, or only in their size or in a zero
// byte.
TEST(KeptIdsTest, NumbersEachIdByItsFirstRowAndFindsOnlyThoseAdded) {
    using namespace std::string_literals;
    std::vector<std::string> texts = {"",
                                      "A",
                                      "A"s + '\0',
                                      "AB",
                                      "ABC",
                                      "AXC",
                                      "ABCDEF",
                                      "ABCXEF",
                                      "ABCDEFG",
                                      "ABCDEFG"s + '\0',
                                      "ABCDEFGH",
                                      "ABCDEFGI",
                                      "BCDEFGH",
                                      "Castle-0123456789",
                                      "Castle-0123456788"};
    for (std::size_t i = 0; i < 3000; ++i) texts.push_back(Numbered(i % 2 ? "S" : "Long-S-", i));
    const std::size_t distinct = texts.size();
    // Each id again in reverse order, at rows of its own.
    for (std::size_t i = distinct; i-- > 0;) texts.push_back(texts[i]);
    KeptIds numbers(texts.size());
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const std::size_t first = row < distinct ? row : 2 * distinct - 1 - row;
        EXPECT_EQ(numbers.Add(texts[row], static_cast<std::uint32_t>(row)), first) << texts[row];
        EXPECT_EQ(numbers.FirstRow(static_cast<std::uint32_t>(first)), first);
    }
    EXPECT_EQ(numbers.Size(), distinct);
    for (std::size_t i = 0; i < distinct; ++i) EXPECT_EQ(numbers.Find(texts[i]), i) << texts[i];
    for (const std::string& absent : {"a"s, "A "s, '\0' + "A"s, "ABCDE"s, "ABXDEF"s, "ABCDEFGJ"s,
                                      "Castle-012345678"s, "S3000"s}) {
        EXPECT_EQ(numbers.Find(absent), kAbsentId) << absent;
    }
}

// Ids that differ in one byte only, as many as the smallest slots hold: an id whose slot word left
// that byte out would be found in the slot of another.
TEST(KeptIdsTest, EveryByteOfAnIdTellsItApart) {
    constexpr std::size_t kIds = 8;
    for (std::size_t size = 1; size <= KeptIds::kShortId + 1; ++size) {
        for (std::size_t place = 0; place < size; ++place) {
            SCOPED_TRACE(std::to_string(size) + " bytes, byte " + std::to_string(place));
            KeptIds numbers(kIds);
            std::vector<std::string> ids;
            for (std::size_t i = 0; i < kIds; ++i) {
                ids.push_back(std::string(size, 'x'));
                ids.back()[place] = static_cast<char>('a' + i);
                EXPECT_EQ(numbers.Add(ids.back(), static_cast<std::uint32_t>(i)), i);
            }
            for (std::size_t i = 0; i < kIds; ++i) EXPECT_EQ(numbers.Find(ids[i]), i);
        }
    }
}

}  // namespace

// Ids numbered in the order they are first added, across the growth of the table.
#include "checks/id_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(IdSetTest, NumbersIdsInTheOrderFirstAddedAndFindsThemAfterGrowing) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 10000; ++i) texts.push_back(Numbered("S", i));
    texts.push_back("");
    texts.push_back("s1");
    texts.push_back("S1 ");
    // Longer ids that differ only in one byte: in the first word, in the last whole word, in
    // the bytes after it.
    for (const char* id : {"Castle-0123456789", "Dastle-0123456789", "Castle-0X23456789",
                           "Castle-0123456788", "Castle-01234567", "Castle-01234568"}) {
        texts.push_back(id);
    }
    IdSet ids;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(ids.Add(texts[i]), i);
        EXPECT_EQ(ids.Add(texts[i / 2]), i / 2);
    }
    EXPECT_EQ(ids.Size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ids.Find(texts[i]), i);
    for (const char* absent : {"S10000", "S", "S01", "s0", " S1", "Castle-0123456787",
                               "Castle-0123456", "castle-01234567"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(ids.Contains(absent));
    }
}

}  // namespace

// The castle, route and general rows kept packed: every column of every row read back as it was
// added, the widths of their numbers, and the chunks that hold the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scenario/bushou_table.h"
#include "scenario/packed_numbers.h"
#include "scenario/record_chunks.h"
#include "scenario/shiro_tables.h"
#include "scenario/text_store.h"
#include "tests/test_support.h"

namespace {

// Texts longer than this are kept apart from their record; numbers beyond the short ones take
// four bytes in a record.
constexpr std::size_t kQuarterBlock = TextStore::kBlockSize / 4;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kShortMin = -(1 << 23);
constexpr std::int32_t kShortMax = (1 << 23) - 1;

auto Columns(const ShiroRow& row) {
    return std::tie(row.shiroId, row.shiroName, row.maxScale, row.initialScale, row.maxKokudaka,
                    row.initialKokudaka, row.maxEconomy, row.initialEconomy, row.maxMine,
                    row.initialMine, row.isTradePort, row.tradeShips, row.warships, row.isSeaBase,
                    row.ownerDaimyou, row.line);
}

auto RouteColumns(const ShiroConnectRow& row) {
    return std::tie(row.shiroA, row.shiroB, row.routeKind, row.line);
}

// Adds the rows to a table, each with its text columns (named by textColumns) viewing copies of
// texts[i] that are spoiled right after the row is added, then reads every row back, from the
// table and from a copy of it: what comes back is the table's own copy of each text.
template <typename Table, typename Row, std::size_t n, typename ColumnsOf>
void ExpectEveryRowBack(std::vector<Row> expected,
                        const std::vector<std::vector<std::string>>& texts,
                        std::string_view Row::*const (&textColumns)[n], ColumnsOf columns) {
    Table table;
    EXPECT_TRUE(table.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> copy = texts[i];
        Row row = expected[i];
        for (std::size_t column = 0; column < n; ++column) row.*textColumns[column] = copy[column];
        table.push_back(row);
        for (std::string& text : copy) std::fill(text.begin(), text.end(), '?');
        for (std::size_t column = 0; column < n; ++column) {
            expected[i].*textColumns[column] = texts[i][column];
        }
    }
    ASSERT_EQ(table.size(), expected.size());
    const Table copy = table;
    std::size_t index = 0;
    for (const Row& row : copy) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(columns(row) == columns(expected[index]));
        ASSERT_TRUE(columns(table[index]) == columns(expected[index]));
        ++index;
    }
    EXPECT_EQ(index, expected.size());
}

TEST(ShiroTableTest, GivesBackEveryColumnOfEveryRow) {
    // The texts owned by the test and changed after each row is added, so that what is read
    // back is the table's copy. Rows with every flag, the extreme values, empty texts, and
    // texts that take one, two and three length bytes or pass the size kept in a record.
    std::vector<std::vector<std::string>> texts = {
        {"S1", " 小田原城 ", "D1"},
        {"", "", ""},
        {std::string(127, 'a'), std::string(128, 'b'), std::string(20000, 'c')},
        {"S2", std::string(kQuarterBlock, 'n'), "D2"},
        {std::string(3 * kQuarterBlock, 'i'), "城", ""},
    };
    std::vector<ShiroRow> expected;
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::int32_t n = static_cast<std::int32_t>(i);
        // Rows whose numbers all fit in three bytes, the largest and smallest such among them,
        // and every fifth with numbers that do not.
        const bool wide = i % 5 == 0;
        ShiroRow row{
            .maxScale = wide ? (i % 2 == 0 ? kMin : kMax) : (i % 2 == 0 ? kShortMin : kShortMax),
            .initialScale = -n,
            .maxKokudaka = n * 1000,
            .initialKokudaka = 1,
            .maxEconomy = 2,
            .initialEconomy = 3,
            .maxMine = 4,
            .initialMine = 5,
            .isTradePort = i % 2 == 1,
            .tradeShips = wide ? kMax - n : kShortMax - n,
            .warships = wide ? kMin + n : kShortMin + n,
            .isSeaBase = i % 4 >= 2,
            // Lines of one to five length bytes, beyond 32 bits among them.
            .line = std::uint64_t{1} << (i % 40)};
        if (i >= texts.size()) texts.push_back({Numbered("S", i), "城", Numbered("D", i % 7)});
        expected.push_back(row);
    }
    constexpr std::string_view ShiroRow::*kTexts[] = {&ShiroRow::shiroId, &ShiroRow::shiroName,
                                                      &ShiroRow::ownerDaimyou};
    ExpectEveryRowBack<ShiroTable>(expected, texts, kTexts,
                                   [](const ShiroRow& row) { return Columns(row); });
}

// A record's numbers take three bytes each where all of them fit in 24 bits, four where one does
// not: each number at the edges, first and last beside a short one, comes back as it was written
// in the bytes of its width.
TEST(PackedNumbersTest, ThreeBytesHoldTheNumbersOfTwentyFourBitsAndNoOthers) {
    struct Numbers {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };
    constexpr std::int32_t Numbers::*kMembers[] = {&Numbers::first, &Numbers::last};
    constexpr unsigned char kFlags = 0x05;
    // The edges of 24 bits with their neighbours on both sides, and the edges of 32.
    struct Width {
        std::size_t bytes;  // of each number
        std::vector<std::int32_t> values;
    };
    const Width kWidths[] = {{3, {0, -1, kShortMax - 1, kShortMax, kShortMin + 1, kShortMin}},
                             {4, {kShortMax + 1, kShortMin - 1, kMax, kMin}}};
    for (const Width& width : kWidths) {
        for (const std::int32_t value : width.values) {
            SCOPED_TRACE(value);
            for (const Numbers numbers : {Numbers{value, -7}, Numbers{7, value}}) {
                char tail[NumbersSize(std::size(kMembers))];
                const char* const end = PutNumbers(numbers, kMembers, kFlags, tail);
                EXPECT_EQ(static_cast<std::size_t>(end - tail),
                          1 + std::size(kMembers) * width.bytes);
                Numbers back;
                EXPECT_EQ(GetNumbers(tail, kMembers, back) & ~kWideNumbers, kFlags);
                EXPECT_EQ(back.first, numbers.first);
                EXPECT_EQ(back.last, numbers.last);
            }
        }
    }
}

TEST(ShiroConnectTableTest, GivesBackEveryColumnOfEveryRow) {
    // Short ids, empty ones, and ids that together pass the size kept in a record.
    const std::vector<ShiroConnectRow> rows = [] {
        static const std::vector<std::string> texts = {
            "S1", "S2", "SEA", "", std::string(kQuarterBlock, 'a'), std::string(200, 'b')};
        std::vector<ShiroConnectRow> made;
        for (std::size_t i = 0; i < 2000; ++i) {
            made.push_back({texts[i % 6], texts[(i + 1) % 6], texts[(i / 6) % 6],
                            (std::uint64_t{1} << (i % 40)) + i});
        }
        return made;
    }();
    ShiroConnectTable table(rows);
    ASSERT_EQ(table.size(), rows.size());
    const ShiroConnectTable copy = table;
    std::size_t index = 0;
    for (const ShiroConnectRow& row : copy) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(RouteColumns(row) == RouteColumns(rows[index]));
        ++index;
    }
    EXPECT_EQ(index, rows.size());
}

auto BushouColumns(const BushouRow& row) {
    return std::tie(row.bushouId, row.bushouName, row.ashigaru, row.guns, row.birthYear,
                    row.deathYear, row.deathYearType, row.ageCheckExempt, row.line);
}

TEST(BushouTableTest, GivesBackEveryColumnOfEveryRow) {
    // Each row's texts: empty ones, names that together pass the size kept in a record, and
    // death-year types that repeat, change from row to row and are empty.
    std::vector<std::vector<std::string>> texts = {
        {"B1", " 北条氏康 ", "UNKNOWN"},
        {"", "", "UNKNOWN"},
        {"B2", std::string(kQuarterBlock, 'n'), "FIXED"},
        {std::string(300, 'b'), "武将", ""},
    };
    std::vector<BushouRow> expected;
    for (std::size_t i = 0; i < 5000; ++i) {
        const std::int32_t n = static_cast<std::int32_t>(i);
        if (i >= texts.size()) texts.push_back({Numbered("B", i), "武将", texts[i % 4][2]});
        // Every third row has a number beyond three bytes.
        const bool wide = i % 3 == 0;
        expected.push_back({.ashigaru = i % 2 == 0 ? kShortMin : kShortMax,
                            .guns = -n,
                            .birthYear = 1500 + n,
                            .deathYear = wide ? kMax - n : kShortMax - n,
                            .ageCheckExempt = i % 3 == 0 ? kMin : n,
                            .line = (std::uint64_t{1} << (i % 40)) + i});
    }
    constexpr std::string_view BushouRow::*kTexts[] = {&BushouRow::bushouId, &BushouRow::bushouName,
                                                       &BushouRow::deathYearType};
    ExpectEveryRowBack<BushouTable>(expected, texts, kTexts,
                                    [](const BushouRow& row) { return BushouColumns(row); });
}

TEST(RecordChunksTest, KeepsRecordsAcrossChunksThroughDropsAndCopies) {
    using Chunks = RecordChunks<std::uint64_t>;
    constexpr std::size_t kChunk = Chunks::kChunkRecords;
    // Cut inside a chunk, at a chunk's end and to nothing; each time the records grow again
    // past the cut, and a copy made then holds the same records as the original.
    for (const std::size_t kept : {kChunk + 5, 2 * kChunk, std::size_t{0}}) {
        SCOPED_TRACE(kept);
        Chunks chunks;
        for (std::uint64_t i = 0; i < 3 * kChunk + 7; ++i) chunks.push_back(i);
        chunks.Shrink(kept);
        ASSERT_EQ(chunks.size(), kept);
        for (std::uint64_t i = kept; i < kept + kChunk + 3; ++i) chunks.push_back(i * 10);
        const Chunks copy = chunks;
        ASSERT_EQ(copy.size(), kept + kChunk + 3);
        for (std::size_t i = 0; i < copy.size(); ++i) {
            const std::uint64_t want = i < kept ? i : i * 10;
            ASSERT_EQ(chunks[i], want) << i;
            ASSERT_EQ(copy[i], want) << i;
        }
        EXPECT_EQ(copy.back(), (kept + kChunk + 2) * 10);
    }
}

}  // namespace

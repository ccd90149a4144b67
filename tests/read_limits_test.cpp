// The counters of the reader at their limit: the row that would pass it fails the run cleanly,
// for every counted table, and at the real limit of 2,147,483,647 too.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "scenario/record_rules.h"
#include "scenario/scenario_reader.h"
#include "tests/failure_of.h"
#include "tests/test_support.h"

namespace {

// The counters that the reader tests of the other tables do not already take to their limit.
TEST(ReadLimits, EveryOtherTableFailsOnTheRowPastTheLimit) {
    struct Case {
        const char* name;
        std::string opener;
        std::string row;
        const char* message;
    };
    const Case kCases[] = {
        {"daimyo rows", "Daimyou {", "D1, 家",
         "4行目：大名（Daimyou）の行の数が上限の2を超えます。"},
        // JUUZOKU and SHINJUU lines share one count.
        {"vassal ties", "Doumei {", "D1, SHINJUU, D2",
         "4行目：従属・臣従（JUUZOKU・SHINJUU）の行の数が上限の2を超えます。"},
        {"route rows", "ShiroConnect {", "S1, S2, LAND",
         "4行目：経路（ShiroConnect）の行の数が上限の2を超えます。"},
        {"trade partner rows", "TradingPartner {", "P1, 南蛮",
         "4行目：交易相手（TradingPartner）の行の数が上限の2を超えます。"},
        {"general rows", "Bushou {", "B1, 武将, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FIXED, 0",
         "4行目：武将（Bushou）の行の数が上限の2を超えます。"},
    };
    const ReadLimits limits{2};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string twoRows = c.opener + "\r\n" + c.row + "\r\n" + c.row + "\r\n";
        EXPECT_EQ(FailureOf([&] { ReadScenarioBytes(Cp932(twoRows), limits); }), "");
        EXPECT_EQ(FailureOf([&] { ReadScenarioBytes(Cp932(twoRows + c.row + "\r\n"), limits); }),
                  c.message);
    }
    // The two keywords count together.
    const std::string threeTies = "Doumei {\r\nA, JUUZOKU, B\r\nB, SHINJUU, C\r\nC, JUUZOKU, D\r\n";
    EXPECT_EQ(FailureOf([&] { ReadScenarioBytes(Cp932(threeTies), limits); }),
              "4行目：従属・臣従（JUUZOKU・SHINJUU）の行の数が上限の2を超えます。");
}

// No file holds 2,147,483,647 rows in a test; the count itself is handed to the limit test.
TEST(ReadLimits, RealLimitIsTheLargest32BitCountAndNoCountWrapsPastIt) {
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(ReadLimits{}.maxCount, 2147483647);
    struct Case {
        const char* name;
        std::size_t count;
        const char* message;
    };
    const Case kCases[] = {
        {"one below the limit", kMax - 1, ""},
        {"at the limit", kMax, "9行目：城（Shiro）の行の数が上限の2147483647を超えます。"},
        {"past the limit", kMax + 1, "9行目：城（Shiro）の行の数が上限の2147483647を超えます。"},
        {"far past a 32-bit count", std::size_t{1} << 40,
         "9行目：城（Shiro）の行の数が上限の2147483647を超えます。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { CheckRoomFor(c.count, ReadLimits{}, 9, "城（Shiro）の行"); }),
                  c.message);
    }
}

// The longest line, in bytes as read: a line at the limit reads, though its UTF-8 is longer.
TEST(ReadLimits, LineLongerThanTheLimitFailsTheRunAtThatLine) {
    ReadLimits limits;
    limits.maxLineBytes = 16;
    EXPECT_EQ(
        FailureOf([&] { ReadScenarioBytes(Cp932("Daimyou {\r\nD1, 甲斐の家家家\r\n"), limits); }),
        "");
    EXPECT_EQ(
        FailureOf([&] { ReadScenarioBytes(Cp932("Daimyou {\r\nD1, 甲斐の家家家x\r\n"), limits); }),
        "2行目：行の長さが上限の16バイトを超えます。");
#ifndef _WIN32
    limits.maxLineBytes = 4 << 20;
    EXPECT_EQ(FailureOf([&] { ReadScenario("/dev/zero", limits); }),
              "1行目：行の長さが上限の4194304バイトを超えます。");
#endif
}

}  // namespace

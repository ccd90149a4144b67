// The record rules of the sections: each turns one line's fields into rows of its tables.
#include "scenario/record_rules.h"

#include "scenario/check_error.h"
#include "scenario/numbers.h"
#include "scenario/text.h"

namespace {

// What a line is called in failure messages, and how many fields its rule reads.
struct LineKind {
    const char* name;
    std::size_t fieldsNeeded;
};

constexpr LineKind kDaimyouLine{"大名（Daimyou）", 2};
constexpr LineKind kShiroLine{"城（Shiro）", 20};
constexpr LineKind kShiroConnectLine{"経路（ShiroConnect）", 3};
constexpr LineKind kTradingPartnerLine{"交易相手（TradingPartner）", 2};
constexpr LineKind kBushouLine{"武将（Bushou）", 16};
constexpr LineKind kConditionLine{"条件（Condition）", 7};
constexpr LineKind kHappeningLine{"ハプニング（Happening）", 9};
constexpr LineKind kTitleLine{"タイトル（Title）", 2};

[[noreturn]] void FailOnFields(const RecordLine& line, const LineKind& kind) {
    FailAtLine(line.number, std::string(kind.name) + "の行にはフィールドが" +
                                std::to_string(kind.fieldsNeeded) + "個必要ですが、" +
                                std::to_string(line.fields.size()) + "個しかありません。");
}

// The test in the rule, the failure out of line.
void RequireFields(const RecordLine& line, const LineKind& kind) {
    if (line.fields.size() < kind.fieldsNeeded) FailOnFields(line, kind);
}

[[noreturn]] void FailOnNumber(const RecordLine& line, std::size_t index, const LineKind& kind) {
    FailAtLine(line.number, std::string(kind.name) + "の行のフィールド" + std::to_string(index) +
                                "の数値「" + Excerpt(line.fields[index]) + "」" +
                                std::string(kBeyond32Bits));
}

// Inlined into the rules, which read many numbers a line: the plain path is a few
// instructions a digit, and a call would cost as much again.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline std::int32_t
Number(const RecordLine& line, std::size_t index, const LineKind& kind) {
    std::optional<std::int32_t> value = ParseLenientNumber(line.fields[index]);
    if (!value) FailOnNumber(line, index, kind);
    return *value;
}

std::string_view Trimmed(ScenarioTables& tables, const RecordLine& line, std::size_t index) {
    return tables.Keep(Trim(line.fields[index]));
}

std::string_view Untrimmed(ScenarioTables& tables, const RecordLine& line, std::size_t index) {
    return tables.Keep(line.fields[index]);
}

bool YesFlag(const RecordLine& line, std::size_t index) { return line.fields[index] == "YES"; }

// Every event row starts from its event's name and title; the rest is the section's own. Its
// views are into the line: the event table keeps copies.
EventRow NewEventRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    CheckRoomFor(tables.eventTable.size(), limits, line.number, "イベントの行");
    EventRow row;
    row.eventName = event.name;
    row.eventTitle = event.title;
    row.line = line.number;
    return row;
}

std::string_view Field(const RecordLine& line, std::size_t index) {
    return Trim(line.fields[index]);
}

}  // namespace

void FailOnRoom(const ReadLimits& limits, std::uint64_t lineNumber, std::string_view what) {
    FailAtLine(lineNumber, std::string(what) + "の数が上限の" + std::to_string(limits.maxCount) +
                               "を超えます。");
}

void AddDaimyouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kDaimyouLine);
    CheckRoomFor(tables.daimyouTable.size(), limits, line.number, "大名（Daimyou）の行");
    tables.daimyouTable.push_back(
        {Trimmed(tables, line, 0), Untrimmed(tables, line, 1), line.number});
}

void AddRelation(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    std::string_view keyword = Trim(line.fields[1]);
    if (keyword == "FUSEN") {
        // Both ids of the line are room for two entries.
        CheckRoomFor(tables.fusenMembers.size() + 1, limits, line.number,
                     "不戦同盟（FUSEN）の大名");
        tables.fusenMembers.push_back(Trimmed(tables, line, 0));
        tables.fusenMembers.push_back(Trimmed(tables, line, 2));
    } else if (keyword == "JUUZOKU" || keyword == "SHINJUU") {
        CheckRoomFor(tables.subordinationTies.size(), limits, line.number,
                     "従属・臣従（JUUZOKU・SHINJUU）の行");
        tables.subordinationTies.push_back({Trimmed(tables, line, 0), Trimmed(tables, line, 2)});
    }
}

void AddShiroRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kShiroLine);
    CheckRoomFor(tables.shiroTable.size(), limits, line.number, "城（Shiro）の行");
    // Its views are into the line: the castle table keeps copies.
    ShiroRow row;
    row.shiroId = Trim(line.fields[0]);
    row.shiroName = line.fields[1];
    row.maxScale = Number(line, 3, kShiroLine);
    row.initialScale = Number(line, 4, kShiroLine);
    row.maxKokudaka = Number(line, 7, kShiroLine);
    row.initialKokudaka = Number(line, 8, kShiroLine);
    row.maxEconomy = Number(line, 9, kShiroLine);
    row.initialEconomy = Number(line, 10, kShiroLine);
    row.maxMine = Number(line, 11, kShiroLine);
    row.initialMine = Number(line, 12, kShiroLine);
    row.isTradePort = YesFlag(line, 13);
    row.tradeShips = Number(line, 14, kShiroLine);
    row.warships = Number(line, 15, kShiroLine);
    row.isSeaBase = YesFlag(line, 16);
    row.ownerDaimyou = Trim(line.fields[19]);
    row.line = line.number;
    tables.shiroTable.push_back(row);
}

void AddShiroConnectRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kShiroConnectLine);
    CheckRoomFor(tables.shiroConnectTable.size(), limits, line.number, "経路（ShiroConnect）の行");
    // Its views are into the line: the route table keeps copies.
    tables.shiroConnectTable.push_back(
        {Field(line, 0), Field(line, 1), Field(line, 2), line.number});
}

void AddBushouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kBushouLine);
    CheckRoomFor(tables.bushouTable.size(), limits, line.number, "武将（Bushou）の行");
    // Its views are into the line: the general table keeps copies.
    BushouRow row;
    row.bushouId = Trim(line.fields[0]);
    row.bushouName = line.fields[1];
    row.ashigaru = Number(line, 10, kBushouLine);
    row.guns = Number(line, 11, kBushouLine);
    row.birthYear = Number(line, 12, kBushouLine);
    row.deathYear = Number(line, 13, kBushouLine);
    row.deathYearType = Trim(line.fields[14]);
    row.ageCheckExempt = Number(line, 15, kBushouLine);
    row.line = line.number;
    tables.bushouTable.push_back(row);
}

void AddTradingPartnerRow(ScenarioTables& tables, const RecordLine& line,
                          const ReadLimits& limits) {
    RequireFields(line, kTradingPartnerLine);
    CheckRoomFor(tables.tradingPartnerTable.size(), limits, line.number,
                 "交易相手（TradingPartner）の行");
    tables.tradingPartnerTable.push_back({Trimmed(tables, line, 0), Untrimmed(tables, line, 1)});
}

void AddTradingPortEntries(ScenarioTables& tables, const RecordLine& line,
                           const ReadLimits& limits) {
    line.fields.ForEachFrom(1, [&](std::string_view field) {
        CheckRoomFor(tables.tradingPortList.size(), limits, line.number,
                     "貿易港（TradingPort）の項目");
        if (field.find("&+") == std::string_view::npos) {
            tables.tradingPortList.push_back(Trim(field));
        } else {
            tables.tradingPortList.push_back(Trim(RemoveAll(field, "&+")));
        }
    });
}

void ApplyTitleRule(CurrentEvent& event, const RecordLine& line,
                    std::string_view previousLastField) {
    RequireFields(line, kTitleLine);
    event.name = Trim(RemoveAll(previousLastField, "{"));
    event.title = Trim(line.fields[1]);
}

void AddConditionRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    RequireFields(line, kConditionLine);
    EventRow row = NewEventRow(tables, event, line, limits);
    row.kind = Field(line, 0);
    row.param1 = Field(line, 1);
    row.param2 = Field(line, 2);
    row.param3 = Field(line, 3);
    // A condition's field 4 stands where a happening's field 5 does.
    row.param5 = Field(line, 4);
    row.variable = Field(line, 5);
    row.expression = Field(line, 6);
    tables.eventTable.push_back(row);
}

void AddMessageRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                   const ReadLimits& limits) {
    EventRow row = NewEventRow(tables, event, line, limits);
    row.kind = "MESSAGE";
    row.messageText = Field(line, 0);
    tables.eventTable.push_back(row);
}

void AddHappeningRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    RequireFields(line, kHappeningLine);
    EventRow row = NewEventRow(tables, event, line, limits);
    row.kind = Field(line, 0);
    row.param1 = Field(line, 1);
    row.param2 = Field(line, 2);
    row.param3 = Field(line, 3);
    row.param4 = Field(line, 4);
    row.param5 = Field(line, 5);
    row.param6 = Field(line, 6);
    row.variable = Field(line, 7);
    row.expression = Field(line, 8);
    tables.eventTable.push_back(row);
}

// The record rules of the sections: each turns one line's fields into rows of its tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/line_fields.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_tables.h"

// Ends the failure text of a number that does not fit: "…「99999999999」" + kBeyond32Bits.
inline constexpr std::string_view kBeyond32Bits =
    "が32ビット整数の範囲（-2147483648～2147483647）を超えています。";

// A line as the record rules see it: normalised and cut at ",", fields untrimmed.
struct RecordLine {
    std::uint64_t number;
    const LineFields& fields;
};

// The event that rows are tagged with, as the last Title line set it.
struct CurrentEvent {
    std::string name;
    std::string title;
};

// Each rule appends to tables and throws CheckError when the line lacks a field it reads, when a
// number does not fit in 32 bits, or when a count would pass limits.maxCount.
void AddDaimyouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
// For a Doumei line of exactly three fields; false where its keyword makes no row.
bool AddRelation(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
void AddShiroRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
void AddShiroConnectRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
void AddBushouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
void AddTradingPartnerRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits);
void AddTradingPortEntries(ScenarioTables& tables, const RecordLine& line,
                           const ReadLimits& limits);

// For a line whose field 0 is exactly kTitleKey: the event's name is the previous line's last
// field without any kEventNameMark, its title field 1.
void ApplyTitleRule(CurrentEvent& event, const RecordLine& line,
                    std::string_view previousLastField);
void AddConditionRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits);
void AddMessageRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                   const ReadLimits& limits);
void AddHappeningRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits);

// Fails the line: count has reached limits.maxCount.
[[noreturn]] void FailOnRoom(const ReadLimits& limits, std::uint64_t lineNumber,
                             std::string_view what);

// Fails the line when count has already reached limits.maxCount; what names the counted thing.
// The test is made in the caller, row after row.
inline void CheckRoomFor(std::size_t count, const ReadLimits& limits, std::uint64_t lineNumber,
                         std::string_view what) {
    if (count >= static_cast<std::size_t>(limits.maxCount)) FailOnRoom(limits, lineNumber, what);
}

// The daimyo houses and their alliances and vassal ties, as read from Daimyou and Doumei lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct DaimyouRow {
    std::string_view daimyouId;    // field 0, trimmed
    std::string_view daimyouName;  // field 1, exactly as cut, surrounding spaces included
    std::uint64_t line = 0;        // the line it comes from, counted from 1
};
using DaimyouTable = std::vector<DaimyouRow>;

// Every daimyo id named by a FUSEN line, fields 0 and 2 trimmed, each once per line naming it.
using FusenMembers = std::vector<std::string_view>;

// One row per JUUZOKU or SHINJUU line; the two keywords are not told apart.
struct SubordinationTie {
    std::string_view masterId;       // field 0, trimmed
    std::string_view subordinateId;  // field 2, trimmed
};
using SubordinationTies = std::vector<SubordinationTie>;

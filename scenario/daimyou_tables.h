// The daimyo houses and their alliances and vassal ties, as read from Daimyou and Doumei lines.
#pragma once

#include <string>
#include <vector>

struct DaimyouRow {
    std::string daimyouId;    // field 0, trimmed
    std::string daimyouName;  // field 1, exactly as cut, surrounding spaces included
};
using DaimyouTable = std::vector<DaimyouRow>;

// Every daimyo id named by a FUSEN line, fields 0 and 2 trimmed, each once per line naming it.
using FusenMembers = std::vector<std::string>;

// One row per JUUZOKU or SHINJUU line; the two keywords are not told apart.
struct SubordinationTie {
    std::string masterId;       // field 0, trimmed
    std::string subordinateId;  // field 2, trimmed
};
using SubordinationTies = std::vector<SubordinationTie>;

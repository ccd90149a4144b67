// The generals of the Bushou section, with the values the general checks read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct BushouRow {
    std::string_view bushouId;        // 0, trimmed
    std::string_view bushouName;      // 1, exactly as cut
    std::int32_t ashigaru = 0;        // 10
    std::int32_t guns = 0;            // 11
    std::int32_t birthYear = 0;       // 12
    std::int32_t deathYear = 0;       // 13
    std::string_view deathYearType;   // 14, trimmed; "UNKNOWN" exempts from the death-year check
    std::int32_t ageCheckExempt = 0;  // 15; anything but 0 exempts from the age check
    std::uint64_t line = 0;           // the line it comes from, counted from 1
};
using BushouTable = std::vector<BushouRow>;

// Castles, the routes between them, trade partners and trade ports.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "scenario/trading_port_list.h"

// The values of a Shiro line that the checks read; the field of each is in its comment.
struct ShiroRow {
    std::string_view shiroId;          // 0, trimmed
    std::string_view shiroName;        // 1, exactly as written
    std::int32_t maxScale = 0;         // 3
    std::int32_t initialScale = 0;     // 4
    std::int32_t maxKokudaka = 0;      // 7
    std::int32_t initialKokudaka = 0;  // 8
    std::int32_t maxEconomy = 0;       // 9
    std::int32_t initialEconomy = 0;   // 10
    std::int32_t maxMine = 0;          // 11
    std::int32_t initialMine = 0;      // 12
    bool isTradePort = false;          // 13, exactly "YES"
    std::int32_t tradeShips = 0;       // 14
    std::int32_t warships = 0;         // 15
    bool isSeaBase = false;            // 16, exactly "YES"
    std::string_view ownerDaimyou;     // 19, trimmed
};
using ShiroTable = std::vector<ShiroRow>;

// A route joins two castles; a route of kind "SEA" is a waterway.
struct ShiroConnectRow {
    std::string_view shiroA;     // 0, trimmed
    std::string_view shiroB;     // 1, trimmed
    std::string_view routeKind;  // 2, trimmed
};
using ShiroConnectTable = std::vector<ShiroConnectRow>;

struct TradingPartnerRow {
    std::string_view partnerId;    // 0, trimmed
    std::string_view partnerName;  // 1, exactly as written
};
using TradingPartnerTable = std::vector<TradingPartnerRow>;

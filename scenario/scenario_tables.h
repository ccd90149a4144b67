// Everything one run reads from a scenario file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "scenario/bushou_table.h"
#include "scenario/daimyou_tables.h"
#include "scenario/event_table.h"
#include "scenario/shiro_tables.h"
#include "scenario/text_store.h"

// The text columns are views of texts kept in texts; copies of the tables share them.
struct ScenarioTables {
    DaimyouTable daimyouTable;
    FusenMembers fusenMembers;
    SubordinationTies subordinationTies;
    ShiroTable shiroTable;
    ShiroConnectTable shiroConnectTable;
    TradingPartnerTable tradingPartnerTable;
    TradingPortList tradingPortList;
    BushouTable bushouTable;
    EventTable eventTable;
    std::int32_t startYear = 0;       // the last StartYear line's value; 0 without one
    std::int32_t bgmCount = 0;        // the number of BGM lines
    std::uint64_t secondBgmLine = 0;  // the line of the second BGM line; 0 without one
    std::shared_ptr<TextStore> texts = std::make_shared<TextStore>();

    // A view of a copy of text that lives as long as the tables.
    std::string_view Keep(std::string_view text) { return texts->Keep(text); }
};

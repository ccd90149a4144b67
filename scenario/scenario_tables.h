// Everything one run reads from a scenario file.
#pragma once

#include <cstdint>

#include "scenario/bushou_table.h"
#include "scenario/daimyou_tables.h"
#include "scenario/event_table.h"
#include "scenario/shiro_tables.h"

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
    std::int32_t startYear = 0;  // the last StartYear line's value; 0 without one
    std::int32_t bgmCount = 0;   // the number of BGM lines
};

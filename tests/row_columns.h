// Each row type's columns as one tuple, so that a test compares and prints a row whole.
#pragma once

#include <tuple>

#include "scenario/scenario_tables.h"

// Ties the fields of each row type here into one tuple in a fixed order, so that a test can
// compare or print two rows field by field. std::tie holds references and copies nothing, so the
// tuple must not outlive its row; with a temporary row, use it within the same expression. A field
// left out of its overload goes unnoticed in comparisons, so new fields belong here too.
inline auto Columns(const DaimyouRow& row) { return std::tie(row.daimyouId, row.daimyouName); }

inline auto Columns(const SubordinationTie& row) {
    return std::tie(row.masterId, row.subordinateId);
}

inline auto Columns(const ShiroRow& row) {
    return std::tie(row.shiroId, row.shiroName, row.maxScale, row.initialScale, row.maxKokudaka,
                    row.initialKokudaka, row.maxEconomy, row.initialEconomy, row.maxMine,
                    row.initialMine, row.isTradePort, row.tradeShips, row.warships, row.isSeaBase,
                    row.ownerDaimyou);
}

inline auto Columns(const ShiroConnectRow& row) {
    return std::tie(row.shiroA, row.shiroB, row.routeKind);
}

inline auto Columns(const TradingPartnerRow& row) {
    return std::tie(row.partnerId, row.partnerName);
}

inline auto Columns(const BushouRow& row) {
    return std::tie(row.bushouId, row.bushouName, row.ashigaru, row.guns, row.birthYear,
                    row.deathYear, row.deathYearType, row.ageCheckExempt);
}

inline auto Columns(const EventRow& row) {
    return std::tie(row.eventName, row.eventTitle, row.kind, row.param1, row.param2, row.param3,
                    row.param4, row.param5, row.param6, row.variable, row.expression,
                    row.messageText);
}

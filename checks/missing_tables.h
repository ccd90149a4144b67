// The failures of a check that needs rows the scenario has none of: each names the missing lines.
#pragma once

#include <string>
#include <string_view>

#include "scenario/check_error.h"
#include "scenario/grammar.h"

inline const std::string kNoDaimyouLine = NoLinesMessage(scenario_section::kDaimyou);
inline const std::string kNoShiroLine = NoLinesMessage(scenario_section::kShiro);
inline const std::string kNoShiroConnectLine = NoLinesMessage(scenario_section::kShiroConnect);
inline const std::string kNoBushouLine = NoLinesMessage(scenario_section::kBushou);

// Ends the run with the text that names the missing lines when rows is empty.
template <typename Rows>
void RequireRows(const Rows& rows, std::string_view missing) {
    if (rows.empty()) throw CheckError(std::string(missing));
}

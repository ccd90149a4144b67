// The failures of a check that needs rows the scenario has none of: each names the missing lines.
#pragma once

#include <string>
#include <string_view>

#include "scenario/check_error.h"

inline constexpr std::string_view kNoDaimyouLine =
    "シナリオに大名（Daimyou）の行が一つもありません。";
inline constexpr std::string_view kNoShiroLine = "シナリオに城（Shiro）の行が一つもありません。";
inline constexpr std::string_view kNoShiroConnectLine =
    "シナリオに経路（ShiroConnect）の行が一つもありません。";
inline constexpr std::string_view kNoBushouLine =
    "シナリオに武将（Bushou）の行が一つもありません。";

// Ends the run with the text that names the missing lines when rows is empty.
template <typename Rows>
void RequireRows(const Rows& rows, std::string_view missing) {
    if (rows.empty()) throw CheckError(std::string(missing));
}

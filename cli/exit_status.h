// The exit statuses of horomine-check.
#pragma once

inline constexpr int kNoFinding = 0;
inline constexpr int kFindings = 1;
// A failed run or a wrong use of the options.
inline constexpr int kFailure = 2;

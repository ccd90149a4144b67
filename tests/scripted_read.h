// A read of the system's that a test scripts, for the readers of files to meet failures and
// interrupted reads.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// A read of the system's as a test scripts it: each step gives that many bytes of the text (as
// many as fit), or fails with the errno of a negative step; after the last step, the rest.
struct ScriptedRead {
    std::string_view text;
    std::vector<int> steps;
    std::size_t step = 0;

    std::ptrdiff_t operator()(std::FILE*, char* buffer, std::size_t size) {
        std::size_t count = text.size();
        if (step < steps.size()) {
            const int next = steps[step++];
            if (next < 0) {
                errno = -next;
                return -1;
            }
            count = static_cast<std::size_t>(next);
        }
        count = std::min({count, size, text.size()});
        std::memcpy(buffer, text.data(), count);
        text.remove_prefix(count);
        return static_cast<std::ptrdiff_t>(count);
    }
};

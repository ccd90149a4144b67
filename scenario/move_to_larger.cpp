// Moving a long text into a larger buffer without holding it twice.
#include "scenario/move_to_larger.h"

#include <algorithm>
#include <cstring>

void MoveToLarger(char* from, std::size_t size, char* to) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t step = std::min(kMoveStep, size - done);
        std::memcpy(to + done, from + done, step);
        ReleasePages(from + done, step);
        done += step;
    }
}

// Moving a long text into a larger buffer without holding it twice.
#include "scenario/move_to_larger.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void ReleasePages(char* begin, std::size_t size) {
#if defined(__linux__)
    static const auto kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the range: the allocator's own bytes around it stay.
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) / kPage;
    const auto last = reinterpret_cast<std::uintptr_t>(begin + size) / kPage;
    if (last > first) {
        madvise(reinterpret_cast<void*>(first * kPage), (last - first) * kPage, MADV_DONTNEED);
    }
#else
    static_cast<void>(begin);
    static_cast<void>(size);
#endif
}

void MoveToLarger(char* from, std::size_t size, char* to) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t step = std::min(kMoveStep, size - done);
        std::memcpy(to + done, from + done, step);
        ReleasePages(from + done, step);
        done += step;
    }
}

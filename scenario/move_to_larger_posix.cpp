// Handing a buffer's pages back to the system on Linux and other POSIX systems.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "scenario/move_to_larger.h"

void ReleasePages(char* begin, std::size_t size) {
    static const auto kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the range: the allocator's own bytes around it stay.
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) / kPage;
    const auto last = reinterpret_cast<std::uintptr_t>(begin + size) / kPage;
    if (last > first) {
        madvise(reinterpret_cast<void*>(first * kPage), (last - first) * kPage, MADV_DONTNEED);
    }
}

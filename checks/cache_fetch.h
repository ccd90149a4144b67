// Asking the processor for memory ahead of its use, for lookups in tables too large for its caches.
#pragma once

// Starts to bring the bytes at address into the processor's caches, without waiting for them.
// Beside a hash that GCC 12 inlines with it, the fetch is dropped: callers there keep their call
// of it out of line.
inline void FetchIntoCaches(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

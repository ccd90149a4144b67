// Asking the processor for memory ahead of its use, for lookups in tables too large for its caches.
#pragma once

#include <cstddef>
#include <cstdint>

// How many steps ahead of its use a walk of a large table asks for the memory it will read.
// Asked for at its use, each miss of the caches would wait for the one before it; asked for this
// many steps before, the misses overlap, and what came is still in the caches when its step
// comes. A walk of rows (castle_checks.cpp) fetches the slots of a row's ids kRowsAhead rows
// before it visits the row; PlacedIds fetches the slot of a new id kPlacesAhead places before
// the id is added; the route walk fetches a route's entries in the union-find as it numbers the
// route and joins its ends kJoinsAhead routes later.
inline constexpr std::size_t kRowsAhead = 16;
inline constexpr std::uint32_t kPlacesAhead = 16;
inline constexpr std::size_t kJoinsAhead = 8;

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

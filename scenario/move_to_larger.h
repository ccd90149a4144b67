// Moving a long text into a larger buffer without holding it twice.
#pragma once

#include <algorithm>
#include <cstddef>

// The bytes moved at a time.
inline constexpr std::size_t kMoveStep = std::size_t{1} << 20;

// Hands the whole pages inside the size bytes at begin back to the system, for a buffer whose
// bytes are no longer needed and that is about to be let go; on Linux they read as zeros
// afterwards. On Windows it does nothing.
void ReleasePages(char* begin, std::size_t size);

// Copies size bytes from a buffer about to be let go into a larger one, kMoveStep bytes at a
// time, handing the pages copied back as the copy goes (ReleasePages), so that a long text is
// not held twice while its buffer grows.
void MoveToLarger(char* from, std::size_t size, char* to);

// Makes room in bytes (a std::string or std::vector<char> that only grows at its end) for extra
// more bytes. When it must grow, it moves to a buffer twice as large a step at a time, each
// step's pages handed back once copied: its own growth would hold the old and the new copy at
// once. The room reserved and not yet written is not resident either.
template <typename Bytes>
void MakeRoom(Bytes& bytes, std::size_t extra) {
    if (bytes.capacity() - bytes.size() >= extra) return;
    Bytes larger;
    larger.reserve(std::max(bytes.size() + extra, 2 * bytes.capacity()));
    for (std::size_t done = 0, step; done < bytes.size(); done += step) {
        step = std::min(kMoveStep, bytes.size() - done);
        larger.insert(larger.end(), bytes.data() + done, bytes.data() + done + step);
        ReleasePages(bytes.data() + done, step);
    }
    bytes = std::move(larger);
}

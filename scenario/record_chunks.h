// The records of a packed table, in chunks that never move.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Records by index, kept in chunks of a fixed count that are never moved or copied while the
// table grows: a table that doubles an array to grow holds the old array and the new one at
// once and writes every record twice, and a scenario can hold millions of rows. The memory
// grows by one chunk at a time, and a table of one row takes one chunk.
template <typename Record>
class RecordChunks {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    // Each chunk holds the most records that fit in kChunkBytes, a power of two of them.
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
    static constexpr std::size_t kChunkShift =
        std::bit_width(std::max<std::size_t>(kChunkBytes / sizeof(Record), 1)) - 1;
    static constexpr std::size_t kChunkRecords = std::size_t{1} << kChunkShift;

    RecordChunks() = default;
    RecordChunks(const RecordChunks& other) { *this = other; }
    RecordChunks(RecordChunks&& other) noexcept { *this = std::move(other); }
    RecordChunks& operator=(const RecordChunks& other) {
        if (this == &other) return *this;
        clear();
        for (std::size_t index = 0; index < other.size(); ++index) push_back(other[index]);
        return *this;
    }
    // Leaves other empty.
    RecordChunks& operator=(RecordChunks&& other) noexcept {
        if (this == &other) return *this;
        chunks = std::move(other.chunks);
        count = std::exchange(other.count, 0);
        other.chunks.clear();
        return *this;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Record& operator[](std::size_t index) const {
        return chunks[index >> kChunkShift][index & (kChunkRecords - 1)];
    }
    const Record& back() const { return (*this)[count - 1]; }

    void push_back(const Record& record) {
        const std::size_t place = count & (kChunkRecords - 1);
        if (place == 0 && count >> kChunkShift == chunks.size()) {
            chunks.push_back(std::make_unique_for_overwrite<Record[]>(kChunkRecords));
        }
        chunks[count >> kChunkShift][place] = record;
        ++count;
    }
    // Keeps the first count records, and the chunks that hold them.
    void Shrink(std::size_t kept) {
        count = std::min(count, kept);
        chunks.resize((count + kChunkRecords - 1) >> kChunkShift);
    }
    void clear() { Shrink(0); }
    // Room for the addresses of the chunks of count records.
    void reserve(std::size_t records) {
        chunks.reserve((records + kChunkRecords - 1) >> kChunkShift);
    }

private:
    std::vector<std::unique_ptr<Record[]>> chunks;
    std::size_t count = 0;
};

// The texts that the tables' columns view, kept in a few large blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

// Copies texts into blocks of a megabyte and hands out views of the copies, which stay valid as
// long as the store. A row then holds views instead of strings of its own: no allocation per
// field, and no heap header and spare capacity per text.
class TextStore {
public:
    // A view of a copy of text; an empty text is not copied.
    std::string_view Keep(std::string_view text);

    // Room for size bytes that stays as long as the store; size may be 0.
    char* Room(std::size_t size);

    // Like Keep, but a text kept through Shared before is handed out again instead of copied:
    // for columns that repeat a few texts on many rows, such as kinds.
    std::string_view Shared(std::string_view text);

private:
    static constexpr std::size_t kBlockSize = 1 << 20;

    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;
    std::size_t left = 0;
    std::unordered_set<std::string_view> shared;
    std::string_view lastShared;
};

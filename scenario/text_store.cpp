// The texts that the tables' columns view, kept in a few large blocks.
#include "scenario/text_store.h"

#include <cstring>

std::string_view TextStore::Keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > left) {
        // A text longer than a quarter block gets a block of its own, so that little of the
        // current block is left unused.
        if (text.size() > kBlockSize / 4) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
            std::memcpy(blocks.back().get(), text.data(), text.size());
            return std::string_view(blocks.back().get(), text.size());
        }
        blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        free = blocks.back().get();
        left = kBlockSize;
    }
    std::memcpy(free, text.data(), text.size());
    const std::string_view kept(free, text.size());
    free += text.size();
    left -= text.size();
    return kept;
}

std::string_view TextStore::Shared(std::string_view text) {
    if (text.empty()) return {};
    if (auto found = shared.find(text); found != shared.end()) return *found;
    const std::string_view kept = Keep(text);
    shared.insert(kept);
    return kept;
}

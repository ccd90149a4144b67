// The texts that the tables' columns view, kept in a few large blocks.
#include "scenario/text_store.h"

#include <cstring>
#include <functional>

char* TextStore::Room(std::size_t size) {
    if (size > left) {
        // A text longer than a quarter block gets a block of its own, so that little of the
        // current block is left unused.
        if (size > kBlockSize / 4) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            return blocks.back().get();
        }
        blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        free = blocks.back().get();
        left = kBlockSize;
    }
    char* room = free;
    free += size;
    left -= size;
    return room;
}

void TextStore::Lend(std::unique_ptr<char[]>& buffer, std::size_t size) {
    lent = &buffer;
    lentText = std::string_view(buffer.get(), size);
}

std::string_view TextStore::Keep(std::string_view text) {
    if (text.empty()) return {};
    // Compared as std::less orders any two pointers.
    const std::less_equal<const char*> notAfter;
    if (text.size() > kBlockSize / 4 && !lentText.empty() &&
        notAfter(lentText.data(), text.data()) &&
        notAfter(text.data() + text.size(), lentText.data() + lentText.size())) {
        if (lent != nullptr) {
            blocks.push_back(std::move(*lent));
            lent = nullptr;
        }
        return text;
    }
    char* room = Room(text.size());
    std::memcpy(room, text.data(), text.size());
    return std::string_view(room, text.size());
}

std::uint32_t TextStore::SharedNumber(std::string_view text) {
    auto found = sharedNumbers.find(text);
    if (found == sharedNumbers.end()) {
        const auto number = static_cast<std::uint32_t>(sharedTexts.size());
        sharedTexts.push_back(Keep(text));
        found = sharedNumbers.emplace(sharedTexts.back(), number).first;
    }
    return found->second;
}

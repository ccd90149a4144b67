// Small text helpers shared by the reader and the checks.
#include "scenario/text.h"

#include <algorithm>

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string RemoveAll(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        std::size_t found = text.find(pattern, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        start = found + pattern.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMaxCharacters = 32;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte that is not a UTF-8 continuation byte starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == kMaxCharacters) return std::string(text.substr(0, i)) + "…";
            ++characters;
        }
    }
    return std::string(text);
}

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return text;
    unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    if ((lead & 0xF0) == 0xE0) length = 3;
    if ((lead & 0xF8) == 0xF0) length = 4;
    return text.substr(0, std::min(length, text.size()));
}

std::string PathText(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

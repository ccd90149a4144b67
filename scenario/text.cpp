// Small text helpers shared by the reader and the checks.
#include "scenario/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

std::size_t Utf8CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) return 0;
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) return 0;
    }
    return length;
}

namespace {

// Whether bytes are the start of a well-formed UTF-8 character that they end before its end.
bool CutCharacter(std::string_view bytes) {
    // The second byte's range depends on the first: one of these fits each.
    for (const char second : {'\x80', '\x90', '\xA0'}) {
        std::string completed(bytes);
        if (completed.size() == 1) completed += second;
        completed.resize(4, '\x80');
        if (Utf8CharacterLength(completed) > bytes.size()) return true;
    }
    return false;
}

}  // namespace

bool ReadsAsUtf8(std::string_view bytes) {
    bool beyondAscii = false;
    while (!bytes.empty()) {
        const std::size_t length = Utf8CharacterLength(bytes);
        if (length == 0) return CutCharacter(bytes);
        beyondAscii = beyondAscii || length > 1;
        bytes.remove_prefix(length);
    }
    return beyondAscii;
}

void Utf8Reading::Feed(std::string_view bytes) {
    if (broken) return;
    if (!pending.empty()) {
        // The character cut at the end of the last piece goes on in this one.
        const std::string joined = pending + std::string(bytes.substr(0, 4 - pending.size()));
        const std::size_t length = Utf8CharacterLength(joined);
        if (length == 0) {
            if (joined.size() < 4 && joined.size() == pending.size() + bytes.size() &&
                CutCharacter(joined)) {
                pending = joined;
            } else {
                broken = true;
            }
            return;
        }
        beyondAscii = true;
        bytes.remove_prefix(length - pending.size());
        pending.clear();
    }
    while (!bytes.empty()) {
        // Runs of ASCII are passed over a word at a time.
        while (bytes.size() >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data(), 8);
            if ((word & 0x8080808080808080u) != 0) break;
            bytes.remove_prefix(8);
        }
        if (bytes.empty()) return;
        const std::size_t length = Utf8CharacterLength(bytes);
        if (length == 0) {
            if (bytes.size() < 4 && CutCharacter(bytes)) {
                pending = bytes;
            } else {
                broken = true;
            }
            return;
        }
        beyondAscii = beyondAscii || length > 1;
        bytes.remove_prefix(length);
    }
}

std::string EscapeUnprintable(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const unsigned char lead = static_cast<unsigned char>(text[0]);
        std::size_t length = lead < 0x20 || lead == 0x7F ? 0 : Utf8CharacterLength(text);
        // A C1 control (U+0080 to U+009F: among them U+009B, which a terminal takes as the
        // start of a command) is shown byte by byte, "\xC2\x9B", as a bad byte would be.
        if (lead == 0xC2 && length == 2 && static_cast<unsigned char>(text[1]) <= 0x9F) {
            length = 0;
        }
        if (length == 0) {
            // One byte at a time, so that a good character right after a bad byte is kept.
            constexpr char kDigits[] = "0123456789ABCDEF";
            result += "\\x";
            result += kDigits[lead >> 4];
            result += kDigits[lead & 0x0F];
            length = 1;
        } else {
            result.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return result;
}

std::string PathText(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return EscapeUnprintable(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

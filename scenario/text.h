// Small text helpers shared by the reader and the checks; all texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Removes leading and trailing U+0020 spaces only: not U+3000, not TAB.
inline std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// The fields of a line: the text cut at every "," into fields 0 to n-1, kept exactly as cut
// (views into the text). The first kIndexedFields fields and the last are kept at hand and the
// others found by a walk, so a line of millions of fields costs no memory per field.
class LineFields {
public:
    static constexpr std::size_t kIndexedFields = 21;

    void Assign(std::string_view lineText);
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t index) const {
        if (index < kIndexedFields) return indexed[index];
        if (index + 1 == count) return last;
        return FindField(index);
    }
    std::string_view back() const { return last; }

    // Calls visit with every field from index first to the last, in order.
    template <typename Visit>
    void ForEachFrom(std::size_t first, Visit visit) const {
        std::size_t index = 0;
        std::size_t start = 0;
        while (true) {
            std::size_t comma = text.find(',', start);
            if (index >= first) visit(text.substr(start, comma - start));
            if (comma == std::string_view::npos) return;
            start = comma + 1;
            ++index;
        }
    }

private:
    // A field past the indexed ones and before the last, found by a walk.
    std::string_view FindField(std::size_t index) const;

    std::string_view text;
    std::array<std::string_view, kIndexedFields> indexed;
    std::string_view last;
    std::size_t count = 0;
};

// Removes every occurrence of pattern in one left-to-right pass over non-overlapping
// occurrences: removing "&+" from "&&++" leaves "&+".
std::string RemoveAll(std::string_view text, std::string_view pattern);

// A text short enough to quote in a failure message: long texts are cut and end in "…".
std::string Excerpt(std::string_view text);

// The first UTF-8 character of text: as many bytes as its first byte announces (one where that
// byte starts no character), fewer where the text ends sooner.
std::string_view FirstCharacter(std::string_view text);

// The text with every byte that is a control character (U+0000 to U+001F, U+007F) or not part
// of a well-formed UTF-8 character written as "\xNN", so that a message stays one line of valid
// UTF-8 whatever bytes it quotes; every other character is kept as it is.
std::string EscapeUnprintable(std::string_view text);

// A path as UTF-8 text, for messages: on Linux a path's bytes can be anything, and those that
// are no text are shown as "\xNN" (EscapeUnprintable).
std::string PathText(const std::filesystem::path& path);

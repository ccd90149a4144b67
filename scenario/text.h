// Small text helpers shared by the reader and the checks; all texts are UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// U+FFFD in UTF-8: what takes the place of a character that could not be read.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Removes leading and trailing U+0020 spaces only: not U+3000, not TAB.
inline std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

bool EndsWith(std::string_view text, std::string_view suffix);

// Removes every occurrence of pattern in one left-to-right pass over non-overlapping
// occurrences: removing "&+" from "&&++" leaves "&+".
std::string RemoveAll(std::string_view text, std::string_view pattern);

// A text short enough to quote in a failure message: long texts are cut and end in "…".
std::string Excerpt(std::string_view text);

// The first UTF-8 character of text: as many bytes as its first byte announces (one where that
// byte starts no character), fewer where the text ends sooner.
std::string_view FirstCharacter(std::string_view text);

// The length of the well-formed UTF-8 character at the start of a text that is not empty (the
// table of well-formed byte sequences of the Unicode standard: no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 where none starts there.
std::size_t Utf8CharacterLength(std::string_view text);

// Whether bytes are UTF-8 that holds a character beyond ASCII, well formed throughout but for the
// first bytes of one character at their end, where a piece of a line may cut it (such bytes count
// as a character beyond ASCII): a line of a file saved as UTF-8.
bool ReadsAsUtf8(std::string_view bytes);

// The same of bytes that come piece after piece: what ReadsAsUtf8 says of all pieces fed so far
// together.
class Utf8Reading {
public:
    void Feed(std::string_view bytes);
    bool ReadsAsUtf8() const { return !broken && (beyondAscii || !pending.empty()); }

private:
    bool broken = false;
    bool beyondAscii = false;
    std::string pending;  // the first bytes of a character that the last piece cut
};

// The text with every byte that is a control character (U+0000 to U+001F, U+007F, and the two
// bytes of each of U+0080 to U+009F) or not part of a well-formed UTF-8 character written as
// "\xNN", so that a message stays one line of valid UTF-8 that a terminal only shows, whatever
// bytes it quotes; every other character is kept as it is.
std::string EscapeUnprintable(std::string_view text);

// A path as UTF-8 text, for messages: on Linux a path's bytes can be anything, and those that
// are no text are shown as "\xNN" (EscapeUnprintable).
std::string PathText(const std::filesystem::path& path);

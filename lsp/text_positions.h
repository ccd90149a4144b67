// Lines and columns of the editor's text: lines end as the scenario's do (CR LF, a lone CR, a
// lone LF), columns are counted in UTF-16 code units, as the protocol counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The UTF-16 code units of UTF-8 text: two for a character of four bytes, one for any other.
std::uint32_t Utf16Length(std::string_view utf8);

class LineIndex {
public:
    // The text is kept by reference and must outlive the index.
    explicit LineIndex(std::string_view text);

    // At least one: an empty text is one empty line, and a text that ends in a line end has an
    // empty line after it.
    std::size_t LineCount() const { return starts.size(); }
    // The line from 0 that holds the byte at offset.
    std::size_t LineOf(std::size_t offset) const;
    // A line's bytes without its line end; a line beyond the last is the last.
    std::string_view Line(std::size_t line) const;
    std::size_t LineStart(std::size_t line) const;

private:
    std::string_view text;
    std::vector<std::size_t> starts;
};

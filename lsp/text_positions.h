// Lines and columns of the editor's text: lines end as the scenario's do (CR LF, a lone CR, a
// lone LF), columns are counted in UTF-16 code units, as the protocol counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The UTF-16 code units of UTF-8 text: two for a character of four bytes, one for any other.
std::uint32_t Utf16Length(std::string_view utf8);

// The UTF-16 columns in an editor's line of byte offsets in the text the reader made of it: the
// line normalised, every deleted character gone and every other one a character of it (a
// character that Shift_JIS lacks read as "?"), ":" as ",". Offsets are asked in increasing order.
class NormalisedColumns {
public:
    NormalisedColumns(std::string_view editorLine, std::string_view normalised)
        : editor(editorLine), normalised(normalised) {}
    // The column of the character at offset; with afterDeleted, of the first character that is
    // not deleted from there on (where a field's text starts, or its separator stands).
    std::uint32_t Column(std::size_t offset, bool afterDeleted);
    // The byte in the editor's line where the last Column stopped.
    std::size_t EditorOffset() const { return at; }

private:
    std::string_view editor;
    std::string_view normalised;
    std::size_t at = 0;   // in editor
    std::size_t read = 0; // in normalised
    std::uint32_t column = 0;
};

// The text of an editor's line between two UTF-16 columns.
std::string_view Utf16Slice(std::string_view line, std::uint32_t start, std::uint32_t end);

class LineIndex {
public:
    // The text is kept by reference and must outlive the index.
    explicit LineIndex(std::string_view text);
    // The same lines, of the same text in another place (a copy or a move of it).
    void Retarget(std::string_view sameText) { text = sameText; }
    // The lines of newText, the text with removed bytes at from replaced by inserted ones: only
    // the lines of the edit are looked for again.
    void Replace(std::string_view newText, std::size_t from, std::size_t removed,
                 std::size_t inserted);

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

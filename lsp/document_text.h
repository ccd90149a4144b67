// An open document's text as the editor holds it and as it would be saved: its UTF-8 text, its
// CP932 bytes, the characters that CP932 lacks, and the lines of both, kept up to date edit by
// edit, so that an edit encodes only the text it brings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_positions.h"
#include "scenario/cp932_table_encoder.h"

// A place in the text as the protocol gives it: a line from 0 and UTF-16 code units into it.
struct TextPosition {
    std::uint32_t line = 0;
    std::uint32_t character = 0;
};

class DocumentText {
public:
    explicit DocumentText(std::string text = {});
    // Its lines are views of its own text and bytes, aimed anew at them when it is copied or
    // moved.
    DocumentText(const DocumentText& other);
    DocumentText& operator=(const DocumentText& other);
    DocumentText(DocumentText&& other) noexcept;
    DocumentText& operator=(DocumentText&& other) noexcept;

    // Replaces the text from start to end with inserted. A line past the last is the text's
    // end, a character past its line's end that end, and one within a surrogate pair the
    // pair's start; an end before the start is the start.
    void Edit(TextPosition start, TextPosition end, std::string_view inserted);

    const std::string& Text() const { return text; }
    // The bytes that saving the text as CP932 (by the decoder's inverse table) would write.
    const std::string& Bytes() const { return bytes; }
    // The characters of the text that CP932 lacks, each "?" in the bytes, in text order.
    const std::vector<UnencodableCharacter>& Unencodable() const { return unencodable; }
    const LineIndex& Lines() const { return lines; }

private:
    // The byte of the text at position, and of the bytes.
    std::size_t TextOffset(TextPosition position) const;
    std::size_t ByteOffset(TextPosition position, std::size_t textOffset) const;

    std::string text;
    std::vector<UnencodableCharacter> unencodable;  // made with the bytes
    std::string bytes;
    LineIndex lines;
    LineIndex byteLines;  // the same lines in the bytes, CR and LF being the same bytes there
};

// Renaming the id of a daimyo, a castle or a general: the characters to replace in every field
// that the checks compare with it and in every other field of a row whose text is exactly the id,
// as the reader reads them, or why the rename cannot be made.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/document_text.h"

// Why a rename cannot be made, in Japanese, for the editor to show.
class RenameRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The characters of an id on one line, in UTF-16 code units.
struct IdRange {
    std::uint32_t line = 0;  // from 0
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool operator==(const IdRange&) const = default;
};

// The id that a rename at a place would rename: its characters there and its text.
struct RenameTarget {
    IdRange range;
    std::string placeholder;
};

// The id of the field at position of document, which index was made of: a field that defines
// the id of a daimyo, a castle or a general, or names one. Throws RenameRefused where there is
// none, where the text is an id of two tables, and where a field holds the id in a way that the
// editor shows otherwise than the reader reads it (a TAB or a double quote within it, a character
// that Shift_JIS lacks, a "&+" mark within it in a TradingPort field).
RenameTarget PrepareRename(const DocumentText& document, const DocumentIndex& index,
                           TextPosition position);

// The characters to replace with newName, in document order: in every line that the reader took
// as a row, or would have where it could not read it, each field that holds the id as the reader
// takes its text (trimmed; a TradingPort field without its "&+" marks), but the fields that the
// rules read as names, numbers or YES flags. Empty where newName is the id itself. Throws
// RenameRefused as PrepareRename does, and where the reader would read newName otherwise in
// any of those fields, or where a field of a row holds newName already.
std::vector<IdRange> RenameEdits(const DocumentText& document, const DocumentIndex& index,
                                 TextPosition position, std::string_view newName);

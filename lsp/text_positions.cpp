// Line starts and UTF-16 columns of the editor's text.
#include "lsp/text_positions.h"

#include <algorithm>
#include <cstring>

#include "scenario/grammar.h"
#include "scenario/text.h"

namespace {

// The first c in [begin, end), or end.
const char* Find(const char* begin, const char* end, char c) {
    const void* found = std::memchr(begin, c, static_cast<std::size_t>(end - begin));
    return found == nullptr ? end : static_cast<const char*>(found);
}

}  // namespace

std::uint32_t Utf16Length(std::string_view utf8) {
    std::uint32_t length = 0;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Each character has one byte that is no continuation byte; a four-byte one is a
        // surrogate pair.
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0 && byte <= 0xF4) ++length;
    }
    return length;
}

std::uint32_t NormalisedColumns::Column(std::size_t offset, bool afterDeleted) {
    while (at < editor.size() && (read < offset || (afterDeleted && IsDeletedCharacter(editor[at])))) {
        if (IsDeletedCharacter(editor[at])) {
            ++at;
            ++column;
            continue;
        }
        const std::size_t length = std::max<std::size_t>(1, Utf8CharacterLength(editor.substr(at)));
        column += length == 4 ? 2 : 1;
        at += length;
        // The reader's text has one character for it, of the length its first byte says.
        if (read < normalised.size()) {
            const auto lead = static_cast<unsigned char>(normalised[read]);
            read += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        }
    }
    return column;
}

std::string_view Utf16Slice(std::string_view line, std::uint32_t start, std::uint32_t end) {
    std::size_t at = 0;
    std::uint32_t column = 0;
    const auto advance = [&](std::uint32_t to) {
        while (at < line.size() && column < to) {
            const std::size_t length =
                std::max<std::size_t>(1, Utf8CharacterLength(line.substr(at)));
            column += length == 4 ? 2 : 1;
            at += length;
        }
        return at;
    };
    const std::size_t from = advance(start);
    return line.substr(from, advance(end) - from);
}

LineIndex::LineIndex(std::string_view text) : text(text) {
    starts.push_back(0);
    const char* data = text.data();
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t lf =
            static_cast<std::size_t>(Find(data + position, data + text.size(), '\n') - data);
        // A lone CR ends a line as well: the CRs are looked for in the span before the LF.
        for (const char* cr = Find(data + position, data + lf, '\r'); cr != data + lf;
             cr = Find(cr + 1, data + lf, '\r')) {
            const std::size_t next = static_cast<std::size_t>(cr - data) + 1;
            if (next != lf || lf == text.size()) starts.push_back(next);
        }
        if (lf == text.size()) break;
        starts.push_back(lf + 1);
        position = lf + 1;
    }
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                    starts.begin()) -
           1;
}

std::size_t LineIndex::LineStart(std::size_t line) const {
    return starts[std::min(line, starts.size() - 1)];
}

std::string_view LineIndex::Line(std::size_t line) const {
    line = std::min(line, starts.size() - 1);
    std::size_t stop = line + 1 < starts.size() ? starts[line + 1] : text.size();
    std::string_view bytes = text.substr(starts[line], stop - starts[line]);
    if (bytes.ends_with('\n')) bytes.remove_suffix(1);
    if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    return bytes;
}

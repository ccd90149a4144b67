// Line starts and UTF-16 columns of the editor's text.
#include "lsp/text_positions.h"

#include <algorithm>
#include <cstring>

#include "scenario/byte_scan.h"
#include "scenario/grammar.h"
#include "scenario/text.h"

namespace {

// The bytes marked by their top bits in a mask, summed by one multiplication.
std::size_t Marked(std::uint64_t mask) {
    return static_cast<std::size_t>(((mask >> 7) * byte_scan::kOnes) >> 56);
}

// The first c in [begin, end), or end.
const char* Find(const char* begin, const char* end, char c) {
    const void* found = std::memchr(begin, c, static_cast<std::size_t>(end - begin));
    return found == nullptr ? end : static_cast<const char*>(found);
}

}  // namespace

std::uint32_t Utf16Length(std::string_view utf8) {
    using namespace byte_scan;
    // Each character has one byte that is no continuation byte (10xxxxxx); a four-byte one
    // (11110xxx) is a surrogate pair. Eight bytes are counted at a time by their top bits.
    const char* const data = utf8.data();
    std::size_t length = 0;
    std::size_t at = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        const std::uint64_t word = Load(data + at);
        const std::uint64_t high = word & kHighBits;
        if (high == 0) {
            length += 8;
            continue;
        }
        const std::uint64_t second = (word << 1) & kHighBits;
        const std::uint64_t continuation = high & ~second;
        const std::uint64_t four = high & second & (word << 2) & (word << 3) & kHighBits;
        length += 8 - Marked(continuation) + Marked(four);
    }
    for (; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(data[at]);
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0) ++length;
    }
    return static_cast<std::uint32_t>(length);
}

std::uint32_t NormalisedColumns::Column(std::size_t offset, bool afterDeleted) {
    using namespace byte_scan;
    const char* const ours = editor.data();
    const char* const theirs = normalised.data();
    while (at < editor.size()) {
        if (read < offset) {
            // Most of a line is the same bytes in both texts: such a stretch is counted whole.
            const std::size_t most =
                std::min({offset - read, editor.size() - at, normalised.size() - read});
            std::size_t same = 0;
            while (same + 8 <= most && Load(ours + at + same) == Load(theirs + read + same)) {
                same += 8;
            }
            while (same < most && ours[at + same] == theirs[read + same]) ++same;
            if (same != 0) {
                column += Utf16Length(editor.substr(at, same));
                at += same;
                read += same;
                continue;
            }
        }
        // A character where the two differ (a deleted one, ":" read as ",", one that Shift_JIS
        // lacks read as "?"), or one at offset. The editor's text is well-formed UTF-8 here (a
        // text that is not never reaches the reader): a character's first byte says its length.
        const auto lead = static_cast<unsigned char>(editor[at]);
        if (lead < 0x80) {
            const bool deleted = IsDeletedCharacter(static_cast<char>(lead));
            if (read >= offset && !(afterDeleted && deleted)) break;
            read += deleted ? 0 : 1;
            ++at;
            ++column;
            continue;
        }
        if (read >= offset) break;
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        column += length == 4 ? 2 : 1;
        at += length;
        if (read < normalised.size()) {
            const auto first = static_cast<unsigned char>(normalised[read]);
            read += first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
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

void LineIndex::Replace(std::string_view newText, std::size_t from, std::size_t removed,
                        std::size_t inserted) {
    // The line before the edit's first byte starts where it did: a CR before the edit may now be
    // followed by an LF. The line after the edit's last byte starts where it did, moved by the
    // difference: the byte that ends the line before it is no part of the edit.
    const std::size_t first = from == 0 ? 0 : LineOf(from - 1);
    const std::size_t last = LineOf(from + removed);
    const bool next = last + 1 < starts.size();
    text = newText;
    const std::size_t begin = starts[first];
    const std::size_t end = next ? starts[last + 1] - removed + inserted : text.size();
    std::vector<std::size_t> found;
    for (std::size_t at = begin; at < end; ++at) {
        const char c = text[at];
        const bool lineEnd =
            c == '\n' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
        // The start after the last line end is the next line's, kept below, but at the text's end.
        if (lineEnd && (at + 1 < end || !next)) found.push_back(at + 1);
    }
    const auto kept = starts.begin() + static_cast<std::ptrdiff_t>(first) + 1;
    const auto after =
        starts.begin() + static_cast<std::ptrdiff_t>(next ? last + 1 : starts.size());
    const std::size_t moved = static_cast<std::size_t>(starts.end() - after);
    const auto at = starts.erase(kept, after);
    starts.insert(at, found.begin(), found.end());
    for (auto place = starts.end() - static_cast<std::ptrdiff_t>(moved); place != starts.end();
         ++place) {
        *place = *place - removed + inserted;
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

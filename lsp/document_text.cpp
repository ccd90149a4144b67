// A document's text and bytes, edited in place.
#include "lsp/document_text.h"

#include <algorithm>
#include <utility>

#include "scenario/text.h"

namespace {

// The bytes of a line before the character UTF-16 code units into it: its end where the line is
// shorter, the start of a surrogate pair that the character falls within.
std::size_t Utf16Offset(std::string_view line, std::uint32_t character) {
    std::size_t at = 0;
    std::uint32_t column = 0;
    while (at < line.size()) {
        const std::size_t length = std::max<std::size_t>(1, Utf8CharacterLength(line.substr(at)));
        const std::uint32_t units = length == 4 ? 2 : 1;
        if (column + units > character) break;
        column += units;
        at += length;
    }
    return at;
}

}  // namespace

DocumentText::DocumentText(std::string editorText)
    : text(std::move(editorText)),
      bytes(EncodeCp932ByTable(text, unencodable)),
      lines(text),
      byteLines(bytes) {}

DocumentText::DocumentText(const DocumentText& other)
    : text(other.text),
      unencodable(other.unencodable),
      bytes(other.bytes),
      lines(other.lines),
      byteLines(other.byteLines) {
    lines.Retarget(text);
    byteLines.Retarget(bytes);
}

DocumentText& DocumentText::operator=(const DocumentText& other) {
    if (this != &other) *this = DocumentText(other);
    return *this;
}

DocumentText::DocumentText(DocumentText&& other) noexcept
    : text(std::move(other.text)),
      unencodable(std::move(other.unencodable)),
      bytes(std::move(other.bytes)),
      lines(std::move(other.lines)),
      byteLines(std::move(other.byteLines)) {
    lines.Retarget(text);
    byteLines.Retarget(bytes);
}

DocumentText& DocumentText::operator=(DocumentText&& other) noexcept {
    text = std::move(other.text);
    unencodable = std::move(other.unencodable);
    bytes = std::move(other.bytes);
    lines = std::move(other.lines);
    byteLines = std::move(other.byteLines);
    lines.Retarget(text);
    byteLines.Retarget(bytes);
    return *this;
}

std::size_t DocumentText::TextOffset(TextPosition position) const {
    if (position.line >= lines.LineCount()) return text.size();
    return lines.LineStart(position.line) + Utf16Offset(lines.Line(position.line),
                                                        position.character);
}

std::size_t DocumentText::ByteOffset(TextPosition position, std::size_t textOffset) const {
    if (position.line >= lines.LineCount()) return bytes.size();
    // A character's bytes do not depend on its neighbours: the line's bytes up to the offset are
    // those of its text up to there.
    const std::size_t lineStart = lines.LineStart(position.line);
    std::vector<UnencodableCharacter> ignored;
    return byteLines.LineStart(position.line) +
           EncodeCp932ByTable(std::string_view(text).substr(lineStart, textOffset - lineStart),
                              ignored)
               .size();
}

void DocumentText::Edit(TextPosition start, TextPosition end, std::string_view inserted) {
    const std::size_t from = TextOffset(start);
    const std::size_t to = std::max(from, TextOffset(end));
    const std::size_t byteFrom = ByteOffset(start, from);
    const std::size_t byteTo = std::max(byteFrom, ByteOffset(to == from ? start : end, to));
    std::vector<UnencodableCharacter> added;
    const std::string insertedBytes = EncodeCp932ByTable(inserted, added);
    text.replace(from, to - from, inserted);
    bytes.replace(byteFrom, byteTo - byteFrom, insertedBytes);

    // The characters of the replaced text go, those after it move by the difference, and those
    // of the inserted text come in their place.
    const auto first = std::lower_bound(
        unencodable.begin(), unencodable.end(), from,
        [](const UnencodableCharacter& c, std::size_t offset) { return c.offset < offset; });
    const auto last = std::lower_bound(
        first, unencodable.end(), to,
        [](const UnencodableCharacter& c, std::size_t offset) { return c.offset < offset; });
    for (auto after = last; after != unencodable.end(); ++after) {
        after->offset = after->offset - to + from + inserted.size();
    }
    for (UnencodableCharacter& character : added) character.offset += from;
    const auto place = unencodable.erase(first, last);
    unencodable.insert(place, added.begin(), added.end());

    lines.Replace(text, from, to - from, inserted.size());
    byteLines.Replace(bytes, byteFrom, byteTo - byteFrom, insertedBytes.size());
}

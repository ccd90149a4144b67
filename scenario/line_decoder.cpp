// Turns the bytes of a line into its normalised text.
#include "scenario/line_decoder.h"

#include <algorithm>
#include <cstring>

#include "scenario/check_error.h"
#include "scenario/line_reader.h"
#include "scenario/move_to_larger.h"
#include "scenario/saved_as_utf8.h"
#include "scenario/text.h"
#include "scenario/text_store.h"

void LineDecoder::FailOnBytes(std::uint64_t lineNumber, std::uint64_t offset,
                              std::string_view bytes, std::size_t at, bool readsAsUtf8) {
    std::string what = "Shift_JIS（CP932）として読めないバイト列があります（" +
                       std::to_string(offset + at + 1) + "バイト目：" + DescribeBytes(bytes, at) +
                       "）。";
    // A line that UTF-8 reads up to there (a BOM, or characters that CP932 reads only in part)
    // tells the author what to do with the whole file.
    if (readsAsUtf8) what += kSavedAsUtf8;
    FailAtLine(lineNumber, what);
}

void LineDecoder::EndLending() {
    if (!lending) return;
    std::unique_ptr<char[]> none;
    store.Lend(none, 0);
    lending = false;
}

void LineDecoder::EndLongLine() {
    EndLending();
    isLong[current] = false;
    longTexts[current] = {};
}

std::string_view LineDecoder::DecodePlainly(std::string_view piece, LineReader& reader,
                                            LineFields& fields) {
    if (reader.LineContinues()) {
        const std::string_view text = DecodeLong(piece, reader);
        fields.Assign(text);
        return text;
    }
    if (lending || isLong[current]) EndLongLine();
    // A line of ASCII only is its own UTF-8 text: normalised straight from the bytes read.
    std::string& text = buffers[current];
    if (text.size() < piece.size()) text.resize(piece.size());
    std::string_view line;
    if (std::optional<std::size_t> length = NormaliseLine<true>(piece, text.data())) {
        line = std::string_view(text.data(), *length);
    } else {
        line = DecodeCp932(piece, reader.LineNumber());
    }
    fields.Assign(line);
    return line;
}

std::string_view LineDecoder::DecodeCp932(std::string_view bytes, std::uint64_t lineNumber) {
    // TAB, '"' and ':' are never part of a double-byte character, but a lead byte before one of
    // them is no character: decode first, then normalise.
    std::string& text = buffers[current];
    if (std::optional<std::size_t> bad = decoder.Decode(bytes, text)) {
        // Up to the byte after the first bad one, as a line read piece by piece is judged.
        FailOnBytes(lineNumber, 0, bytes, *bad, ReadsAsUtf8(bytes.substr(0, *bad + 2)));
    }
    text.resize(*NormaliseLine<false>(text, text.data()));
    return text;
}

std::string_view LineDecoder::DecodeLong(std::string_view piece, LineReader& reader) {
    EndLending();
    isLong[current] = true;
    LongText& text = longTexts[current];
    // The tables may have taken the buffer over.
    if (!text.bytes) text.capacity = 0;
    text.size = 0;
    std::uint64_t offset = 0;  // of piece in the line
    // A double-byte character may be cut between two pieces: its first byte waits for the next.
    char carried[2];
    bool carrying = false;
    // Whether the line's bytes so far read as UTF-8, for the failure of a bad byte.
    Utf8Reading utf8;
    while (true) {
        if (carrying) {
            carrying = false;
            const std::size_t pairSize = piece.empty() ? 1 : 2;
            if (!piece.empty()) carried[1] = piece[0];
            const std::string_view pair(carried, pairSize);
            if (decoder.Decode(pair, pieceText)) {
                utf8.Feed(pair.substr(1));
                FailOnBytes(reader.LineNumber(), offset - 1, pair, 0, utf8.ReadsAsUtf8());
            }
            Append(text, pieceText);
            utf8.Feed(pair.substr(1));
            piece.remove_prefix(pairSize - 1);
            offset += pairSize - 1;
        }
        if (std::optional<std::size_t> bad = decoder.Decode(piece, pieceText)) {
            // A sequence that fails at the piece's last byte may go on in the next piece.
            if (*bad + 1 != piece.size() || !reader.LineContinues()) {
                utf8.Feed(piece.substr(0, *bad + 2));
                FailOnBytes(reader.LineNumber(), offset, piece, *bad, utf8.ReadsAsUtf8());
            }
            carried[0] = piece.back();
            carrying = true;
            // Without its last byte the piece decodes: that byte was the first bad one.
            decoder.Decode(piece.substr(0, piece.size() - 1), pieceText);
        }
        Append(text, pieceText);
        utf8.Feed(piece);
        offset += piece.size();
        if (!reader.LineContinues()) break;
        reader.More(piece);
    }
    const std::string_view decoded(text.bytes.get(), text.size);
    text.size = *NormaliseLine<false>(decoded, text.bytes.get());
    store.Lend(text.bytes, text.size);
    lending = true;
    return std::string_view(text.bytes.get(), text.size);
}

void LineDecoder::Append(LongText& text, std::string_view decoded) {
    // A piece can decode to nothing (a byte carried into the next piece), and nothing is to be
    // copied from or into no buffer at all.
    if (decoded.empty()) return;
    if (text.capacity - text.size < decoded.size()) {
        // Half as much again each time: few copies, and little room unused at the end.
        const std::size_t capacity =
            std::max(text.size + decoded.size(), text.capacity + text.capacity / 2 + kGrowth);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        MoveToLarger(text.bytes.get(), text.size, bytes.get());
        text.bytes = std::move(bytes);
        text.capacity = capacity;
    }
    std::memcpy(text.bytes.get() + text.size, decoded.data(), decoded.size());
    text.size += decoded.size();
}

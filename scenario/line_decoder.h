// Turns the bytes of a line into its normalised text: decoded from CP932 to UTF-8, TABs and
// double quotes deleted, every ":" turned into ",".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/byte_scan.h"
#include "scenario/cp932.h"
#include "scenario/grammar.h"
#include "scenario/line_fields.h"
#include "scenario/line_pass.h"
#include "scenario/line_reader.h"

class TextStore;

// Decodes and normalises lines into one of two buffers. The line that Keep was called after
// stays valid until the line after the next one is decoded, so the reader can look back at the
// line before without a copy of it. A line longer than the reader's buffer is decoded piece by
// piece as it is read, so that it is held whole only once, as text, in a buffer of its own that
// the tables may take over instead of copying the texts in it.
class LineDecoder {
public:
    // How a line within the reader's buffer is read: in one pass that decodes, normalises and
    // cuts it, or by the plain steps one after the other, as a line longer than the buffer is.
    enum class Pass { kOne, kPlain };

    // store may take over the buffer of each long line, for the texts in it, until the next line
    // is decoded (TextStore::Lend).
    explicit LineDecoder(TextStore& store, Pass pass = Pass::kOne) : store(store), pass(pass) {}
    ~LineDecoder() { EndLending(); }
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;

    // The line that reader.Start started with rest, read to its end, decoded, normalised and
    // cut into fields; valid until the next call, or the one after that when Keep is called in
    // between. Throws CheckError, naming the line, on bytes that are not CP932 and on a line
    // longer than the reader's limit.
    std::string_view Decode(std::string_view rest, LineReader& reader, LineFields& fields) {
        if (pass == Pass::kOne) {
            const std::string_view bytes = rest.substr(0, kOnePassBytes);
            char* const out = PassRoom();
            std::size_t length = 0;
            const LinePass found = DecodeNormaliseCut(bytes, out, length, fields);
            if (found.status == LinePass::kLine) {
                reader.EndLineAt(found.offset);
                if (lending || isLong[current]) EndLongLine();
                return std::string_view(out, length);
            }
        }
        // The plain steps read a longer line, and tell the failure of one with bad bytes.
        return DecodePlainly(reader.FirstPiece(), reader, fields);
    }

    // Keeps the line decoded last through the next call of Decode.
    void Keep() { current = 1 - current; }

private:
    // The longest line that the one pass reads, in bytes as read; a longer one takes the plain
    // steps. The room that its text needs stays small, so that two such buffers cost little.
    static constexpr std::size_t kOnePassBytes = std::size_t{64} << 10;
    static constexpr std::size_t kOnePassRoom = LinePassRoom(kOnePassBytes);
    // How much a long line's buffer grows by at least.
    static constexpr std::size_t kGrowth = std::size_t{1} << 20;

    // The buffer of a long line: grown as the pieces come.
    struct LongText {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t size = 0;
    };

    template <bool kAsciiOnly>
    static std::optional<std::size_t> NormaliseLine(std::string_view line, char* out);
    // The buffer of the current slot for the one pass, made when it is first needed.
    char* PassRoom() {
        if (!passTexts[current]) {
            passTexts[current] = std::make_unique_for_overwrite<char[]>(kOnePassRoom);
        }
        return passTexts[current].get();
    }
    // The line that reader.FirstPiece handed out piece of, by the plain steps.
    std::string_view DecodePlainly(std::string_view piece, LineReader& reader, LineFields& fields);
    [[noreturn]] static void FailOnBytes(std::uint64_t lineNumber, std::uint64_t offset,
                                         std::string_view bytes, std::size_t at,
                                         bool readsAsUtf8);
    // A line within the reader's buffer with a byte of 0x80 or above.
    std::string_view DecodeCp932(std::string_view bytes, std::uint64_t lineNumber);
    // A line longer than the reader's buffer, from its first piece on.
    std::string_view DecodeLong(std::string_view piece, LineReader& reader);
    // Ends the lending of a long line's buffer, and lets go of the one in the current slot.
    void EndLongLine();
    void EndLending();
    void Append(LongText& text, std::string_view decoded);

    TextStore& store;
    Pass pass;
    bool lending = false;
    Cp932Decoder decoder;
    std::string buffers[2];  // for the plain steps
    std::unique_ptr<char[]> passTexts[2];
    LongText longTexts[2];
    bool isLong[2] = {false, false};
    std::string pieceText;  // a long line's piece, decoded
    int current = 0;
};

// Writes line with its TABs and double quotes deleted and every ":" turned into "," to out and
// returns the length written. With kAsciiOnly a byte of 0x80 or above stops it (nullopt, out
// partly written): a line of ASCII bytes is its own UTF-8 text and is normalised straight from
// the bytes read into another buffer. Without, out is line's own first byte: decoded text is
// normalised in place, where it only ever moves down. Eight bytes at a time: a word without any
// byte to change is kept whole.
template <bool kAsciiOnly>
std::optional<std::size_t> LineDecoder::NormaliseLine(std::string_view line, char* out) {
    using namespace byte_scan;
    const char* const in = line.data();
    constexpr std::uint64_t stopBits = kAsciiOnly ? kHighBits : 0;
    std::size_t kept = 0;
    const auto put = [&](char c) {
        if (kAsciiOnly && static_cast<unsigned char>(c) >= 0x80) return false;
        if (!IsDeletedCharacter(c)) out[kept++] = c == kAlsoSeparator ? kFieldSeparator : c;
        return true;
    };
    // Most lines are indented with TABs, which would send the first word down the byte loop.
    std::size_t i = 0;
    while (i < line.size() && in[i] == kTab) ++i;
    for (; i + 8 <= line.size(); i += 8) {
        const std::uint64_t word = Load(in + i);
        if (((word & stopBits) | Equal(word, kTab) | Equal(word, kDoubleQuote) |
              Equal(word, kAlsoSeparator)) == 0) {
            // In place, through a local, as the two words may overlap, and only once a byte
            // has been deleted before.
            if (kAsciiOnly || kept != i) {
                char raw[8];
                std::memcpy(raw, in + i, 8);
                std::memcpy(out + kept, raw, 8);
            }
            kept += 8;
            continue;
        }
        for (const std::size_t end = i + 8; i < end; ++i) {
            if (!put(in[i])) return std::nullopt;
        }
        i -= 8;
    }
    for (; i < line.size(); ++i) {
        if (!put(in[i])) return std::nullopt;
    }
    return kept;
}

// Tests of the one pass that decodes, normalises and cuts a line, held against the plain steps.
#include "scenario/line_decoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/line_fields.h"
#include "scenario/line_pass.h"
#include "scenario/line_reader.h"
#include "scenario/text_store.h"

namespace {

// What a decoder made of one line: its number, text and fields, or its failure.
struct DecodedLine {
    std::uint64_t number = 0;
    std::string text;
    std::vector<std::string> fields;
    std::string failure;
    std::string keptText;  // the line kept before it, read again after this one

    bool operator==(const DecodedLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DecodedLine& line) {
    out << line.number << " [" << line.text << "] {";
    for (const std::string& field : line.fields) out << "[" << field << "]";
    return out << "} failure [" << line.failure << "] kept [" << line.keptText << "]";
}

// Every line of bytes as a decoder of the given pass reads it, going on after a line that
// fails as the tolerant reader does. Every other line is kept, and read again after the next.
std::vector<DecodedLine> DecodeAll(std::string_view bytes, LineDecoder::Pass pass,
                                   std::size_t chunkSize,
                                   std::size_t maxLineBytes = kMaxLineBytes) {
    MemorySource source(bytes);
    LineReader reader(source, chunkSize, maxLineBytes);
    TextStore store;
    LineDecoder decoder(store, pass);
    LineFields fields;
    std::vector<DecodedLine> lines;
    std::string_view kept;
    std::string_view rest;
    while (reader.Start(rest)) {
        DecodedLine line;
        line.number = reader.LineNumber();
        try {
            const std::string_view text = decoder.Decode(rest, reader, fields);
            line.text = text;
            // The fields as the rules see them: the first ones and the last at hand, the
            // others by a walk.
            fields.ForEachFrom(0, [&](std::string_view field) { line.fields.emplace_back(field); });
            for (std::size_t i = 0; i < fields.size() && i <= LineFields::kIndexedFields; ++i) {
                if (fields[i] != line.fields[i]) line.failure = "field " + std::to_string(i);
            }
            if (fields.back() != line.fields.back()) line.failure = "last field";
            line.keptText = kept;
            if (line.number % 2 == 0) {
                decoder.Keep();
                kept = text;
            }
        } catch (const CheckError& error) {
            line.failure = error.what();
            reader.SkipRestOfLine();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Random lines of the bytes that matter to the pass: the characters that are deleted, turned
// into commas or cut at, line ends, and every kind of CP932 byte, good or bad.
std::string RandomText(std::mt19937& random, std::size_t pieceCount) {
    static const std::vector<std::string> kPieces = {
        "a",
        "Z",
        "7",
        ",",
        ",",
        ":",
        "\t",
        "\t",
        "\"",
        " ",
        " ",
        "/",
        "//",
        "\r",
        "\n",
        "\r\n",
        "\x8F\xE9",  // 城
        "\x82\xA0",  // あ
        "\x81\x40",  // the ideographic space
        "\xFA\x40",  // an IBM extension
        "\x81\x7F",  // no character: a trail byte that none takes
        "\x85\x40",  // no character: a row without characters
        "\x81",      // a lone lead byte, before whatever comes next
        "\xB1",      // half-width katakana
        "\xDF",
        "\xA0",  // no character of its own
        "\x80",
        "\xFD",
        "abcdefghijklmnopqrstu",  // runs longer than a block
        ",,,,,,,,,,,,,,,,,,,,,,,,",
        "\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9\x8F\xE9",
    };
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    std::string text;
    for (std::size_t n = 0; n < pieceCount; ++n) text += kPieces[piece(random)];
    return text;
}

TEST(LineDecoderOnePass, ReadsRandomLinesAsThePlainStepsDo) {
    std::mt19937 random(20261231u);
    std::uniform_int_distribution<std::size_t> pieceCount(0, 200);
    for (int sample = 0; sample < 400; ++sample) {
        const std::string bytes = RandomText(random, pieceCount(random));
        // A small buffer also sends lines through the long lines' path, which both passes share,
        // and cuts lines between the pieces of a character; a small limit fails long lines,
        // some of which have bad bytes too.
        for (const std::size_t chunkSize : {std::size_t{1} << 20, std::size_t{37}}) {
            for (const std::size_t limit : {kMaxLineBytes, std::size_t{30}}) {
                SCOPED_TRACE(testing::Message() << "sample " << sample << " chunk " << chunkSize
                                                << " limit " << limit);
                const std::vector<DecodedLine> one =
                    DecodeAll(bytes, LineDecoder::Pass::kOne, chunkSize, limit);
                const std::vector<DecodedLine> plain =
                    DecodeAll(bytes, LineDecoder::Pass::kPlain, chunkSize, limit);
                ASSERT_EQ(one.size(), plain.size());
                for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], plain[i]);
            }
        }
    }
}

TEST(LineDecoderOnePass, LeavesALongLineInTheBufferToThePlainSteps) {
    // Lines around the longest that the one pass reads, 64 KiB, some with a character across
    // that length, and some with bad bytes beyond it.
    std::mt19937 random(64u);
    for (std::size_t sample = 0; sample < 8; ++sample) {
        SCOPED_TRACE(testing::Message() << "sample " << sample);
        std::string bytes;
        while (bytes.size() < (std::size_t{64} << 10) - 8) bytes += "\x8F\xE9,a:";
        bytes.resize((std::size_t{64} << 10) - 4 + sample, 'b');
        bytes += "\x8F\xE9\x82\xA0";
        bytes += RandomText(random, 60) + "\r\n" + RandomText(random, 60);
        const std::vector<DecodedLine> one = DecodeAll(bytes, LineDecoder::Pass::kOne, 1 << 20);
        const std::vector<DecodedLine> plain = DecodeAll(bytes, LineDecoder::Pass::kPlain, 1 << 20);
        ASSERT_EQ(one.size(), plain.size());
        for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], plain[i]);
    }
}

// What the one pass made of the line at the start of rest, as a text to compare.
std::string PassResult(const std::string& rest, bool byWords) {
    // The bytes after rest are none of the line's: a line end and a character there must not
    // end or decode it.
    std::string padded = rest + "\r\x8F\xE9\n,:\t\"\x81\x81\x81\x81\x81\x81\x81\x81";
    std::string out(LinePassRoom(rest.size()), '\0');
    std::size_t length = 0;
    LineFields fields;
    const std::string_view bytes(padded.data(), rest.size());
    const LinePass found = byWords ? DecodeNormaliseCutByWords(bytes, out.data(), length, fields)
                                   : DecodeNormaliseCut(bytes, out.data(), length, fields);
    std::string result = std::to_string(found.status) + " " + std::to_string(found.offset);
    if (found.status != LinePass::kLine) return result;
    result += " [" + out.substr(0, length) + "]";
    for (std::size_t i = 0; i < fields.size() && i <= LineFields::kIndexedFields; ++i) {
        result += " [" + std::string(fields[i]) + "]";
    }
    return result + " last [" + std::string(fields.back()) + "] " + std::to_string(fields.size());
}

TEST(LineDecoderOnePass, ReadsEightBytesAtATimeAsSixteen) {
    std::mt19937 random(8u);
    std::uniform_int_distribution<std::size_t> pieceCount(0, 60);
    for (int sample = 0; sample < 3000; ++sample) {
        const std::string rest = RandomText(random, pieceCount(random));
        EXPECT_EQ(PassResult(rest, true), PassResult(rest, false)) << "sample " << sample;
    }
}

TEST(LineDecoderOnePass, FailsAtTheFirstByteThatIsNotCp932) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string failure;
    };
    const Case kCases[] = {
        {"lead byte before a TAB", "ab\x81\t,c", "3バイト目"},
        {"lead byte before a colon", "\t\x8F\xE9\x81:", "4バイト目"},
        {"lead byte at the end", "abcdefghijklmnopqrs\x81", "20バイト目"},
        {"byte of no character after a block", "abcdefghijklmnopq\xA0", "18バイト目"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<DecodedLine> lines = DecodeAll(c.bytes, LineDecoder::Pass::kOne, 1 << 20);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].failure.find(c.failure), std::string::npos) << lines[0].failure;
    }
}

}  // namespace

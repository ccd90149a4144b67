// Fuzz target: the fuzzer's bytes choose the lines of a scenario (section openers, "}" lines,
// header keys, Title lines and record lines whose fields come from small pools of ids, keywords,
// numbers near the limits and Japanese text), so that the checks themselves are reached deeply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/cp932.h"
#include "tests/fuzz/fuzz_pipeline.h"

namespace {

// The fuzzer's bytes, taken from the front; past the end every byte is 0.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool Empty() const { return size == 0; }
    // Takes the next byte and moves past it. A line begun on the last byte is still finished,
    // because each later choice then falls on entry 0 of its pool.
    unsigned Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // The count is cut to what is left, so the result can be shorter than asked for, or empty. It
    // is a view into the fuzzer's own buffer, not a copy.
    std::string_view Bytes(std::size_t count) {
        count = std::min(count, size);
        std::string_view taken(reinterpret_cast<const char*>(data), count);
        data += count;
        size -= count;
        return taken;
    }
    // The pool must not be empty, since the byte is reduced by its size: with the 14 ids, byte 15
    // gives entry 1, "D2". The view points at the pool's text, so the pool has to outlive it.
    template <typename Pool>
    std::string_view From(const Pool& pool) {
        return pool[Byte() % pool.size()];
    }

private:
    const std::uint8_t* data;
    std::size_t size;
};

constexpr std::array<std::string_view, 10> kOpeners = {
    "Daimyou {",        "Doumei {",      "Shiro {",     "ShiroConnect {", "Bushou {",
    "TradingPartner {", "TradingPort {", "Condition {", "Message {",      "Happening {",
};

// Some entries differ from "D1" and "S1" only in spaces or letter case, and the last makes an
// empty field.
constexpr std::array<std::string_view, 14> kIds = {
    "D1", "D2", "D3", "S1", "S2", "S3", "S4", "B1", "B2", "P1", " D1 ", "s1", "S1 ", "",
};

// Braces and "Title" are here so that a record line can look like structure: one whose only field
// is "}" is the same text as a closer.
constexpr std::array<std::string_view, 28> kKeywords = {
    "FUSEN",
    "JUUZOKU",
    "SHINJUU",
    "YES",
    "NO",
    "SEA",
    "LAND",
    "UNKNOWN",
    "MESSAGE",
    "VARIABLE",
    "CONDITION_DAINYUU",
    "CONDITION_EQUAL",
    "CONDITION_SMALL",
    "HAPPENING_DAINYUU",
    "HAPPENING_ADD",
    "DaimyouA",
    "Daimyou1",
    "ShiroA",
    "BushouA",
    "Flag",
    "Flag[1]",
    "[x]",
    "x&+",
    "&+",
    "{",
    "}",
    "Title",
    " FUSEN ",
};

// Values on both sides of the signed 32-bit range stand next to each other, in decimal and in &H
// notation, along with a fraction between 2147483647 and 2147483648.
constexpr std::array<std::string_view, 30> kNumbers = {
    "0",           "1",           "-1",           "5",          "1560",       "1600",
    "0.5",         "1.5",         "2.5",          "-0.5",       "2147483647", "2147483648",
    "-2147483648", "-2147483649", "2147483647.5", "&H7FFFFFFF", "&H80000000", "&hff",
    "&O17",        "&o",          "1e9",          "1e10",       "-1e10",      ".5",
    "5.",          "1e",          "+3",           "  12 ",      "",           "1 2 3",
};

// Texts written in UTF-8 here and given to the scenario in CP932.
constexpr std::array<std::string_view, 12> kTexts = {
    "城", "大名", "　", "あ&+", "ｱ", "①", "ⅰ", "  ", "x//y", "\"q\"", "表示", "\t",
};

// Encoded once, on the first call, and kept until the process ends, so the views that From takes
// of these strings stay valid.
const std::vector<std::string>& Cp932Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> encoded;
        Cp932Encoder encoder;
        for (std::string_view text : kTexts) {
            std::string bytes;
            // A text added to kTexts that does not encode stops the process at the first use
            // instead of silently leaving the pool.
            if (encoder.Encode(text, bytes)) std::abort();
            encoded.push_back(bytes);
        }
        return encoded;
    }();
    return texts;
}

// CR LF stands twice so that it gets half of the choices.
constexpr std::array<std::string_view, 4> kLineEnds = {"\r\n", "\r\n", "\n", "\r"};
constexpr std::array<std::string_view, 4> kSeparators = {",", ", ", ":", " ,"};

// Small limits make every counter reach its limit; 0 stands for the normal limits.
constexpr std::array<std::int32_t, 8> kLimits = {0, 0, 1, 2, 3, 4, 7, 0};

// A few lines that give the checks the rows they need, so that a run gets past them.
constexpr std::string_view kSkeleton =
    "Daimyou {\r\nD1, a\r\n}\r\n"
    "Shiro {\r\nS1, b, X, 5, 4, 0, 0, 9, 8, 7, 6, 5, 4, YES, 1, 1, YES, 0, 0, D1\r\n}\r\n"
    "ShiroConnect {\r\nS1, S2, LAND\r\n}\r\n"
    "Bushou {\r\nB1, c, D1, S1, 0, 0, 0, 0, X, 0, 10, 20, 1500, 1400, FIXED, 0\r\n}\r\n";

// Takes two bytes, the kind of field and then the entry. Numbers own two of the five kinds, so
// they come about twice as often: bytes 7 and 10 give 7 % 5 = 2 and append "2147483647".
void AppendField(Choices& choices, std::string& line) {
    switch (choices.Byte() % 5) {
        case 0:
            line += choices.From(kIds);
            break;
        case 1:
            line += choices.From(kKeywords);
            break;
        case 2:
        case 3:
            line += choices.From(kNumbers);
            break;
        default:
            line += choices.From(Cp932Texts());
            break;
    }
}

// Each turn takes at least one byte, so the loop ends with the input. Openers and closers are
// chosen independently, so unclosed sections and stray "}" lines occur too.
std::string Scenario(Choices& choices) {
    std::string text;
    unsigned flags = choices.Byte();
    if (flags & 1) text += kSkeleton;
    int eventNumber = 0;
    while (!choices.Empty()) {
        // One byte makes several choices: the remainder by 24 picks the kind of line, bit 7 a
        // variant of some kinds, and bits 5 and 6 the line end. For example, 82 gives kind 10, a
        // plain "}", and 82 >> 5 = 2, an LF.
        unsigned op = choices.Byte();
        std::string line;
        switch (op % 24) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
                if (op & 0x80) line += "  ";
                // The case numbers double as indexes into kOpeners, so the cases here and the size
                // of the array must change together.
                line += kOpeners[op % 24];
                break;
            case 10:
                line += (op & 0x80) ? "\t}" : "}";
                break;
            case 11:
                line += "StartYear:";
                line += choices.From(kNumbers);
                break;
            case 12:
                line += "BGM: x";
                break;
            case 13:
                // The opener and its Title line are made in one turn, so the title directly
                // follows its opener. The running number keeps the names made here distinct.
                line += "Event" + std::to_string(eventNumber++) + " {";
                line += choices.From(kLineEnds);
                line += "Title:";
                AppendField(choices, line);
                break;
            case 14:
                line += (op & 0x80) ? "  // note" : "   ";
                break;
            case 15:
                // The length byte is taken first and is not part of the text. Up to 15 raw bytes
                // follow, which may contain line ends or half of a double-byte character.
                line += choices.Bytes(choices.Byte() % 16);
                break;
            default: {
                // Kinds 16 to 23 end up here, about a third of all lines, with 0 to 23 fields; 0
                // leaves the line empty.
                unsigned fields = choices.Byte() % 24;
                for (unsigned i = 0; i < fields; ++i) {
                    if (i > 0) line += choices.From(kSeparators);
                    AppendField(choices, line);
                }
                break;
            }
        }
        text += line;
        text += kLineEnds[(op >> 5) % kLineEnds.size()];
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Choices choices(data, size);
    ReadLimits limits;
    // This byte is taken before Scenario takes its own, so changing the order would change what
    // every saved input means. Byte 3 sets maxCount to 2, while byte 0 leaves the default.
    if (std::int32_t limit = kLimits[choices.Byte() % kLimits.size()]) limits.maxCount = limit;
    const std::string scenario = Scenario(choices);
    // To see the scenario of an input: HOROMINE_FUZZ_DUMP=file ./fuzz_structured input
    if (const char* dump = std::getenv("HOROMINE_FUZZ_DUMP")) {
        // Written before the pipeline runs, so the scenario is on disk even if a finding aborts
        // the process. A file that cannot be opened is passed over.
        if (std::FILE* file = std::fopen(dump, "wb")) {
            std::fwrite(scenario.data(), 1, scenario.size(), file);
            std::fclose(file);
        }
    }
    RunWholePipeline(scenario, limits);
    return 0;
}

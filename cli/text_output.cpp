// The text that the command line writes into standard output and error, the same on every
// platform but for the console and the code pages of text_output_platform.h.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/platform.h"
#include "cli/text_output_platform.h"
#include "output/report_file.h"
#include "scenario/cp932_table_encoder.h"

namespace {

// What WriteText keeps of one descriptor between calls.
struct TextState {
    bool codePageSet = false;
    CodePage codePage = 0;
    // The start of a character that the last write left incomplete.
    std::string held;
    // The last write ended in CR: an LF that starts the next one belongs to the same line end.
    bool afterCr = false;
};

TextState& StateOf(int descriptor) {
    static std::map<int, TextState> states;
    return states[descriptor];
}

// How many bytes at the end of text begin a UTF-8 character that is not complete yet: 0 to 3.
std::size_t IncompleteTail(std::string_view text) {
    const std::size_t lookBack = std::min<std::size_t>(3, text.size());
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// text with each CR LF, lone CR and lone LF as kLineEnd.
std::string WithLineEnds(std::string_view text, bool& afterCr) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        const bool lfOfCrLf = c == '\n' && afterCr;
        afterCr = c == '\r';
        if (lfOfCrLf) continue;
        if (c == '\r' || c == '\n') {
            out += *kLineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

// The bytes of text in a code page other than UTF-8.
std::string InCodePage(std::string_view text, CodePage codePage) {
    if (codePage == kCp932CodePage) {
        // The inverse of the decoder's table, as the scenario's own characters are read: each
        // character that CP932 lacks is one "?".
        std::vector<UnencodableCharacter> unencodable;
        return EncodeCp932ByTable(text, unencodable);
    }
    return InOtherCodePage(text, codePage);
}

// std::cout or std::cerr: every write goes through WriteText at once, so that the stream's text
// and the run's other writes to the same descriptor keep their order.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(int descriptor) : descriptor(descriptor) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return WriteText(descriptor, std::string_view(&byte, 1)) ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (WriteText(descriptor, std::string_view(text, static_cast<std::size_t>(count)))) {
            return 0;
        }
        return count;
    }

private:
    int descriptor;
};

}  // namespace

void SendStreamsThroughWriteText() {
    // Never destroyed: the streams are flushed at the very end of the process.
    std::cout.rdbuf(new TextBuffer(1));
    std::cerr.rdbuf(new TextBuffer(2));
}

void SetCodePage(int descriptor, CodePage codePage) {
    TextState& state = StateOf(descriptor);
    state.codePageSet = true;
    state.codePage = codePage;
}

std::error_code WriteText(int descriptor, std::string_view text) {
    TextState& state = StateOf(descriptor);
    if (!state.codePageSet) SetCodePage(descriptor, DefaultCodePage());
    while (!text.empty()) {
        const std::size_t take = std::min<std::size_t>(text.size(), 1 << 16);
        state.held.append(text.substr(0, take));
        text.remove_prefix(take);
        const std::size_t complete = state.held.size() - IncompleteTail(state.held);
        const std::string lines =
            kLineEnd ? WithLineEnds(std::string_view(state.held).substr(0, complete), state.afterCr)
                     : state.held.substr(0, complete);
        state.held.erase(0, complete);
        std::error_code error;
        if (std::optional<std::error_code> console = WriteToConsole(descriptor, lines)) {
            error = *console;
        } else if (state.codePage == kUtf8CodePage) {
            error = WriteAll(descriptor, lines);
        } else {
            error = WriteAll(descriptor, InCodePage(lines, state.codePage));
        }
        if (error) return error;
    }
    return {};
}

// The console and the arguments on Windows: text to a console goes as UTF-16, the arguments come
// from the wide command line, and paths are made from their UTF-16 text.
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <streambuf>

#include "cli/platform.h"
#include "output/report_file.h"
#include "scenario/utf16.h"

namespace {

// The console that descriptor writes into, or null where it is a file, a pipe or nothing.
HANDLE ConsoleOf(int descriptor) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
        return nullptr;
    }
    return handle;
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

std::error_code LastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::error_code WriteToConsole(HANDLE console, std::wstring_view wide) {
    while (!wide.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size(), 1 << 14));
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data(), chunk, &written, nullptr)) return LastError();
        if (written == 0) return std::make_error_code(std::errc::io_error);
        wide.remove_prefix(written);
    }
    return {};
}

// std::cout or std::cerr on a console: every write goes through WriteText at once, so that the
// stream's text and the run's other writes to the same console keep their order.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(int descriptor) : descriptor(descriptor) {}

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

bool IsConsole(int descriptor) { return ConsoleOf(descriptor) != nullptr; }

void PrepareConsole() {
    // Never destroyed: the streams are flushed at the very end of the process.
    if (ConsoleOf(1) != nullptr) std::cout.rdbuf(new ConsoleBuffer(1));
    if (ConsoleOf(2) != nullptr) std::cerr.rdbuf(new ConsoleBuffer(2));
}

std::error_code WriteText(int descriptor, std::string_view text) {
    HANDLE console = ConsoleOf(descriptor);
    if (console == nullptr) return WriteAll(descriptor, text);
    // The start of a character that the last write to this descriptor left incomplete.
    static std::array<std::string, 3> pending;
    std::string& held = pending.at(static_cast<std::size_t>(descriptor));
    while (!text.empty()) {
        const std::size_t take = std::min<std::size_t>(text.size(), 1 << 16);
        held.append(text.substr(0, take));
        text.remove_prefix(take);
        const std::size_t complete = held.size() - IncompleteTail(held);
        const std::error_code error =
            WriteToConsole(console, Utf16(std::string_view(held).substr(0, complete)));
        held.erase(0, complete);
        if (error) return error;
    }
    return {};
}

ProgramArguments::ProgramArguments(int argc, char** argv) : count(argc), values(argv) {
    int wideCount = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    // Without the wide command line, the narrow argv is still better than nothing.
    if (wide == nullptr) return;
    // A name with a lone surrogate, which no UTF-8 holds, gets U+FFFD and is then not found.
    for (int i = 0; i < wideCount; ++i) texts.push_back(Utf8(wide[i]));
    LocalFree(wide);
    if (texts.empty()) return;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(texts.size());
    values = pointers.data();
}

std::filesystem::path ArgumentPath(const std::string& argument) {
    // The library would read the UTF-8 text as one character a byte of the ANSI code page.
    return std::filesystem::path(Utf16(argument));
}

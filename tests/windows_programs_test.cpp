// The Windows programs from outside, under Wine: the version each carries, and what the command
// line shows on a console and writes into a file or a pipe, as the console's own programs (cmd's
// type, more, 2>&1) take it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/utf16.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataFolder = fs::path(TEST_DATA_DIR) / "cli";

// The text of one value of the Japanese block of the program's version resource.
std::wstring VersionValue(const fs::path& program, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) return L"(no version resource, error " + std::to_wstring(GetLastError()) + L")";
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return L"(unreadable)";
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) {
        return L"(no value)";
    }
    return std::wstring(text);
}

TEST(WindowsPrograms, EachCarriesItsVersionInJapanese) {
    const std::wstring version = Utf16(HOROMINE_VERSION);
    const struct {
        const char* path;
        const wchar_t* name;
        const wchar_t* description;
    } kPrograms[] = {
        {WINDOW_PROGRAM, L"horomine-checker", L"カザリオンシナリオ 整合性確認ツール"},
        {CHECK_TOOL, L"horomine-check", L"カザリオンシナリオ 整合性確認ツール（コマンドライン）"},
        {LANGUAGE_SERVER, L"horomine-lsp",
         L"カザリオンシナリオ 整合性確認ツール（エディタ用の言語サーバー）"},
    };
    for (const auto& program : kPrograms) {
        SCOPED_TRACE(program.path);
        const fs::path path(program.path);
        EXPECT_EQ(VersionValue(path, L"FileDescription"), program.description);
        EXPECT_EQ(VersionValue(path, L"ProductName"), L"ほろみねチェッカー");
        EXPECT_EQ(VersionValue(path, L"FileVersion"), version);
        EXPECT_EQ(VersionValue(path, L"ProductVersion"), version);
        EXPECT_EQ(VersionValue(path, L"InternalName"), program.name);
        EXPECT_EQ(VersionValue(path, L"OriginalFilename"), std::wstring(program.name) + L".exe");
    }
}

// The lines of text as a console shows them: a TAB as the spaces to the next tab stop (every
// eight columns), without the spaces at their ends, and without the empty lines at the end.
std::vector<std::wstring> ShownLines(std::wstring text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : text + L"\n") {
        if (c == L'\r') continue;
        if (c == L'\t') {
            line.append(8 - line.size() % 8, L' ');
            continue;
        }
        if (c != L'\n') {
            line.push_back(c);
            continue;
        }
        while (!line.empty() && line.back() == L' ') line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

struct Outcome {
    DWORD status = 0;
    std::string bytes;   // from the pipe
    std::wstring shown;  // on the console
};

// The command line that runs the tool with arguments.
std::wstring ToolWith(const std::wstring& arguments) {
    // With its drive and backslashes, as cmd.exe takes a program's path.
    return L"\"" + fs::absolute(CHECK_TOOL).make_preferred().native() + L"\" " + arguments;
}

// Runs commandLine in the data folder, standard output and error both into output (a console or
// a pipe's writing end); the exit status.
DWORD RunCommand(std::wstring commandLine, HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const std::wstring folder = kDataFolder.native();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return 0xFFFFFFFF;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return status;
}

DWORD RunTool(const std::wstring& arguments, HANDLE output) {
    return RunCommand(ToolWith(arguments), output);
}

// Runs a command line of cmd.exe (cmd /c), as a user types it into a console.
DWORD RunCmd(const std::wstring& commands, HANDLE output) {
    return RunCommand(L"cmd.exe /c \"" + commands + L"\"", output);
}

// Text with each line end CR LF.
std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// UTF-8 text as the tool writes it into a file or a pipe in codePage: each line end CR LF, and
// "?" for each character the code page lacks, never a look-alike ("(" for "（").
std::string AsWrittenIn(const std::string& text, UINT codePage) {
    const std::string crlf = WithCrLf(text);
    if (codePage == CP_UTF8) return crlf;
    const std::wstring wide = Utf16(crlf);
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        "?", nullptr);
    return bytes;
}

// The text of CP932 bytes.
std::wstring FromCp932(const std::string& bytes) {
    const int length =
        MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring characters(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), characters.data(),
                        length);
    return characters;
}

// A console of the test's own, whose screen the command line writes into and the test reads.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeConsole();
        AllocConsole();
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
            GTEST_SKIP() << "no console: Wine makes one only on a display";
        }
        // Wide and tall enough that no line wraps and nothing scrolls away.
        ASSERT_TRUE(SetConsoleScreenBufferSize(console, COORD{kWidth, kHeight}));
    }
    void TearDown() override {
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
    }

    // Runs the command line on an empty console; its status and what the console shows.
    Outcome OnConsole(const std::wstring& arguments) {
        const UINT codePage = GetConsoleOutputCP();
        Outcome outcome = ShownOnConsole([&] { return RunTool(arguments, console); });
        // The console is left as it was, for what runs in it next.
        EXPECT_EQ(GetConsoleOutputCP(), codePage);
        return outcome;
    }

    // Runs cmd.exe's commands on an empty console; its status and what the console shows.
    Outcome CmdOnConsole(const std::wstring& commands) {
        return ShownOnConsole([&] { return RunCmd(commands, console); });
    }

    template <typename Run>
    Outcome ShownOnConsole(Run run) {
        DWORD written = 0;
        FillConsoleOutputCharacterW(console, L' ', kWidth * kHeight, COORD{0, 0}, &written);
        SetConsoleCursorPosition(console, COORD{0, 0});
        Outcome outcome;
        outcome.status = run();
        for (SHORT row = 0; row < kHeight; ++row) {
            std::wstring line(kWidth, L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(console, line.data(), kWidth, COORD{0, row}, &read);
            line.resize(read);
            outcome.shown += line + L"\n";
        }
        return outcome;
    }

    // Runs the command line with its output into a pipe; its status and the bytes.
    static Outcome IntoPipe(const std::wstring& arguments) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE reading = nullptr;
        HANDLE writing = nullptr;
        EXPECT_TRUE(CreatePipe(&reading, &writing, &inherited, 1 << 20));
        SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
        Outcome outcome;
        outcome.status = RunTool(arguments, writing);
        CloseHandle(writing);
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(reading, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            outcome.bytes.append(buffer, read);
        }
        CloseHandle(reading);
        return outcome;
    }

    static constexpr SHORT kWidth = 300;
    static constexpr SHORT kHeight = 200;
    HANDLE console = INVALID_HANDLE_VALUE;
};

// The help, a failure and the report show on the console as characters and reach a pipe in the
// console's code page, CP932 on a Japanese system, UTF-8 after chcp 65001, or another (437 of an
// American one, without Japanese), with CR LF.
TEST_F(ConsoleTest, HelpFailureAndReportReadOnTheConsoleAndArriveInItsCodePageThroughAPipe) {
    const struct {
        const char* name;
        const wchar_t* arguments;
        DWORD status;
        std::string text;  // UTF-8, of the golden file
    } kCases[] = {
        {"help", L"--help", 0, ReadFileBytes(kDataFolder / "help.expected.out")},
        {"failure", L"not-shift-jis.snr", 2,
         ReadFileBytes(kDataFolder / "not-shift-jis.expected.err")},
        {"findings", L"findings.snr", 1, ReadFileBytes(kDataFolder / "findings.expected.txt")},
    };
    ASSERT_EQ(GetConsoleOutputCP(), 932u) << "the Japanese system's console";
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        const Outcome shown = OnConsole(testCase.arguments);
        EXPECT_EQ(shown.status, testCase.status);
        EXPECT_EQ(ShownLines(shown.shown), ShownLines(Utf16(testCase.text))) << Utf8(shown.shown);
        for (const UINT codePage : {932u, static_cast<UINT>(CP_UTF8), 437u}) {
            SCOPED_TRACE(codePage);
            ASSERT_TRUE(SetConsoleOutputCP(codePage));
            const Outcome piped = IntoPipe(testCase.arguments);
            EXPECT_EQ(piped.status, testCase.status);
            EXPECT_EQ(piped.bytes, AsWrittenIn(testCase.text, codePage));
        }
        SetConsoleOutputCP(932);
    }
}

// What a user of a Japanese console does with the output: type shows a redirected file, more
// reads a pipe, both in the console's code page; after chcp 65001 the file is UTF-8. (The outputs
// are short: Wine's type and more decode each 511 bytes they read alone, and so break a double-byte
// character that two reads share.)
TEST_F(ConsoleTest, TypeAndMoreReadWhatIsRedirectedAndChcpChoosesUtf8) {
    TempFolder temp;
    const std::wstring result = L"\"" + (temp.Path() / L"結果.txt").native() + L"\"";
    const std::wstring gnuLine =
        ToolWith(L"--format gnu --baseline findings.expected.json findings-moved.snr");
    Outcome shown = CmdOnConsole(gnuLine + L" > " + result + L" & type " + result);
    EXPECT_EQ(ShownLines(shown.shown),
              ShownLines(Utf16(ReadFileBytes(kDataFolder / "findings-moved.expected.gnu"))))
        << Utf8(shown.shown);
    shown = CmdOnConsole(ToolWith(L"not-shift-jis.snr") + L" 2>&1 | more");
    EXPECT_EQ(ShownLines(shown.shown),
              ShownLines(Utf16(ReadFileBytes(kDataFolder / "not-shift-jis.expected.err"))))
        << Utf8(shown.shown);
    CmdOnConsole(L"chcp 65001 > nul & " + gnuLine + L" > " + result);
    EXPECT_EQ(GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
    EXPECT_EQ(ReadFileBytes(temp.Path() / L"結果.txt"),
              AsWrittenIn(ReadFileBytes(kDataFolder / "findings-moved.expected.gnu"), CP_UTF8));
    SetConsoleOutputCP(932);
    SetConsoleCP(932);
}

// Standard output and error into one file (2>&1) get one line end, CR LF, from every kind of
// output: the help, a usage error, the report, editor lines and their failures, messages, JSON.
TEST_F(ConsoleTest, EverythingBothStreamsCarryEndsInCrLf) {
    TempFolder temp;
    const std::wstring all = L"\"" + (temp.Path() / "all.txt").native() + L"\"";
    std::wstring commands;
    for (const wchar_t* arguments :
         {L"--help", L"-x", L"findings.snr", L"--format gnu findings.snr",
          L"--format gnu short-castle-line.snr", L"--format tagjump short-castle-line.snr",
          L"not-shift-jis.snr", L"--format json findings.snr", L"--version"}) {
        commands +=
            (commands.empty() ? L"" : L" & ") + ToolWith(arguments) + L" >> " + all + L" 2>&1";
    }
    CmdOnConsole(commands);
    const std::string bytes = ReadFileBytes(temp.Path() / "all.txt");
    ASSERT_GT(bytes.size(), 2000u);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') ++lines;
        const bool lfAfterCr = bytes[at] == '\n' && at > 0 && bytes[at - 1] == '\r';
        const bool crBeforeLf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
        const bool lineEnd = bytes[at] == '\n' || bytes[at] == '\r';
        ASSERT_TRUE(!lineEnd || lfAfterCr || crBeforeLf) << "at byte " << at;
    }
    EXPECT_GT(lines, 80u);
}

// Tag jump lines are CP932 bytes where a reader takes bytes, and characters where a console
// shows them: the console gets the same lines, whatever its code page.
TEST_F(ConsoleTest, TagJumpLinesShowOnTheConsoleAsCharactersAndArriveAsCp932ThroughAPipe) {
    std::string expected = ReadFileBytes(kDataFolder / "findings.expected.tagjump");
    // As the program makes it absolute: the drive of the data folder, backslashes. The data
    // folder's path is ASCII, the same bytes in CP932.
    const std::string scenario =
        Utf8(fs::absolute(kDataFolder / "findings.snr").make_preferred().wstring());
    for (std::size_t at; (at = expected.find("@SCENARIO@")) != std::string::npos;) {
        expected.replace(at, 10, scenario);
    }
    const Outcome piped = IntoPipe(L"--format tagjump findings.snr");
    EXPECT_EQ(piped.status, 1u);
    EXPECT_EQ(piped.bytes, WithCrLf(expected));
    const Outcome shown = OnConsole(L"--format tagjump findings.snr");
    EXPECT_EQ(shown.status, 1u);
    EXPECT_EQ(ShownLines(shown.shown), ShownLines(FromCp932(expected))) << Utf8(shown.shown);
}

}  // namespace

// Starting the program that shows the report, as a process of its own that is not waited for.
#include "output/viewer.h"

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace {

[[noreturn]] void FailToStart(const std::filesystem::path& program, const std::error_code& error) {
    throw CheckError("レポートを表示するプログラム「" + PathText(program) + "」を起動できません：" +
                     DescribeOsError(error));
}

}  // namespace

std::string NotepadCommandLine(std::string_view reportPath) {
    // Windows paths cannot hold a double quote, so quoting needs no escapes.
    std::string line(kNotepadProgram);
    line += " \"";
    line += reportPath;
    line += '"';
    return line;
}

#ifdef _WIN32

void StartNotepad(const std::filesystem::path& reportPath) {
    std::string line = NotepadCommandLine(PathText(reportPath));
    std::wstring commandLine =
        std::filesystem::path(std::u8string(line.begin(), line.end())).wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    // Notepad is taken from the system folder, never from the current or the program's folder,
    // where a file of the same name could have been put.
    wchar_t systemFolder[MAX_PATH];
    UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        FailToStart(std::filesystem::path(kNotepadProgram),
                    std::error_code(static_cast<int>(GetLastError()), std::system_category()));
    }
    std::wstring program = std::wstring(systemFolder, length) + L"\\notepad.exe";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        FailToStart(std::filesystem::path(kNotepadProgram),
                    std::error_code(static_cast<int>(GetLastError()), std::system_category()));
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

#else

namespace {

// The file that execv would run for program: itself when it has a "/", else found in PATH.
std::filesystem::path Resolve(const std::filesystem::path& program) {
    if (program.native().find('/') != std::string::npos) return program;
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
    while (true) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : std::string(folder)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    errno = ENOENT;
    FailToStart(program, LastOsError());
}

// Writes an errno value to the pipe; used between fork and exec, where little else is safe.
void ReportErrno(int descriptor) {
    int error = errno;
    ssize_t ignored = write(descriptor, &error, sizeof error);
    (void)ignored;
}

}  // namespace

void StartDetached(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
    std::filesystem::path executable = Resolve(program);
    // Everything the child needs is prepared before fork.
    std::vector<std::string> words;
    words.push_back(program.native());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; on success exec closes it.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) FailToStart(program, LastOsError());
    fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);

    pid_t child = fork();
    if (child < 0) {
        std::error_code error = LastOsError();
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        FailToStart(program, error);
    }
    if (child == 0) {
        // The child starts the viewer as a grandchild and exits, so the viewer is adopted by
        // init and never left as a zombie of ours.
        close(pipeEnds[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild < 0) {
            ReportErrno(pipeEnds[1]);
            _exit(1);
        }
        if (grandchild > 0) _exit(0);
        execv(executable.c_str(), argv.data());
        ReportErrno(pipeEnds[1]);
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t count;
    while ((count = read(pipeEnds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    if (count > 0) FailToStart(program, std::error_code(error, std::generic_category()));
}

#endif

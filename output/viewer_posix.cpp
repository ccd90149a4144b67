// The report viewer beside the program, started without a shell and without waiting for it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "output/viewer.h"
#include "scenario/os_error.h"

namespace {

// Writes an errno value to the pipe; used between fork and exec, where little else is safe.
void ReportErrno(int descriptor) {
    int error = errno;
    ssize_t ignored = write(descriptor, &error, sizeof error);
    (void)ignored;
}

// Starts program with its one argument, in a session of its own, and returns without waiting;
// no child is left to reap.
void StartDetached(const std::filesystem::path& program, const std::string& argument) {
    // Everything the child needs is prepared before fork.
    std::vector<std::string> words = {program.native(), argument};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; on success exec closes it.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw ViewerStartError(program, LastOsError());
    fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);

    pid_t child = fork();
    if (child < 0) {
        std::error_code error = LastOsError();
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw ViewerStartError(program, error);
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
        execv(program.c_str(), argv.data());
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
    if (count > 0) throw ViewerStartError(program, std::error_code(error, std::generic_category()));
}

}  // namespace

void StartReportViewer(const std::filesystem::path& programFolder,
                       const std::filesystem::path& reportPath) {
    // Taken by its full path, never through PATH, where another program of that name could be.
    StartDetached(programFolder / kReportViewerProgram, reportPath.native());
}

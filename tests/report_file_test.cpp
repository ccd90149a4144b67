// Replacing a report file: whatever happens during the write, even a signal or a file size
// limit, the folder afterwards holds the earlier report byte for byte or the complete new one,
// and nothing else, and the next write works.
#include "output/report_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/fake_host.h"
#include "tests/faulty_replace_steps.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kEarlierReport = "the last good report\r\n";

// A report of several pieces.
ReportText LargeReport() {
    ReportText report;
    while (report.text.size() < 3 * ReportPieceSize()) {
        report.text += "S01\t城がない大名　一二三\r\n";
    }
    report.text += "終わり";
    return report;
}

std::string ReportFailure(const fs::path& path, const std::string& reason) {
    return "レポートファイル「" + path.string() + "」に書き込めません：" + reason;
}

// The message of the failed write, or the warning of one that succeeded, or "" when it did
// everything.
std::string WriteReport(const fs::path& path, const ReportText& report,
                        ReplaceSteps& steps = SystemReplaceSteps()) {
    try {
        return WriteReportAtomically(path, report, steps).value_or("");
    } catch (const std::exception& error) {
        return error.what();
    }
}

struct stat StatOf(const fs::path& path) {
    struct stat status = {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0);
    return status;
}

// A child process that runs body with the write end of a pipe to the parent; killed if the test
// ends before it does.
class Child {
public:
    explicit Child(const std::function<void(int out)>& body) {
        int ends[2];
        if (pipe(ends) != 0) throw std::system_error(errno, std::generic_category());
        pid = fork();
        if (pid == 0) {
            close(ends[0]);
            body(ends[1]);
            _exit(0);
        }
        close(ends[1]);
        in = ends[0];
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            Wait();
        }
        close(in);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // What the child writes, up to most bytes or until it closes the pipe.
    std::string Read(std::size_t most = SIZE_MAX) {
        std::string text;
        char buffer[4096];
        while (text.size() < most) {
            ssize_t got = read(in, buffer, std::min(sizeof buffer, most - text.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    int Wait() {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }
    // The exit status, or none where the child has not ended within the seconds.
    std::optional<int> WaitAtMost(int seconds) {
        for (int tenth = 0; tenth < 10 * seconds; ++tenth) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            usleep(100000);
        }
        return std::nullopt;
    }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int in = -1;
};

// Some of the signals whose default action ends the process, and SIGXFSZ, whose action a write
// changes while it runs.
const int kSignalsOfAWrite[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                SIGUSR1, SIGALRM, SIGXCPU, SIGXFSZ};

// As a program started from a terminal has them, whatever the test program inherited.
void DefaultSignalActions() {
    for (int signal : kSignalsOfAWrite) std::signal(signal, SIG_DFL);
}

// The actions that a report write changes while it runs.
std::vector<void (*)(int)> SignalHandlers() {
    std::vector<void (*)(int)> handlers;
    for (int signal : kSignalsOfAWrite) {
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        handlers.push_back(action.sa_handler);
    }
    return handlers;
}

class ReportFileTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder); }

    void WriteEarlierReport(const fs::path& path) {
        WriteFileBytes(path, kEarlierReport);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }

    // The report's folder holds the report alone, with these bytes.
    void ExpectOnly(const fs::path& path, const std::string& bytes) {
        EXPECT_EQ(FolderEntries(path.parent_path()),
                  std::vector<std::string>{path.filename().string()});
        EXPECT_TRUE(ReadFileBytes(path) == bytes) << "the report's bytes differ";
    }

    // A failed write left the earlier report, its mode included; the next one works.
    void ExpectEarlierReportThenNextWriteWorks(const fs::path& path) {
        ExpectOnly(path, kEarlierReport);
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
        EXPECT_EQ(WriteReport(path, report), "");
        ExpectOnly(path, reportBytes);
        WriteEarlierReport(path);
    }

    TempFolder temp;
    const fs::path folder = temp.Path() / "reports";
    const fs::path reportPath = folder / "check.txt";
    const ReportText report = LargeReport();
    const std::string reportBytes = EncodeReport(report);
};

// A folder whose report path is close to the system's limit, too close for a temporary name
// joined to the folder.
fs::path FolderNearThePathLimit(const fs::path& base) {
    constexpr std::size_t kFolderLength = PATH_MAX - 16;
    fs::path deep = base;
    while (deep.native().size() + 201 < kFolderLength) deep /= std::string(200, 'd');
    deep /= std::string(kFolderLength - deep.native().size() - 1, 'e');
    fs::create_directories(deep);
    return deep;
}

TEST_F(ReportFileTest, ReplacedReportKeepsItsModeAndOwnerAndNothingElseIsLeft) {
    std::string longName;
    while (longName.size() < 240) longName += "報";
    longName += std::string(250 - longName.size(), 'x');
    struct Case {
        const char* name;
        fs::path path;
    };
    const Case kCases[] = {
        {"check.txt", reportPath},
        {"a name of 250 bytes", temp.Path() / "long" / longName},
        {"a path near the system's limit",
         FolderNearThePathLimit(temp.Path() / "deep") / "check.txt"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.path.parent_path());
        WriteEarlierReport(c.path);
        // Only root may give a file away; anyone else keeps their own.
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(c.path.c_str(), 65534, 65534), 0);
        }
        const struct stat earlier = StatOf(c.path);
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(WriteReport(c.path, report), "");
            ExpectOnly(c.path, reportBytes);
            const struct stat replaced = StatOf(c.path);
            EXPECT_EQ(replaced.st_mode & 07777, 0600u);
            EXPECT_EQ(replaced.st_uid, earlier.st_uid);
            EXPECT_EQ(replaced.st_gid, earlier.st_gid);
        }
    }
}

TEST_F(ReportFileTest, NewReportGetsTheModeThatTheUmaskLeaves) {
    const mode_t umaskBefore = umask(027);
    EXPECT_EQ(WriteReport(reportPath, report), "");
    umask(umaskBefore);
    ExpectOnly(reportPath, reportBytes);
    EXPECT_EQ(StatOf(reportPath).st_mode & 07777, 0640u);
}

TEST_F(ReportFileTest, WriteThatFailsOnTheWayLeavesTheEarlierReportAndNoTemporaryFile) {
    const std::error_code noSpace = std::make_error_code(std::errc::no_space_on_device);
    const std::error_code busy = std::make_error_code(std::errc::device_or_resource_busy);
    const std::error_code readOnly = std::make_error_code(std::errc::read_only_file_system);
    const std::error_code ioError = std::make_error_code(std::errc::io_error);
    ReportText unencodable = report;
    unencodable.text += "¦";
    struct Case {
        const char* name;
        std::optional<WriteFault> fault;
        const ReportText& report;
        std::string message;
    };
    const Case kCases[] = {
        {"disk full in the second piece",
         WriteFault{WriteFault::kWrite, ReportPieceSize() * 3 / 2, noSpace}, report,
         ReportFailure(reportPath, "ディスクの空き容量が足りません")},
        {"rename refused once the file has its name", WriteFault{WriteFault::kRename, 0, busy},
         report, ReportFailure(reportPath, "ほかのプログラムが使用中です")},
        {"a read-only mount", WriteFault{WriteFault::kCreate, 0, readOnly}, report,
         ReportFailure(reportPath, "読み取り専用のファイルシステムです")},
        {"the mark refused for another reason than the file system's",
         WriteFault{WriteFault::kMark, 0, ioError}, report,
         ReportFailure(reportPath, "読み書きの途中でエラーが起きました")},
        {"the owner refused for another reason than the file system's",
         WriteFault{WriteFault::kKeepOwner, 0, ioError}, report,
         ReportFailure(reportPath, "読み書きの途中でエラーが起きました")},
        {"a character without CP932 code in the last piece", std::nullopt, unencodable,
         "レポートに Shift_JIS（CP932）で書けない文字「¦」があります。"},
    };
    // Only a default action is replaced while a temporary has a name.
    DefaultSignalActions();
    const std::vector<void (*)(int)> handlersBefore = SignalHandlers();
    for (bool named : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named temporary" : ""));
            WriteEarlierReport(reportPath);
            FaultySteps steps({.fault = c.fault, .withoutUnnamedFiles = named});
            EXPECT_EQ(WriteReport(reportPath, c.report, steps), c.message);
            ExpectEarlierReportThenNextWriteWorks(reportPath);
            EXPECT_EQ(SignalHandlers(), handlersBefore) << "the earlier actions are back";
        }
    }
}

TEST_F(ReportFileTest, NameThatCanOnlyBeAFolderIsRefusedBeforeAnythingIsMade) {
    fs::create_directory(folder / "sub");
    const std::string isAFolder = "フォルダーです";
    struct Case {
        const char* name;
        fs::path path;
        std::string message;
    };
    const Case kCases[] = {
        {"a folder", folder / "sub", ReportFailure(folder / "sub", isAFolder)},
        {"ending in a slash", folder / "sub/", ReportFailure(folder / "sub/", isAFolder)},
        {"the folder itself", folder / ".", ReportFailure(folder / ".", isAFolder)},
        {"the folder above", folder / "sub/..", ReportFailure(folder / "sub/..", isAFolder)},
        {"empty", "", ReportFailure("", "名前がありません")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A temporary that was made would meet this fault instead.
        FaultySteps steps({.fault = WriteFault{WriteFault::kCreate, 0,
                                               std::make_error_code(std::errc::io_error)}});
        EXPECT_EQ(WriteReport(c.path, report, steps), c.message);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"sub"});
        EXPECT_TRUE(FolderEntries(folder / "sub").empty());
    }
}

TEST_F(ReportFileTest, AttributesTheFileSystemCannotKeepLeaveTheReportWithItsOwn) {
    struct Case {
        const char* name;
        WriteFault::Step step;
        std::errc error;
    };
    const Case kCases[] = {
        {"no owners at all (FAT through FUSE)", WriteFault::kKeepOwner,
         std::errc::function_not_supported},
        {"owners not supported", WriteFault::kKeepOwner, std::errc::operation_not_supported},
        {"an owner unknown to the file system", WriteFault::kKeepOwner,
         std::errc::invalid_argument},
        {"a mode not ours to set", WriteFault::kKeepMode, std::errc::operation_not_permitted},
        {"no modes at all", WriteFault::kKeepMode, std::errc::function_not_supported},
        {"no user attributes for the mark (FAT through FUSE, tmpfs before Linux 6.6)",
         WriteFault::kMark, std::errc::operation_not_supported},
        {"a umask that leaves the owner no write permission, which the mark needs",
         WriteFault::kMark, std::errc::permission_denied},
    };
    const mode_t umaskBefore = umask(022);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteEarlierReport(reportPath);
        FaultySteps steps({.fault = WriteFault{c.step, 0, std::make_error_code(c.error)}});
        EXPECT_EQ(WriteReport(reportPath, report, steps), "");
        ExpectOnly(reportPath, reportBytes);
        // The mode is still kept where only the owner or the mark could not be.
        EXPECT_EQ(StatOf(reportPath).st_mode & 07777,
                  c.step == WriteFault::kKeepMode ? 0644u : 0600u);
    }
    umask(umaskBefore);
}

TEST_F(ReportFileTest, FolderThatCannotBeFlushedAfterTheRenameIsAWarningWithTheNewReport) {
    WriteEarlierReport(reportPath);
    FaultySteps steps({.fault = WriteFault{WriteFault::kFlushFolder, 0,
                                           std::make_error_code(std::errc::io_error)}});
    EXPECT_EQ(WriteReport(reportPath, report, steps),
              "レポートファイル「" + reportPath.string() +
                  "」は書き込みましたが、フォルダーをディスクに書き出せませんでした："
                  "読み書きの途中でエラーが起きました");
    ExpectOnly(reportPath, reportBytes);
}

TEST_F(ReportFileTest, UnnamedFileThatCannotBeNamedIsWrittenAgainUnderAName) {
    WriteEarlierReport(reportPath);
    std::vector<std::string> beforeRename;
    FaultySteps steps(
        {.namingRefused = true, .whileRenaming = [&] { beforeRename = FolderEntries(folder); }});
    EXPECT_EQ(WriteReport(reportPath, report, steps), "");
    ExpectOnly(reportPath, reportBytes);
    EXPECT_EQ(StatOf(reportPath).st_mode & 07777, 0600u);
    ASSERT_EQ(beforeRename.size(), 2u) << "the named temporary beside the report";
}

TEST_F(ReportFileTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
        WriteEarlierReport(reportPath);
        Child child([&](int out) {
            DefaultSignalActions();
            const rlimit limit = {ReportPieceSize() / 2, ReportPieceSize() / 2};
            setrlimit(RLIMIT_FSIZE, &limit);
            FaultySteps steps({.withoutUnnamedFiles = named});
            std::string message = WriteReport(reportPath, report, steps);
            if (write(out, message.data(), message.size()) < 0) _exit(3);
        });
        EXPECT_EQ(child.Read(), ReportFailure(reportPath, "ファイルが大きすぎます"));
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ExpectEarlierReportThenNextWriteWorks(reportPath);
    }
}

TEST_F(ReportFileTest, SignalDuringTheWriteLeavesTheEarlierReportAndNoTemporaryFile) {
    struct Case {
        int signal;
        bool named;  // as on a file system without unnamed files
    };
    // A named temporary cannot outlive SIGKILL's kind of end; an unnamed one has no name to leave.
    const Case kCases[] = {
        {SIGINT, true},  {SIGTERM, true}, {SIGHUP, true},   {SIGQUIT, true},  {SIGUSR1, true},
        {SIGALRM, true}, {SIGXCPU, true}, {SIGTERM, false}, {SIGKILL, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.named ? ", named temporary" : ""));
        WriteEarlierReport(reportPath);
        Child child([&](int out) {
            DefaultSignalActions();
            // SIGQUIT and SIGXCPU dump a core, which is not needed.
            const rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            FaultySteps steps({.withoutUnnamedFiles = c.named, .afterFirstPiece = [out] {
                                   if (write(out, "p", 1) != 1) _exit(3);
                                   for (;;) pause();
                               }});
            WriteReport(reportPath, report, steps);
        });
        ASSERT_EQ(child.Read(1), "p") << "the write did not pause";
        // Half-way: the temporary is in the folder only if it has a name.
        EXPECT_EQ(FolderEntries(folder).size(), c.named ? 2u : 1u);
        kill(child.Pid(), c.signal);
        const int status = child.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        ExpectEarlierReportThenNextWriteWorks(reportPath);
    }
}

// Pauses the write in a child process at one of its steps, telling the parent by a byte.
std::function<void()> PauseTelling(int out) {
    return [out] {
        if (write(out, "p", 1) != 1) _exit(3);
        for (;;) pause();
    };
}

TEST_F(ReportFileTest, SignalDuringARenameThatDoesNotReturnEndsTheRunAndLeavesNoTemporary) {
    for (bool named : {false, true}) {
        for (int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (named ? ", named temporary" : ""));
            WriteEarlierReport(reportPath);
            Child child([&](int out) {
                DefaultSignalActions();
                FaultySteps steps(
                    {.withoutUnnamedFiles = named, .whileRenaming = PauseTelling(out)});
                WriteReport(reportPath, report, steps);
            });
            ASSERT_EQ(child.Read(1), "p") << "the write did not pause";
            kill(child.Pid(), signal);
            const std::optional<int> status = child.WaitAtMost(10);
            ASSERT_TRUE(status) << "the signal did not end the run";
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
            ExpectEarlierReportThenNextWriteWorks(reportPath);
        }
    }
}

TEST_F(ReportFileTest, TemporaryLeftByAKilledRunIsRemovedByTheNextWriteButALiveOneIsKept) {
    struct Case {
        const char* name;
        bool named;
        bool pauseBeforeRename;  // else in the first piece
    };
    const Case kCases[] = {
        {"killed between naming the unnamed file and the rename", false, true},
        {"killed while writing a named temporary", true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteEarlierReport(reportPath);
        Child child([&](int out) {
            StepFaults faults{.withoutUnnamedFiles = c.named};
            (c.pauseBeforeRename ? faults.whileRenaming : faults.afterFirstPiece) =
                PauseTelling(out);
            FaultySteps steps(std::move(faults));
            WriteReport(reportPath, report, steps);
        });
        ASSERT_EQ(child.Read(1), "p") << "the write did not pause";
        ASSERT_EQ(FolderEntries(folder).size(), 2u);
        // The paused run is alive: its temporary stays through a write of another run.
        EXPECT_EQ(WriteReport(reportPath, report), "");
        EXPECT_EQ(FolderEntries(folder).size(), 2u);
        kill(child.Pid(), SIGKILL);
        child.Wait();
        EXPECT_EQ(FolderEntries(folder).size(), 2u) << "SIGKILL left the temporary";
        EXPECT_EQ(WriteReport(reportPath, report), "");
        ExpectOnly(reportPath, reportBytes);
    }
}

// The temporary that a run killed half-way through writing path's report leaves, named from the
// start, and its name.
std::string TemporaryOfAKilledRun(const fs::path& path, const ReportText& report,
                                  StepFaults faults = {}) {
    const std::vector<std::string> before = FolderEntries(path.parent_path());
    {
        Child child([&](int out) {
            faults.withoutUnnamedFiles = true;
            faults.afterFirstPiece = PauseTelling(out);
            FaultySteps steps(std::move(faults));
            WriteReport(path, report, steps);
        });
        EXPECT_EQ(child.Read(1), "p") << "the write did not pause";
    }
    std::vector<std::string> left;
    for (const std::string& name : FolderEntries(path.parent_path())) {
        if (std::find(before.begin(), before.end(), name) == before.end()) left.push_back(name);
    }
    EXPECT_EQ(left.size(), 1u);
    return left.empty() ? "" : left[0];
}

TEST_F(ReportFileTest, OnlyTheTemporariesThatEndedRunsLeftAreRemoved) {
    const fs::path outside = temp.Path() / "outside.txt";
    WriteFileBytes(outside, "a file elsewhere");
    // Every one is kept: files named like temporaries that no run left, a link, names of
    // other forms, a folder.
    const std::vector<std::string> kept = {
        ".hc-00000000000000DD.tmp",  // upper-case digits, which no temporary has
        ".hc-00000000000000aa.tmp",  // a link to a file elsewhere
        ".hc-00000000000000bb.tmp",  // empty, as a live run's named temporary before its lock
        ".hc-00000000000000cc.tmp",  // a folder
        ".hc-00000000000000ff.tmp",  // an earlier report written there with -o
        ".hc-0000000000000ee.tmp",   // fifteen digits
        ".hc-0123456789abcdef.tmp",  // this run's scenario
        "check.txt",
        "notes.tmp",
    };
    WriteFileBytes(folder / kept[0], "bytes");
    fs::create_symlink(outside, folder / kept[1]);
    WriteFileBytes(folder / kept[2], "");
    fs::create_directory(folder / kept[3]);
    EXPECT_EQ(WriteReport(folder / kept[4], report), "");
    WriteFileBytes(folder / kept[5], "bytes");
    WriteFileBytes(folder / kept[6], "Daimyou {\r\n");
    WriteFileBytes(folder / "notes.tmp", "bytes");
    TemporaryOfAKilledRun(reportPath, report);
    EXPECT_EQ(WriteReport(reportPath, report), "");
    EXPECT_EQ(FolderEntries(folder), kept);
    EXPECT_TRUE(ReadFileBytes(folder / kept[4]) == reportBytes) << "the earlier report differs";
    EXPECT_EQ(ReadFileBytes(folder / kept[6]), "Daimyou {\r\n");
    EXPECT_EQ(ReadFileBytes(outside), "a file elsewhere");
}

// Runs body in a child process as the user nobody; its exit status.
int AsNobody(const std::function<bool()>& body) {
    Child child([&](int) {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0) {
            _exit(4);
        }
        _exit(body() ? 0 : 5);
    });
    return child.Wait();
}

TEST_F(ReportFileTest, TemporaryOfAnotherUserOrChangedOrLockedIsKept) {
    struct Case {
        const char* name;
        // Changes the killed run's temporary as the case has it; what the folder then holds
        // besides check.txt.
        std::function<std::vector<std::string>(const std::string& temporary)> change;
        bool asRoot = false;  // the case needs root, to make another user's file
        bool nextWriteAsNobody = false;
    };
    std::optional<int> locked;
    const Case kCases[] = {
        {"as the killed run left it",
         [](const std::string&) { return std::vector<std::string>{}; }},
        {"another user's, to a run of root's",
         [&](const std::string& temporary) {
             EXPECT_EQ(lchown((folder / temporary).c_str(), 65534, 65534), 0);
             return std::vector<std::string>{temporary};
         },
         true},
        {"root's, to a run of nobody's in a folder anyone may write into",
         [&](const std::string& temporary) {
             fs::permissions(folder, fs::perms::all);
             // Readable by anyone, as a report usually is.
             fs::permissions(folder / temporary, fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
             return std::vector<std::string>{temporary};
         },
         true, true},
        {"renamed to another temporary's name",
         [&](const std::string& temporary) {
             fs::rename(folder / temporary, folder / ".hc-00000000000000ee.tmp");
             return std::vector<std::string>{".hc-00000000000000ee.tmp"};
         }},
        {"given a second name",
         [&](const std::string& temporary) {
             fs::create_hard_link(folder / temporary, folder / "copy.txt");
             return std::vector<std::string>{temporary, "copy.txt"};
         }},
        {"left by a run whose file system has no user attributes for the mark",
         [&](const std::string& temporary) {
             fs::remove(folder / temporary);
             return std::vector<std::string>{TemporaryOfAKilledRun(
                 reportPath, report,
                 {.fault = WriteFault{WriteFault::kMark, 0,
                                      std::make_error_code(std::errc::operation_not_supported)}})};
         }},
        {"locked by a live process",
         [&](const std::string& temporary) {
             locked = open((folder / temporary).c_str(), O_RDWR | O_CLOEXEC);
             struct flock lock = {};
             lock.l_type = F_WRLCK;
             lock.l_whence = SEEK_SET;
             EXPECT_EQ(fcntl(*locked, F_OFD_SETLK, &lock), 0);
             return std::vector<std::string>{temporary};
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.asRoot && geteuid() != 0) continue;
        WriteEarlierReport(reportPath);
        std::vector<std::string> expected = c.change(TemporaryOfAKilledRun(reportPath, report));
        if (c.nextWriteAsNobody) {
            EXPECT_EQ(AsNobody([&] { return WriteReport(folder / "nobody.txt", report) == ""; }),
                      0);
            expected.push_back("nobody.txt");
        } else {
            EXPECT_EQ(WriteReport(reportPath, report), "");
        }
        expected.push_back("check.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(folder), expected);
        if (locked) close(*locked);
        locked.reset();
        fs::remove_all(folder);
        fs::create_directory(folder);
    }
}

}  // namespace

// Faults around the check run: a scenario that is gone or unreadable, a report that cannot be
// replaced, a write that fails part-way. Each ends in the failure message with the earlier
// check.txt as it was and no temporary file left, and the next run works normally.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "output/report_file.h"
#include "output/run_check.h"
#include "tests/clean_scenario.h"
#include "tests/fake_host.h"
#include "tests/faulty_replace_steps.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kEarlierReport = "the last good report\r\n";

class RunCheckFaultTest : public testing::Test {
protected:
    RunCheckFaultTest() {
        fs::create_directory(programFolder);
        WriteFileBytes(scenario, kCleanScenario);
        WriteFileBytes(reportPath, kEarlierReport);
    }

    // The run fails with exactly this description, and leaves the program's folder as it was.
    void ExpectFailureThatKeepsTheEarlierReport(const std::string& description,
                                                ReplaceSteps& steps = SystemReplaceSteps()) {
        FakeHost host(programFolder);
        ReportText report;
        EXPECT_FALSE(RunCheck(scenario, host, report, host.FailureBox(), steps));
        EXPECT_EQ(host.failures,
                  std::vector<std::string>{"チェックに失敗しました。\r\n" + description});
        EXPECT_TRUE(host.viewerStarts.empty());
        EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
        if (fs::is_regular_file(reportPath)) {
            EXPECT_EQ(ReadFileBytes(reportPath), kEarlierReport);
        }
    }

    // Once the fault is gone, a run writes the new report as if nothing had happened.
    void ExpectNextRunWorks() {
        FakeHost host(programFolder);
        ReportText report;
        EXPECT_TRUE(RunCheck(scenario, host, report, host.FailureBox()));
        EXPECT_TRUE(host.failures.empty());
        EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
        EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
    }

    std::string ScenarioFailure(const char* verb, const char* reason) const {
        return "シナリオファイル「" + scenario.string() + "」を" + verb + "：" + reason;
    }
    std::string ReportFailure(const std::string& reason) const {
        return "レポートファイル「" + reportPath.string() + "」に書き込めません：" + reason;
    }

    TempFolder temp;
    fs::path programFolder = temp.Path() / "program folder";
    fs::path scenario = temp.Path() / "scenario.snr";
    fs::path reportPath = programFolder / "check.txt";
};

// The window tested that the file exists; these happen to it after that test.
TEST_F(RunCheckFaultTest, ScenarioGoneAfterTheExistenceTestFailsAndKeepsTheReport) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string description;
    };
    const std::vector<Case> kCases = {
        {"removed", [&] { fs::remove(scenario); },
         ScenarioFailure("開けません", "ファイルまたはフォルダーが見つかりません")},
        {"a folder in its place",
         [&] {
             fs::remove(scenario);
             fs::create_directory(scenario);
         },
         // Windows opens no folder as a file; Linux does, and then cannot read it.
         "シナリオファイル「" + scenario.string() + "」はフォルダーです。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.fault();
        ExpectFailureThatKeepsTheEarlierReport(c.description);
        fs::remove_all(scenario);
        WriteFileBytes(scenario, kCleanScenario);
        ExpectNextRunWorks();
        WriteFileBytes(reportPath, kEarlierReport);
    }
}

TEST_F(RunCheckFaultTest, ReportThatCannotBeReplacedIsLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::function<void()> repair;
        std::string description;
    };
    const std::vector<Case> kCases = {
        // Root could replace it, and Windows would refuse to: the mode decides for everyone.
        {"read-only check.txt",
         [&] { fs::permissions(reportPath, fs::perms::owner_read | fs::perms::group_read); },
         [&] { fs::permissions(reportPath, fs::perms::owner_write, fs::perm_options::add); },
         ReportFailure("読み取り専用のファイルです")},
        {"a folder named check.txt",
         [&] {
             fs::remove(reportPath);
             fs::create_directory(reportPath);
         },
         [&] { fs::remove(reportPath); },
         ReportFailure(OsReason("フォルダーです", kWindowsAccessDenied))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(reportPath, kEarlierReport);
        c.fault();
        ExpectFailureThatKeepsTheEarlierReport(c.description);
        c.repair();
        ExpectNextRunWorks();
    }
    // A read-only report keeps its mode through the failed run.
    WriteFileBytes(reportPath, kEarlierReport);
    fs::permissions(reportPath, fs::perms::owner_read);
    ExpectFailureThatKeepsTheEarlierReport(ReportFailure("読み取り専用のファイルです"));
    // Windows reads the read-only attribute back as read access for everyone.
    EXPECT_EQ(fs::status(reportPath).permissions(),
              kOnWindows ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                         : fs::perms::owner_read);
}

// Faults that the file system shows only rarely or only to some users come from faulty steps.
TEST_F(RunCheckFaultTest, WriteThatFailsOnTheWayKeepsTheEarlierReportAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        WriteFault fault;
        const char* reason;
    };
    const Case kCases[] = {
        {"disk full half-way through the report",
         {WriteFault::kWrite, 700, std::make_error_code(std::errc::no_space_on_device)},
         "ディスクの空き容量が足りません"},
        {"disk full before the first byte",
         {WriteFault::kWrite, 0, std::make_error_code(std::errc::no_space_on_device)},
         "ディスクの空き容量が足りません"},
        {"program folder not writable, even for root",
         {WriteFault::kCreate, 0, std::make_error_code(std::errc::permission_denied)},
         "アクセスが拒否されました"},
        {"flushing to the drive fails",
         {WriteFault::kFlush, 0, std::make_error_code(std::errc::io_error)},
         "読み書きの途中でエラーが起きました"},
        {"check.txt held by another program",
         {WriteFault::kRename, 0, std::make_error_code(std::errc::device_or_resource_busy)},
         "ほかのプログラムが使用中です"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FaultySteps steps({.fault = c.fault});
        ExpectFailureThatKeepsTheEarlierReport(ReportFailure(c.reason), steps);
        ExpectNextRunWorks();
        WriteFileBytes(reportPath, kEarlierReport);
    }
}

// Once check.txt is in place the run has succeeded: the window has no place for the warning.
TEST_F(RunCheckFaultTest, FolderThatCannotBeFlushedAfterTheRenameStillShowsTheNewReport) {
    FaultySteps steps({.fault = WriteFault{WriteFault::kFlushFolder, 0,
                                           std::make_error_code(std::errc::io_error)}});
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_TRUE(RunCheck(scenario, host, report, host.FailureBox(), steps));
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(host.viewerStarts, std::vector<fs::path>{reportPath});
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
}

TEST_F(RunCheckFaultTest, ReportThatIsALinkIsReplacedAndWhereItLeadsIsLeftAlone) {
    SKIP_ON_WINDOWS(kNoSymbolicLinks);
    const fs::path elsewhere = temp.Path() / "elsewhere.txt";
    struct Case {
        const char* name;
        fs::perms targetMode;
    };
    // The link's own mode is no file's: a link to a read-only file is replaced as well.
    const Case kCases[] = {
        {"link to a writable file", fs::perms::owner_read | fs::perms::owner_write},
        {"link to a read-only file", fs::perms::owner_read},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(elsewhere);
        WriteFileBytes(elsewhere, "not to be touched");
        fs::permissions(elsewhere, c.targetMode);
        fs::remove(reportPath);
        fs::create_symlink(elsewhere, reportPath);
        ExpectNextRunWorks();
        EXPECT_FALSE(fs::is_symlink(reportPath));
        EXPECT_EQ(ReadFileBytes(elsewhere), "not to be touched");
        EXPECT_EQ(fs::status(elsewhere).permissions(), c.targetMode);
    }
}

// chmod denies nothing to root: these run as an ordinary user through the test
// permission_faults_as_a_user, which starts them as nobody when CTest runs as root.
class RunCheckPermissionFaults : public RunCheckFaultTest {
protected:
    void SetUp() override {
        SKIP_ON_WINDOWS(kNoPosixPermissions);
#ifndef _WIN32
        if (geteuid() != 0) return;
        // Started to be seen as an ordinary user, a run as root shows nothing and must not pass.
        if (std::getenv("HOROMINE_AS_A_USER") != nullptr) FAIL() << "runs as root";
        GTEST_SKIP() << "root is not denied by chmod";
#endif
    }
};

TEST_F(RunCheckPermissionFaults, UnreadableScenarioFailsAndKeepsTheReport) {
    fs::permissions(scenario, fs::perms::none);
    ExpectFailureThatKeepsTheEarlierReport(
        ScenarioFailure("開けません", "アクセスが拒否されました"));
    fs::permissions(scenario, fs::perms::owner_read);
    ExpectNextRunWorks();
}

TEST_F(RunCheckPermissionFaults, ProgramFolderWithoutWriteAccessFailsAndKeepsTheReport) {
    fs::permissions(programFolder, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectFailureThatKeepsTheEarlierReport(ReportFailure("アクセスが拒否されました"));
    fs::permissions(programFolder, fs::perms::owner_all);
    ExpectNextRunWorks();
}

}  // namespace

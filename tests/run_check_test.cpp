// The check run through a fake window: report file, viewer start and the one failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "output/report_file.h"
#include "output/run_check.h"
#include "output/viewer.h"
#include "scenario/check_error.h"
#include "tests/clean_scenario.h"
#include "tests/fake_host.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding a program folder, one scenario that passes and
// one that breaks on a short row. A test hands RunCheck a scenario and a FakeHost, then judges the
// run by its return value, the bytes left on disk and what the host recorded: viewer starts, busy
// calls and failure messages. The ViewerTest cases after the fixture call the viewer functions
// directly, and those that start a real process are built only where _WIN32 is not defined.
class RunCheckTest : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the paths can already be used
    // here.
    RunCheckTest() {
        fs::create_directory(programFolder);
        WriteFileBytes(goodScenario, kCleanScenario);
        // The castle row is the third line and has two fields, which gives the "3行目" and the count
        // of 2 in the failure message.
        WriteFileBytes(badScenario, Cp932("StartYear: 1560\r\nShiro {\r\nS01, 城\r\n}\r\n"));
    }

    // Must stay the first member: the paths below are built from temp.Path() in order of
    // declaration.
    TempFolder temp;
    fs::path programFolder = temp.Path() / "program folder";
    fs::path goodScenario = temp.Path() / "good.snr";
    fs::path badScenario = temp.Path() / "bad.snr";
    // Not created by the fixture; a test that needs an earlier report writes it first.
    fs::path reportPath = programFolder / "check.txt";
};

TEST_F(RunCheckTest, SuccessfulRunWritesCheckTxtAndStartsTheViewerOnce) {
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_TRUE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
    // The text kept in memory is the file's content in UTF-8 without the last line end, so one is
    // added before comparing.
    EXPECT_EQ(report.text + "\r\n", Utf8(kCleanReport));
    EXPECT_EQ(host.viewerStarts, std::vector<fs::path>{reportPath});
    // Busy is switched on once and off once, in that order.
    EXPECT_EQ(host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.failures.empty());
    // Listing the whole folder also shows that no temporary file stayed behind.
    EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
}

// Both runs share one host and one ReportText, so text left over from the first run would show up
// in the second file.
TEST_F(RunCheckTest, SecondRunReplacesTheReportAndStartsTheViewerAgain) {
    WriteFileBytes(reportPath, "an older report");
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_TRUE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_TRUE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
    EXPECT_EQ(host.viewerStarts.size(), 2u);
    EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
}

TEST_F(RunCheckTest, FailedRunShowsOneMessageAndLeavesTheEarlierReport) {
    WriteFileBytes(reportPath, "the last good report");
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_FALSE(RunCheck(badScenario, host, report, host.FailureBox()));
    // Comparing with a one-element list checks the number of messages as well as the wording.
    EXPECT_EQ(host.failures,
              std::vector<std::string>{"チェックに失敗しました。\r\n3行目：城（Shiro）の行には"
                                       "フィールドが20個必要ですが、2個しかありません。"});
    EXPECT_TRUE(host.viewerStarts.empty());
    // The old bytes must survive, so a run may not touch the report before the scenario has been
    // read and checked.
    EXPECT_EQ(ReadFileBytes(reportPath), "the last good report");
    EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});

    // Nothing stays open or half-done: the next run works normally.
    EXPECT_TRUE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
}

TEST_F(RunCheckTest, CheckThatFindsItsTableEmptyFailsTheRunWithoutAReport) {
    WriteFileBytes(reportPath, "the last good report");
    const fs::path withoutBushou = temp.Path() / "without bushou.snr";
    // These rows read without error: the castle has its 20 fields, its owner D1 exists and its
    // route joins S1 to itself. With no Bushou section, the failure has to come from a check and
    // not from a malformed line.
    WriteFileBytes(withoutBushou,
                   Cp932("Daimyou {\r\nD1, 家\r\n}\r\nShiro {\r\nS1, 城, A, 0, 0, 0, 0, 0, 0, "
                         "0, 0, 0, 0, NO, 0, 0, NO, 0, 0, D1\r\n}\r\nShiroConnect {\r\nS1, S1, "
                         "LAND\r\n}\r\n"));
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_FALSE(RunCheck(withoutBushou, host, report, host.FailureBox()));
    EXPECT_EQ(host.failures,
              std::vector<std::string>{
                  "チェックに失敗しました。\r\nシナリオに武将（Bushou）の行が一つもありません。"});
    EXPECT_TRUE(host.viewerStarts.empty());
    EXPECT_EQ(ReadFileBytes(reportPath), "the last good report");
    EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
}

TEST_F(RunCheckTest, MissingScenarioFailsWithTheSystemsReason) {
    FakeHost host(programFolder);
    ReportText report;
    fs::path missing = temp.Path() / "missing.snr";
    EXPECT_FALSE(RunCheck(missing, host, report, host.FailureBox()));
    EXPECT_EQ(host.failures,
              std::vector<std::string>{"チェックに失敗しました。\r\nシナリオファイル「" +
                                       missing.string() +
                                       "」を開けません：ファイルまたはフォルダーが見つかりません"});
    // No earlier report was written in this test, so a failed run must not create one.
    EXPECT_FALSE(fs::exists(reportPath));
}

TEST_F(RunCheckTest, ViewerThatCannotStartFailsAfterTheReportIsWritten) {
    FakeHost host(programFolder);
    host.viewerFails = true;
    ReportText report;
    EXPECT_FALSE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_EQ(host.failures,
              std::vector<std::string>{"チェックに失敗しました。\r\nビューアーを起動できません。"});
    // The report is complete although the run returns false, because the viewer starts after the
    // write.
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
}

// Two ways for the write itself to fail. The expected reason goes through OsReason with a Windows
// error code, as the systems word these failures differently.
TEST_F(RunCheckTest, ReportThatCannotBeWrittenFailsAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::path folder;
        std::string reason;
    };
    fs::path folderInPlaceOfReport = temp.Path() / "folder in place";
    // Creates the outer folder and, inside it, a directory that occupies the report's name.
    fs::create_directories(folderInPlaceOfReport / "check.txt");
    const Case kCases[] = {
        {"missing program folder", temp.Path() / "no such folder",
         OsReason("ファイルまたはフォルダーが見つかりません", kWindowsPathNotFound)},
        {"a folder named check.txt", folderInPlaceOfReport,
         OsReason("フォルダーです", kWindowsAccessDenied)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the failure list at one message.
        FakeHost host(c.folder);
        ReportText report;
        EXPECT_FALSE(RunCheck(goodScenario, host, report, host.FailureBox()));
        EXPECT_EQ(host.failures,
                  std::vector<std::string>{"チェックに失敗しました。\r\nレポートファイル「" +
                                           (c.folder / "check.txt").string() +
                                           "」に書き込めません：" + c.reason});
        EXPECT_TRUE(host.viewerStarts.empty());
    }
    // Only this case has a folder to list. The single entry shows that nothing temporary remains,
    // and the next check that the directory was not replaced by a file.
    EXPECT_EQ(FolderEntries(folderInPlaceOfReport), std::vector<std::string>{"check.txt"});
    EXPECT_TRUE(fs::is_directory(folderInPlaceOfReport / "check.txt"));
}

TEST_F(RunCheckTest, ReportThatIsASymbolicLinkIsReplacedNotFollowed) {
    SKIP_ON_WINDOWS(kNoSymbolicLinks);
    fs::path elsewhere = temp.Path() / "elsewhere.txt";
    WriteFileBytes(elsewhere, "not to be touched");
    fs::create_symlink(elsewhere, reportPath);
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_TRUE(RunCheck(goodScenario, host, report, host.FailureBox()));
    // is_symlink looks at the link itself, while reading the bytes would follow it. Both checks
    // are needed to tell a replaced link from one written through.
    EXPECT_FALSE(fs::is_symlink(reportPath));
    EXPECT_EQ(ReadFileBytes(reportPath), kCleanReport);
    EXPECT_EQ(ReadFileBytes(elsewhere), "not to be touched");
}

TEST_F(RunCheckTest, PipeInPlaceOfTheReportIsLeftAlone) {
    SKIP_ON_WINDOWS("a named pipe has no place among files there");
#ifndef _WIN32
    // Opening a pipe for writing normally blocks until someone reads it, and nobody does here, so
    // a run that simply opened the report could hang. Without the pipe the later checks mean
    // nothing, hence ASSERT.
    ASSERT_EQ(mkfifo(reportPath.c_str(), 0600), 0);
    FakeHost host(programFolder);
    ReportText report;
    EXPECT_FALSE(RunCheck(goodScenario, host, report, host.FailureBox()));
    EXPECT_EQ(host.failures,
              std::vector<std::string>{"チェックに失敗しました。\r\nレポートファイル「" +
                                       reportPath.string() +
                                       "」に書き込めません：通常のファイルではありません"});
    EXPECT_TRUE(fs::is_fifo(reportPath));
    EXPECT_EQ(FolderEntries(programFolder), std::vector<std::string>{"check.txt"});
#endif
}

// Checks just the command line text and starts nothing, so it runs on all systems. The folder name
// contains a space, which would split the path without the quotes.
TEST(ViewerTest, NotepadGetsTheReportPathInQuotes) {
    EXPECT_EQ(NotepadCommandLine("C:\\Program Files\\ほろみね\\check.txt"),
              "notepad.exe \"C:\\Program Files\\ほろみね\\check.txt\"");
}

#ifndef _WIN32

// Polls up to 200 times at 50 ms, about ten seconds, then gives up with false.
bool WaitForFile(const fs::path& path) {
    for (int i = 0; i < 200; ++i) {
        // The shell creates the output file empty before printf fills it, so existence alone would
        // let a test read too early.
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ViewerTest, StartsTheViewerBesideTheProgramWithoutAShellAndTheReportPathWhole) {
    TempFolder temp;
    // A viewer that writes down the one argument it was given, found only in the program folder.
    const fs::path viewer = temp.Path() / "horomine-report-viewer";
    // The script writes the argument count, a bar and the first argument to a file named after
    // itself, which places the result beside the viewer.
    WriteFileBytes(viewer, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.argument\"\n");
    fs::permissions(viewer, fs::perms::owner_all);
    // Were a shell to see the path, the ";" and "$(...)" would run as commands.
    const fs::path report = "/a folder/with spaces; $(touch injected) 'q'/check.txt";
    StartReportViewer(temp.Path(), report);
    const fs::path out = temp.Path() / "horomine-report-viewer.argument";
    // The viewer is a separate process and may still be writing when StartReportViewer returns.
    ASSERT_TRUE(WaitForFile(out));
    // The leading 1 shows that the spaces and quotes did not split the path into several
    // arguments.
    EXPECT_EQ(ReadFileBytes(out), "1|" + report.string());
    EXPECT_FALSE(fs::exists("injected"));
}

TEST(ViewerTest, ViewerThatCannotStartIsAnError) {
    TempFolder temp;
    try {
        // The folder is empty, so there is no viewer to start and the call has to throw; returning
        // normally reaches ADD_FAILURE.
        StartReportViewer(temp.Path(), temp.Path() / "check.txt");
        ADD_FAILURE() << "no error";
    } catch (const CheckError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "レポートを表示するプログラム「" +
                      (temp.Path() / "horomine-report-viewer").string() +
                      "」を起動できません：ファイルまたはフォルダーが見つかりません");
    }
}

#endif

}  // namespace

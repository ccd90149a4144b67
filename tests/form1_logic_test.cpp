// Form1's handlers over a fake view: the decisions both windows share.
#include "app/form1_logic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/system_desktop.h"
#include "scenario/check_error.h"
#include "scenario/text.h"
#include "tests/fake_host.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// TEST_DATA_DIR comes from the build. Scenarios in this folder are checked where they lie, and the
// expected reports and error texts beside them are read for comparison.
const fs::path kDataFolder = fs::path(TEST_DATA_DIR) / "cli";

// One message as it was shown. The texts are owned strings because ShowMessage receives only
// views, which need not outlive the call.
struct Shown {
    MessageIcon icon;
    std::string caption;
    std::string text;
    bool busy;  // whether the busy pointer was on when it showed
};

// The desktop of the run: the program folder and the viewer as the test says, the pointer recorded.
class FakeDesktop : public Desktop {
public:
    // Keeps just the latest state; FakeView::ShowMessage and StartViewer sample it at the moment
    // they are called.
    void SetBusy(bool on) override { busy = on; }
    fs::path ProgramFolder() override { return programFolder; }
    void StartViewer(const fs::path& reportPath) override {
        // Recorded before the possible throw, so a start that fails still counts as a start.
        viewerStarts.push_back(reportPath);
        busyWhileStarting = busy;
        if (viewerFails) throw CheckError("ビューアーを起動できません。");
    }

    bool busy = false;
    bool busyWhileStarting = false;
    bool viewerFails = false;
    fs::path programFolder;
    std::vector<fs::path> viewerStarts;
};

// Records what the handlers asked of the window and answers the dialog as the test says.
class FakeView : public Form1View {
public:
    // Holds a reference, so the desktop must be constructed before the view and outlive it.
    explicit FakeView(const FakeDesktop& desktop) : desktop(desktop) {}

    BoxText PathBoxText() override { return box; }
    void SetPathBoxText(const BoxText& text) override { box = text; }
    void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) override {
        // Copies the pointer's state now: by the time a test looks, the handler has returned and
        // the state at showing time would be lost.
        messages.push_back({icon, std::string(caption), std::string(text), desktop.busy});
    }
    // Notes the folder it was asked to open in, then gives dialogAnswer; while that is unset the
    // dialog counts as cancelled.
    std::optional<BoxText> ChooseScenarioFile(const fs::path& startFolder) override {
        dialogFolders.push_back(startFolder);
        return dialogAnswer;
    }
    ScreenRect ScreenArea() override { return screen; }
    ScreenRect OuterPlace() override { return outer; }
    // Only the corner moves. The size in outer stays as the test set it.
    void MoveOuterTo(int left, int top) override {
        outer.left = left;
        outer.top = top;
    }
    void CloseWindow() override { ++closes; }

    const FakeDesktop& desktop;
    BoxText box;
    std::optional<BoxText> dialogAnswer;
    std::vector<fs::path> dialogFolders;
    std::vector<Shown> messages;
    ScreenRect screen{};
    ScreenRect outer{};
    int closes = 0;
};

// GoogleTest builds a new fixture for each TEST_F, so messages, viewer starts and the form's own
// state carry over between the cases of one test but not between tests.
class Form1LogicTest : public ::testing::Test {
protected:
    Form1LogicTest() {
        // A subfolder, so that scenarios and links a test puts directly into temp don't show up
        // among the program folder's entries.
        desktop.programFolder = temp.Path() / "program";
        fs::create_directory(desktop.programFolder);
    }

    // The order matters: view binds to desktop, and form to both. Destruction runs backwards, so
    // temp outlives everything that uses its paths.
    TempFolder temp;
    FakeDesktop desktop;
    FakeView view{desktop};
    Form1Logic form{view, desktop};
};

TEST_F(Form1LogicTest, CheckRejectsWhatNamesNoOrdinaryFile) {
    const std::string empty = "カザリオンシナリオを選択してください";
    const std::string missing = "指定されたファイルが存在しません";
    // The part before the NUL names a scenario that exists. Were the text cut at the NUL, as a C
    // string is, the check would run instead of reporting a missing file.
    BoxText withNul = (kDataFolder / "clean.snr").native();
    withNul.push_back(BoxText::value_type{});
    const struct {
        const char* name;
        BoxText text;
        std::string message;
    } kCases[] = {
        {"empty box", BoxText(), empty},
        {"missing file", (desktop.programFolder / "none.snr").native(), missing},
        {"folder", desktop.programFolder.native(), missing},
        {"spaces only", fs::path("   ").native(), missing},
        {"NUL in the name", withNul, missing},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        // Emptied for each case, so that the count of one below belongs to this press alone.
        view.messages.clear();
        view.box = testCase.text;
        form.cmdCheck_Click();
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(view.messages[0].caption, "ほろみねチェッカー");
        EXPECT_EQ(view.messages[0].text, testCase.message);
        EXPECT_EQ(view.box, testCase.text);
    }
    // Looked at once after the loop: neither the report nor viewerStarts is cleared between cases,
    // so a run started by any of them would show here.
    EXPECT_FALSE(fs::exists(desktop.programFolder / "check.txt"));
    EXPECT_TRUE(desktop.viewerStarts.empty());
}

TEST_F(Form1LogicTest, EachCheckRunsOnTheTextUnchangedAndShowsTheReport) {
    // A typed path may name a file of any extension.
    fs::path scenario = temp.Path() / "シナリオ.txt";
    // The copy has another name, extension and folder than findings.snr, yet its report must match
    // the expected one byte for byte.
    WriteFileBytes(scenario, ReadFileBytes(kDataFolder / "findings.snr"));
    view.box = scenario.native();
    const fs::path report = desktop.programFolder / "check.txt";
    // The second press meets the check.txt of the first and must leave the same bytes, not a
    // longer file. viewerStarts grows along: one entry after press 1, two equal entries after
    // press 2.
    for (std::size_t press = 1; press <= 2; ++press) {
        form.cmdCheck_Click();
        EXPECT_EQ(ReadFileBytes(report), ReadFileBytes(kDataFolder / "findings.expected.report"));
        EXPECT_EQ(desktop.viewerStarts, std::vector<fs::path>(press, report));
        EXPECT_TRUE(desktop.busyWhileStarting);
        EXPECT_FALSE(desktop.busy);
        EXPECT_TRUE(view.messages.empty());
        EXPECT_EQ(view.box, scenario.native());
        EXPECT_TRUE(form.Report().hasEntryLines);
    }
}

TEST_F(Form1LogicTest, PathInOnePairOfQuotesIsTheFileWhereNoFileNameHoldsQuotes) {
    const BoxText scenario = (kDataFolder / "findings.snr").native();
    // Going through fs::path gives the platform's native string type, wide on Windows and narrow
    // elsewhere, so the pieces can be joined to the scenario's path.
    const BoxText quote = fs::path("\"").native();
    const BoxText spaces = fs::path("  ").native();
    const struct {
        const char* name;
        BoxText text;
        // Holds for Windows only; on other systems every case is expected to end in the
        // missing-file message.
        bool runsOnWindows;
    } kCases[] = {
        {"pasted copy of the path", quote + scenario + quote, true},
        {"spaces around the quotes", spaces + quote + scenario + quote + spaces, true},
        {"opening quote only", quote + scenario, false},
        {"two pairs", quote + quote + scenario + quote + quote, false},
        {"quotes around nothing", quote + quote, false},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        view.messages.clear();
        desktop.viewerStarts.clear();
        view.box = testCase.text;
        // Browse opens in the folder of the file that a check runs on, and only then there.
        view.dialogFolders.clear();
        // dialogAnswer is unset, so this is a cancelled dialog and the text is still in the box
        // for the check below.
        form.cmdBrowse_Click();
        const bool named = kOnWindows && testCase.runsOnWindows;
        ASSERT_EQ(view.dialogFolders.size(), 1u);
        // Compares two truths, so it tests both directions: the data folder must be chosen when
        // the text names the file, and must not be otherwise.
        EXPECT_EQ(view.dialogFolders[0] == fs::absolute(kDataFolder), named)
            << view.dialogFolders[0];
        form.cmdCheck_Click();
        EXPECT_EQ(view.box, testCase.text);
        if (named) {
            EXPECT_TRUE(view.messages.empty());
            EXPECT_EQ(desktop.viewerStarts.size(), 1u);
            EXPECT_TRUE(form.Report().hasEntryLines);
        } else {
            // A POSIX file name may hold quotes: the text names the file with them, which is none.
            ASSERT_EQ(view.messages.size(), 1u);
            EXPECT_EQ(view.messages[0].text, "指定されたファイルが存在しません");
            EXPECT_TRUE(desktop.viewerStarts.empty());
        }
    }
}

TEST_F(Form1LogicTest, FailedRunShowsTheCriticalMessageAfterThePointerIsBack) {
    // The command line's message of the same scenario, its two lines as the box shows them; a
    // scenario saved as UTF-8 is told so in the same words.
    for (const std::string name : {"not-shift-jis", "saved-as-utf-8"}) {
        SCOPED_TRACE(name);
        std::string expected = ReadFileBytes(kDataFolder / (name + ".expected.err"));
        // Turns the file's text into the box's: "a\nb\n" loses its last line end and becomes
        // "a\nb", then "a\r\nb". The expected file must hold two lines, since replace throws when
        // find meets no line end.
        expected.pop_back();
        expected.replace(expected.find('\n'), 1, "\r\n");
        view.messages.clear();
        view.box = (kDataFolder / (name + ".snr")).native();
        form.cmdCheck_Click();
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].icon, MessageIcon::Critical);
        EXPECT_EQ(view.messages[0].caption, "ほろみねチェッカー");
        EXPECT_EQ(view.messages[0].text, expected);
        EXPECT_FALSE(view.messages[0].busy);
        // Has to stand before the viewer case below, which gets as far as starting the viewer on
        // its report.
        EXPECT_FALSE(fs::exists(desktop.programFolder / "check.txt"));
    }

    view.messages.clear();
    // StartViewer now throws a CheckError, whose description becomes the second line of the
    // message.
    desktop.viewerFails = true;
    view.box = (kDataFolder / "clean.snr").native();
    form.cmdCheck_Click();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "チェックに失敗しました。\r\nビューアーを起動できません。");
    EXPECT_FALSE(view.messages[0].busy);
}

TEST_F(Form1LogicTest, ScenarioThatIsTheReportFileFailsAndIsLeftAsItWas) {
    const fs::path report = desktop.programFolder / "check.txt";
    const std::string scenarioBytes = ReadFileBytes(kDataFolder / "clean.snr");
    // The report's place is filled with a valid scenario first, so only the clash of the two files
    // can make the check fail.
    WriteFileBytes(report, scenarioBytes);
    struct Case {
        const char* name;
        fs::path scenario;
    };
    std::vector<Case> cases = {
        {"check.txt itself", report},
        {"check.txt through another folder",
         temp.Path() / "program" / ".." / "program" / "check.txt"},
        {"a hard link to check.txt", temp.Path() / "hard link.snr"},
    };
    // A hard link shares no path with check.txt, so comparing path texts, even normalised ones,
    // would not find the clash. It needs the report to exist already, and back() must still be the
    // hard link's case.
    fs::create_hard_link(report, cases.back().scenario);
    // Creating a symbolic link on Windows can need a special privilege, so the case is left out
    // there.
    if (!kOnWindows) {
        cases.push_back({"a symbolic link to check.txt", temp.Path() / "symbolic link.snr"});
        fs::create_symlink(report, cases.back().scenario);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.messages.clear();
        view.box = c.scenario.native();
        form.cmdCheck_Click();
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].icon, MessageIcon::Critical);
        // The report is named by its own path, but the scenario as it was typed, with its ".." or
        // link name.
        EXPECT_EQ(view.messages[0].text, "チェックに失敗しました。\r\nレポートファイル「" +
                                             PathText(report) + "」はシナリオファイル「" +
                                             PathText(c.scenario) + "」と同じファイルです。");
        EXPECT_FALSE(view.messages[0].busy);
        EXPECT_EQ(ReadFileBytes(report), scenarioBytes);
        EXPECT_TRUE(desktop.viewerStarts.empty());
        EXPECT_FALSE(form.Report().hasEntryLines);
    }
    // The links lie one folder up, so a leftover temporary file would be the only other entry
    // here.
    EXPECT_EQ(FolderEntries(desktop.programFolder), std::vector<std::string>{"check.txt"});
}

TEST_F(Form1LogicTest, DropPutsTheFirstFileIntoTheBoxAndRunsNothing) {
    view.box = fs::path("typed").native();
    // A drop without files must leave the typed text alone.
    form.Form_OLEDragDrop({});
    EXPECT_EQ(view.box, fs::path("typed").native());
    // A folder or a file of any kind is taken as it is.
    const std::vector<BoxText> files = {desktop.programFolder.native(), fs::path("b.snr").native(),
                                        fs::path("c.txt").native()};
    form.txtPath_OLEDragDrop(files);
    EXPECT_EQ(view.box, desktop.programFolder.native());
    // Cleared so that the second handler has to fill the box itself, and the first one's result
    // can't pass for it.
    view.box.clear();
    form.Form_OLEDragDrop(files);
    EXPECT_EQ(view.box, desktop.programFolder.native());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(desktop.viewerStarts.empty());
}

TEST_F(Form1LogicTest, BrowseOpensInTheTypedFolderAndCancelKeepsTheText) {
    // The file doesn't exist but its folder does, which is enough for the dialog to open there.
    const BoxText typed = (desktop.programFolder / "typed by hand.snr").native();
    view.box = typed;
    form.cmdBrowse_Click();
    EXPECT_EQ(view.box, typed);
    view.box = fs::path("no such folder/x.snr").native();
    form.cmdBrowse_Click();
    // In order of the two calls: the existing folder, then an empty path for the folder that
    // doesn't exist.
    EXPECT_EQ(view.dialogFolders, (std::vector<fs::path>{desktop.programFolder, fs::path()}));

    view.dialogAnswer = (kDataFolder / "clean.snr").native();
    form.cmdBrowse_Click();
    EXPECT_EQ(view.box, *view.dialogAnswer);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(Form1LogicTest, FirstShowCentresTheOuterSizeAndCloseClosesTheWindow) {
    // Left, top, width and height. The left edge of 100 sets the screen off from the origin, so
    // centring that ignored it would give 314 and not 414.
    view.screen = {100, 0, 1281, 1024};
    view.outer = {0, 0, 652, 155};
    EXPECT_TRUE(form.Showing());
    // (1281 - 652) / 2 = 314.5 and (1024 - 155) / 2 = 434.5, from the screen's own corner.
    EXPECT_EQ(view.outer.left, 414);
    // 434.5 loses its fraction, as 414.5 does for the left edge.
    EXPECT_EQ(view.outer.top, 434);
    // Shown again, the window stays where it was put.
    view.outer.left = 10;
    EXPECT_FALSE(form.Showing());
    EXPECT_EQ(view.outer.left, 10);
    form.cmdClose_Click();
    EXPECT_EQ(view.closes, 1);
}

TEST(SystemDesktopTest, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    // The busy pointer is the toolkit's.
    struct WithoutPointer : SystemDesktop {
        void SetBusy(bool) override {}
    } desktop;
    // Asks whether both paths lead to the same folder, so a different spelling or a link on the
    // way doesn't matter.
    EXPECT_TRUE(fs::equivalent(desktop.ProgramFolder(), fs::path(TEST_PROGRAM_FOLDER)));
}

}  // namespace

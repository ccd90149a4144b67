// The Win32 Form1 in process, on a display, with the dialog, the message boxes and Notepad faked.
#include "app/win32/form1.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/resource.h"
#include "scenario/check_error.h"
#include "scenario/utf16.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataFolder = fs::path(TEST_DATA_DIR) / "cli";

// LoadCursorW gives the shared handle of a system cursor, so comparing handles is enough.
bool BusyPointerShown() { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }

// One message as the fakes saw it. The owner is null when it came through ShowStartFailure, which
// is given no window.
struct Shown {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
    bool busy;  // whether the busy pointer was on when it showed
};

// Holds copies of the texts, because OPENFILENAMEW merely points at them and they need not outlive
// the call.
struct DialogSeen {
    std::wstring title;
    std::vector<std::wstring> filter;  // its NUL-ended texts
    DWORD flags;
    DWORD bufferLength;
    std::wstring startFolder;
};

// Records the window's dialogs and messages and answers the dialog as the test says.
class FakeEnvironment : public Win32Environment {
public:
    bool ChooseFile(OPENFILENAMEW& dialog) override {
        DialogSeen seen{dialog.lpstrTitle, {}, dialog.Flags, dialog.nMaxFile,
                        dialog.lpstrInitialDir != nullptr ? dialog.lpstrInitialDir : L""};
        // The filter is a run of NUL-ended texts closed by an empty one. Adding 1 to the length
        // steps over a text's NUL, and the loop ends when it lands on the closing NUL, so a name
        // and its pattern give two entries.
        for (const wchar_t* text = dialog.lpstrFilter; *text != L'\0'; text += wcslen(text) + 1) {
            seen.filter.emplace_back(text);
        }
        dialogs.push_back(seen);
        // False is the answer of a cancelled dialog, and the file buffer is left as the window
        // filled it.
        if (!dialogAnswer) return false;
        wcscpy(dialog.lpstrFile, dialogAnswer->c_str());
        return true;
    }
    void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT type) override {
        messages.push_back({owner, text, caption, type, BusyPointerShown()});
    }
    void ShowStartFailure(const std::wstring& text, const std::wstring& caption) override {
        // The call passes no flags, so the fake enters those of an error box itself, the same that
        // a failed check uses.
        messages.push_back({nullptr, text, caption, MB_OK | MB_ICONERROR, BusyPointerShown()});
    }

    std::optional<std::wstring> dialogAnswer;
    std::vector<DialogSeen> dialogs;
    std::vector<Shown> messages;
};

// The wait cursor of the Win32 desktop over a program folder and a viewer start that the test
// sets and records.
class FakeDesktop : public Win32Desktop {
public:
    fs::path ProgramFolder() override { return programFolder; }
    // Records the start before it may throw. busyWhileStarting holds the pointer's state at the
    // latest start.
    void StartViewer(const fs::path& reportPath) override {
        viewerStarts.push_back(reportPath);
        busyWhileStarting = BusyPointerShown();
        if (viewerFails) throw CheckError("ビューアーを起動できません。");
    }

    // Has to be set before a check writes its report. The start test leaves it empty, since no
    // window is made there.
    fs::path programFolder;
    std::vector<fs::path> viewerStarts;
    bool busyWhileStarting = false;
    bool viewerFails = false;
};

std::wstring TextOf(HWND window) {
    // The buffer has one place more than the text for the NUL that GetWindowTextW writes, and the
    // resize to the count it returns cuts that off again. A text of 5 characters gets a buffer of
    // 6 and ends as 5.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

void SetBoxText(HWND box, const std::wstring& text) {
    // SendMessageW returns after the box has handled the text, so the pointer has to stay good
    // just for the call.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Handles what is queued for the thread's windows, as the message loop would.
void PumpMessages() {
    MSG message;
    // PeekMessageW returns at once when the queue is empty, where GetMessageW would wait, so the
    // loop ends as soon as there is nothing left to handle.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message is taken off the queue and dropped, so one left by a closed window
        // cannot end the message loop of a later test.
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps messages until done() holds, or a generous time has passed; the first window of a new
// Wine prefix takes long to come up.
template <typename Condition>
bool PumpUntil(Condition done) {
    // The unsigned subtraction stays right when the tick count wraps to zero: from 0xFFFFFFF0 to
    // 0x10 it gives 0x20, which is 32 milliseconds.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
        PumpMessages();
        if (done()) return true;
        // Sleeps until input arrives, but for 20 milliseconds at most, because done() may come to
        // hold without any message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // One last look, for a condition that came to hold during the final wait.
    return done();
}

// A drop of files as the shell delivers it: a DROPFILES block of wide names in global memory.
HDROP DropOf(const std::vector<std::wstring>& files) {
    // Starts at 1 for the NUL that closes the list after the last name's own NUL. For "ab" and "c"
    // the count is 1 + 3 + 2 = 6.
    std::size_t characters = 1;
    for (const std::wstring& file : files) characters += file.size() + 1;
    // GHND gives zeroed memory, so the closing NUL and the fields of the header that are not set
    // below need no writing.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* block = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset in bytes from the start of the block to the first name, which here follows the
    // header directly.
    block->pFiles = sizeof(DROPFILES);
    block->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(block + 1);
    for (const std::wstring& file : files) {
        std::memcpy(names, file.c_str(), (file.size() + 1) * sizeof(wchar_t));
        names += file.size() + 1;
    }
    GlobalUnlock(memory);
    // The block is not freed here: releasing it with DragFinish is up to the window that receives
    // the WM_DROPFILES.
    return static_cast<HDROP>(memory);
}

RECT PlaceIn(HWND parent, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // A RECT is two points in a row, so a count of 2 maps both its corners from the screen to the
    // parent's client area.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

class Form1Win32Test : public ::testing::Test {
protected:
    Form1Win32Test() {
        // The members are built before this body runs, so the form already exists when the folder
        // is set. This works because the form asks the desktop for the folder later, when a check
        // needs it.
        desktop.programFolder = temp.Path() / "program";
        fs::create_directory(desktop.programFolder);
    }
    HWND Window() const { return form.Handle(); }
    UINT Dpi() const { return GetDpiForWindow(form.Handle()); }
    // BM_CLICK is sent and not posted, so the button's work is finished when Click returns and the
    // test can look at the results at once.
    void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

    TempFolder temp;
    FakeEnvironment environment;
    FakeDesktop desktop;
    // Declared last, so it is built from finished fakes and destroyed before them and before the
    // temporary folder.
    Form1 form{environment, desktop};
};

TEST_F(Form1Win32Test, WindowHasItsCaptionIconFrameAndClientSize) {
    EXPECT_EQ(TextOf(Window()), L"カザリオンシナリオ 整合性確認ツール「ほろみねチェッカー」");
    EXPECT_NE(GetClassLongPtrW(Window(), GCLP_HICON), 0u);
    LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    // Without the thick frame the window has no border to drag, and without the maximize box its
    // size stays fixed.
    EXPECT_FALSE(style & WS_THICKFRAME);
    RECT client{};
    GetClientRect(Window(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
    EXPECT_EQ(client.right, Scaled(646, Dpi()));
    EXPECT_EQ(client.bottom, Scaled(126, Dpi()));
    // A 150 % screen has the window at 969 × 189 pixels, its font at 23.
    EXPECT_EQ(Scaled(646, 144), 969);
    EXPECT_EQ(Scaled(126, 144), 189);
    // A negative height asks Windows for the height of the characters and not of their cells. At
    // 144 dots per inch 15 pixels become 22.5, which is rounded to 23.
    EXPECT_EQ(FontHeight(96), -15);
    EXPECT_EQ(FontHeight(144), -23);
    // The shell delivers WM_DROPFILES to windows that carry this style, so the path box needs it
    // as well as the window around it.
    EXPECT_TRUE(GetWindowLongPtrW(Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(GetWindowLongPtrW(form.txtPath, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

// The tests carry the program's resources: its icon and its manifest (its version, every
// program's, is read from the programs themselves).
TEST(Form1Win32Resources, IconAndManifestAreThePrograms) {
    // A null name gives the module of the running program, here the test program itself.
    HMODULE program = GetModuleHandleW(nullptr);
    EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(IDI_PROGRAM), RT_GROUP_ICON), nullptr);

    // 1 is the resource number under which Windows looks for a program's own manifest.
    HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    // A resource has no closing NUL to rely on, so the length of the text is taken from
    // SizeofResource.
    std::string xml(static_cast<const char*>(LockResource(LoadResource(program, manifest))),
                    SizeofResource(program, manifest));
    // The parts are searched for letter by letter, so a change of spacing or attribute order in
    // the manifest has to be made here too.
    for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
                             "level=\"asInvoker\""}) {
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    }
}

// A window that cannot be made ends the program with its message, instead of a crash: here the
// class of Form1 is one whose windows refuse to be created.
TEST(Form1Win32Start, WindowThatCannotBeMadeShowsTheFailureAndEndsWithStatusOne) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A test before may have registered the real class; its windows are gone.
    UnregisterClassW(kForm1ClassName, instance);
    WNDCLASSEXW refusing{};
    refusing.cbSize = sizeof refusing;
    refusing.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Answering WM_NCCREATE with FALSE makes the creation of the window fail, and the error
        // set just before it supplies the reason that the message has to give.
        if (message == WM_NCCREATE) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    refusing.hInstance = instance;
    refusing.lpszClassName = kForm1ClassName;
    // The class is registered before RunProgram, so the program finds its class name already taken
    // by windows that refuse.
    ASSERT_NE(RegisterClassExW(&refusing), 0);
    FakeEnvironment environment;
    FakeDesktop desktop;
    const int status = RunProgram(environment, desktop, SW_HIDE);
    // Makes room for the real class in later tests. It stands before the checks because a failed
    // ASSERT leaves the test and would leave the refusing class behind.
    UnregisterClassW(kForm1ClassName, instance);

    EXPECT_EQ(status, 1);
    ASSERT_EQ(environment.messages.size(), 1u);
    const Shown& shown = environment.messages[0];
    EXPECT_EQ(shown.caption, L"ほろみねチェッカー");
    EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The reason is the system's text of the error that the refusal set.
    EXPECT_EQ(shown.text,
              L"ほろみねチェッカーのウィンドウを開けません。\n"
              L"ウィンドウを作成できません：十分なメモリがありません")
        << Utf8(shown.text);
}

TEST_F(Form1Win32Test, ControlsHaveTheirPlacesCaptionsAndFont) {
    // Places are left, top, right and bottom at 96 dots per inch, so a box 521 wide and 25 high at
    // 24, 40 ends at 545, 65.
    const struct {
        HWND control;
        RECT place;
        const wchar_t* caption;
        const wchar_t* windowClass;
    } kControls[] = {
        {form.txtPath, {24, 40, 545, 65}, L"", L"Edit"},
        {form.cmdBrowse, {560, 40, 625, 65}, L"参照", L"Button"},
        {form.cmdCheck, {232, 80, 297, 105}, L"確認", L"Button"},
        {form.cmdClose, {328, 80, 393, 105}, L"閉じる", L"Button"},
        {form.Label1, {24, 16, 329, 33}, L"カザリオンシナリオファイルを選択してください",
         L"Static"},
    };
    for (const auto& expected : kControls) {
        SCOPED_TRACE(testing::Message() << "control " << expected.place.left << ","
                                        << expected.place.top);
        RECT place = PlaceIn(Window(), expected.control);
        // The edges are scaled and not the width and height, as the two ways can round to
        // different pixels.
        EXPECT_EQ(place.left, Scaled(expected.place.left, Dpi()));
        EXPECT_EQ(place.top, Scaled(expected.place.top, Dpi()));
        EXPECT_EQ(place.right, Scaled(expected.place.right, Dpi()));
        EXPECT_EQ(place.bottom, Scaled(expected.place.bottom, Dpi()));
        EXPECT_EQ(TextOf(expected.control), expected.caption);
        wchar_t windowClass[32] = {};
        GetClassNameW(expected.control, windowClass, 32);
        // Window class names are compared without regard to case, as Windows itself treats them.
        EXPECT_EQ(_wcsicmp(windowClass, expected.windowClass), 0) << windowClass;
        LONG_PTR style = GetWindowLongPtrW(expected.control, GWL_STYLE);
        // No default button, and only the label outside the tab order.
        if (expected.control != form.txtPath && expected.control != form.Label1) {
            // The button types are numbers in the low bits and not separate flags, so they are
            // masked out and compared whole.
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
        }
        EXPECT_EQ((style & WS_TABSTOP) != 0, expected.control != form.Label1);
    }
    for (HWND control : {Window(), form.txtPath, form.cmdBrowse, form.cmdCheck, form.cmdClose,
                         form.Label1}) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        LOGFONTW description{};
        // GetObjectW returns the bytes it copied, so a control without a font of its own fails
        // here, before its description is read.
        ASSERT_EQ(GetObjectW(font, sizeof description, &description), sizeof description);
        EXPECT_STREQ(description.lfFaceName, L"ＭＳ Ｐゴシック");
        EXPECT_EQ(description.lfHeight, FontHeight(Dpi()));
        EXPECT_EQ(description.lfWeight, FW_NORMAL);
        EXPECT_EQ(description.lfCharSet, SHIFTJIS_CHARSET);
    }
    // Drawn in a proportional font, as on Windows, the label's text fits its box.
    HDC context = GetDC(form.Label1);
    auto font = reinterpret_cast<HFONT>(SendMessageW(form.Label1, WM_GETFONT, 0, 0));
    // A fresh device context has the system font, so the label's font is selected for the
    // measuring and the old one put back before the context is released.
    HGDIOBJ previous = SelectObject(context, font);
    std::wstring caption = TextOf(form.Label1);
    SIZE extent{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(context, previous);
    ReleaseDC(form.Label1, context);
    // 305 is the label's width, from 24 to 329 in the table above.
    EXPECT_LE(extent.cx, Scaled(305, Dpi()));
}

TEST_F(Form1Win32Test, ShownCentredWithFocusInThePathBoxAndTabFollowsTheOrder) {
    form.Show(SW_SHOWNORMAL);
    SetForegroundWindow(Window());
    // The focus may arrive through messages once the window is active, so the queue is pumped
    // until it does. The key presses below go to the focused control and would miss without it.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.txtPath; }));

    RECT outer{};
    GetWindowRect(Window(), &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &monitor);
    // The whole monitor, taskbar included, and not the work area.
    const RECT& screen = monitor.rcMonitor;
    // The whole-number division drops a half pixel, which the limit of 1 allows for.
    EXPECT_LE(std::abs(outer.left - screen.left -
                       (screen.right - screen.left - (outer.right - outer.left)) / 2),
              1);
    EXPECT_LE(std::abs(outer.top - screen.top -
                       (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2),
              1);

    // The keys go through the dialog-key handling of the message loop.
    auto press = [&](WPARAM key) {
        // The message is handed over directly and not posted, so the focus has moved by the time
        // press returns.
        MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(IsDialogMessageW(Window(), &message));
    };
    for (HWND next : {form.cmdBrowse, form.cmdCheck, form.cmdClose, form.txtPath}) {
        press(VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    // TRUE asks for the control before the path box, so going backwards leads from the first
    // control round to the last.
    EXPECT_EQ(GetNextDlgTabItem(Window(), form.txtPath, TRUE), form.cmdClose);
    // Enter and Esc reach no button: there is no default and no cancel button.
    press(VK_RETURN);
    // The path box is empty, so a press of the check button would have left a message, and a press
    // of the close button would have ended the window. Pumping first lets any posted command take
    // effect.
    press(VK_ESCAPE);
    PumpMessages();
    EXPECT_TRUE(environment.messages.empty());
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(Form1Win32Test, CheckShowsItsMessagesForWhatNamesNoFile) {
    const struct {
        std::wstring text;
        const wchar_t* message;
    } kCases[] = {
        {L"", L"カザリオンシナリオを選択してください"},
        {(desktop.programFolder / "none.snr").wstring(), L"指定されたファイルが存在しません"},
        {desktop.programFolder.wstring(), L"指定されたファイルが存在しません"},
    };
    for (const auto& testCase : kCases) {
        // Leaves just the message of the current case for the count of one.
        environment.messages.clear();
        SetBoxText(form.txtPath, testCase.text);
        Click(form.cmdCheck);
        ASSERT_EQ(environment.messages.size(), 1u);
        const Shown& shown = environment.messages[0];
        EXPECT_EQ(shown.text, testCase.message);
        EXPECT_EQ(shown.caption, L"ほろみねチェッカー");
        EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(shown.owner, Window());
        // The refused text stays in the box as it was typed.
        EXPECT_EQ(TextOf(form.txtPath), testCase.text);
    }
    EXPECT_FALSE(fs::exists(desktop.programFolder / "check.txt"));
    EXPECT_TRUE(desktop.viewerStarts.empty());
}

TEST_F(Form1Win32Test, CheckWritesTheReportBesideTheProgramWithTheBusyPointer) {
    // The box's wide text reaches the run unchanged: a Japanese name is opened as it is.
    fs::path scenario = temp.Path() / L"シナリオ.snr";
    WriteFileBytes(scenario, ReadFileBytes(kDataFolder / "findings.snr"));
    SetBoxText(form.txtPath, scenario.wstring());
    Click(form.cmdCheck);
    fs::path report = desktop.programFolder / "check.txt";
    EXPECT_EQ(ReadFileBytes(report), ReadFileBytes(kDataFolder / "findings.expected.report"));
    EXPECT_EQ(desktop.viewerStarts, std::vector<fs::path>{report});
    EXPECT_TRUE(desktop.busyWhileStarting);
    // Two things are checked: the desktop's own busy state and the pointer that the thread really
    // has.
    EXPECT_FALSE(desktop.Busy());
    EXPECT_FALSE(BusyPointerShown());
    EXPECT_TRUE(environment.messages.empty());
    EXPECT_EQ(TextOf(form.txtPath), scenario.wstring());
}

TEST_F(Form1Win32Test, FailedRunShowsTheCriticalBoxAfterThePointerIsBack) {
    SetBoxText(form.txtPath, (kDataFolder / "not-shift-jis.snr").wstring());
    Click(form.cmdCheck);
    ASSERT_EQ(environment.messages.size(), 1u);
    const Shown& shown = environment.messages[0];
    EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(shown.caption, L"ほろみねチェッカー");
    // With a start position of 0, rfind can match at the very beginning only, so this tests how
    // the text begins and leaves the rest of the reason open.
    EXPECT_EQ(shown.text.rfind(L"チェックに失敗しました。\r\n3行目：", 0), 0u);
    EXPECT_FALSE(shown.busy);
    EXPECT_FALSE(desktop.Busy());
    // No report existed before the run, so a failed check must not leave even a new or partly
    // written one.
    EXPECT_FALSE(fs::exists(desktop.programFolder / "check.txt"));
}

TEST_F(Form1Win32Test, DropOnTheWindowOrTheBoxPutsTheFirstFileIntoTheBox) {
    // The first entry is a folder, which is taken like a file. The other two have to be passed
    // over.
    const std::vector<std::wstring> files = {desktop.programFolder.wstring(), L"Z:\\b.snr",
                                             L"Z:\\c.txt"};
    for (HWND target : {Window(), form.txtPath}) {
        // Put back for each target, so the second pass cannot succeed on the text that the first
        // one left.
        SetBoxText(form.txtPath, L"typed");
        // Each message gets a block of its own, since the window that receives a drop is the one
        // to free it.
        SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(files)), 0);
        EXPECT_EQ(TextOf(form.txtPath), files[0]);
    }
    EXPECT_TRUE(environment.messages.empty());
    EXPECT_TRUE(desktop.viewerStarts.empty());
}

TEST_F(Form1Win32Test, BrowseSetsUpTheOpenDialogAndCancelKeepsTheText) {
    SetBoxText(form.txtPath, (desktop.programFolder / "typed.snr").wstring());
    Click(form.cmdBrowse);
    ASSERT_EQ(environment.dialogs.size(), 1u);
    // Not to be used after the second click below, which adds to the vector and may move its
    // elements.
    const DialogSeen& seen = environment.dialogs[0];
    EXPECT_EQ(seen.title, L"カザリオンシナリオファイルを選択してください。");
    EXPECT_EQ(seen.filter,
              (std::vector<std::wstring>{L"カザリオンシナリオファイル(*.snr)", L"*.snr"}));
    // No "open as read-only" either: the tool only reads.
    const DWORD flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Masked, so the dialog may carry further flags as long as these three are set.
    EXPECT_EQ(seen.flags & flags, flags);
    EXPECT_GE(seen.bufferLength, 32768u);
    // The dialog starts in the folder of the typed path, although the file typed there does not
    // exist.
    EXPECT_EQ(fs::path(seen.startFolder), desktop.programFolder);
    EXPECT_EQ(TextOf(form.txtPath), (desktop.programFolder / "typed.snr").wstring());

    environment.dialogAnswer = (kDataFolder / "clean.snr").wstring();
    Click(form.cmdBrowse);
    EXPECT_EQ(TextOf(form.txtPath), *environment.dialogAnswer);
}

TEST_F(Form1Win32Test, CloseButtonClosesTheWindow) {
    form.Show(SW_SHOWNORMAL);
    Click(form.cmdClose);
    // The handle is cleared when the window goes, so the form does not hold on to one that Windows
    // may give to another window.
    EXPECT_EQ(form.Handle(), nullptr);
    // Empties the queue of whatever the closing left there, a quit message included, before the
    // next test begins.
    PumpMessages();
}

}  // namespace

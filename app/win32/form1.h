// Form1 as a native Win32 window: the five controls, their font and places scaled by the
// window's DPI, the dialog keys, drops on the window and the box. What a handler decides is
// Form1Logic's.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/form1_logic.h"
#include "app/system_desktop.h"

// What the window needs from the desktop besides its own controls: the modal dialogs. The system
// provides them; tests put fakes in their place.
class Win32Environment {
public:
    virtual ~Win32Environment() = default;
    // Shows the prepared open-file dialog modally. True when dialog's file buffer holds the name
    // to take: a file was chosen, or the dialog failed otherwise than by a cancel.
    virtual bool ChooseFile(OPENFILENAMEW& dialog) = 0;
    // A modal message box; type holds the buttons and the icon.
    virtual void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                             UINT type) = 0;
    // Shows that the window could not be made, with no window to own the box.
    virtual void ShowStartFailure(const std::wstring& text, const std::wstring& caption) = 0;
};

// The system's open dialog and message boxes.
class SystemWin32Environment : public Win32Environment {
public:
    bool ChooseFile(OPENFILENAMEW& dialog) override;
    void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT type) override;
    // A message box with the error icon; standard error where no box can be shown.
    void ShowStartFailure(const std::wstring& text, const std::wstring& caption) override;
};

// The system's desktop with the wait cursor as the busy pointer. The run does not return to the
// message loop, so the window keeps the cursor on while Busy() holds.
class Win32Desktop : public SystemDesktop {
public:
    void SetBusy(bool on) override;
    bool Busy() const { return busy; }

private:
    bool busy = false;
};

// The file-buffer length of the open dialog, in UTF-16 units: room for the longest path.
inline constexpr DWORD kDialogBufferLength = 32768;

class Form1 : private Form1View {
public:
    // Creates the window, hidden, with its controls laid out for the DPI of its monitor; the run
    // goes through desktop, whose busy pointer the window keeps over its controls.
    Form1(Win32Environment& environment, Win32Desktop& desktop);
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Loads the window (Form_Load, the first time) and shows it, focus in the path box.
    void Show(int showCommand);

    void Form_Load();
    void cmdBrowse_Click();
    void cmdCheck_Click();
    void cmdClose_Click();
    // Both take the dropped data and release it.
    void Form_OLEDragDrop(HDROP drop);
    void txtPath_OLEDragDrop(HDROP drop);

    // The report of the last run, kept until the next run empties it.
    const ReportText& Report() const { return logic.Report(); }
    // The window, until it is destroyed.
    HWND Handle() const { return window; }

    HWND txtPath = nullptr;
    HWND cmdBrowse = nullptr;
    HWND cmdCheck = nullptr;
    HWND cmdClose = nullptr;
    HWND Label1 = nullptr;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK PathBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR id, DWORD_PTR form);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Places the controls, sizes the window and makes the font for dpi.
    void LayOut(UINT dpi);

    BoxText PathBoxText() override;
    void SetPathBoxText(const BoxText& text) override;
    void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) override;
    std::optional<BoxText> ChooseScenarioFile(const std::filesystem::path& startFolder) override;
    ScreenRect ScreenArea() override;
    ScreenRect OuterPlace() override;
    void MoveOuterTo(int left, int top) override;
    void CloseWindow() override;

    Win32Environment& environment;
    Win32Desktop& desktop;
    Form1Logic logic;
    HWND window = nullptr;
    HFONT font = nullptr;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus = nullptr;
};

// The window class of Form1, registered by the first window made.
inline constexpr const wchar_t* kForm1ClassName = L"HoromineCheckerForm1";

// The window's styles: a single fixed frame with minimise and close boxes, no maximise box.
inline constexpr DWORD kForm1Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A length in device-independent pixels at dpi.
int Scaled(int pixels, UINT dpi);
// The window font's height in pixels at dpi, as LOGFONT takes it (negative: the em height).
LONG FontHeight(UINT dpi);

// The program from start to end: makes the window, shows it and runs its message loop. A
// failure to make it (its class, its resources, the window or a control) is shown through
// environment, and the exit code is then 1.
int RunProgram(Win32Environment& environment, Win32Desktop& desktop, int showCommand);

// Runs the window's message loop until the program is to end: Tab, Shift+Tab and the other
// dialog keys move between the controls. Returns the exit code.
int RunMessageLoop(HWND window);

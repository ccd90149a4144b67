// Form1 as a native Win32 window.
#include "app/win32/form1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cmath>
#include <cwchar>
#include <optional>
#include <system_error>
#include <vector>

#include "app/win32/resource.h"
#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/utf16.h"

namespace {

// Control ids stay clear of IDOK and IDCANCEL, which the dialog keys send for Enter and Esc:
// the window has no default and no cancel button.
constexpr int kTxtPathId = 101;
// HandleMessage tells the buttons apart by these ids, which WM_COMMAND carries in the low word of
// wParam.
constexpr int kBrowseId = 102;
constexpr int kCheckId = 103;
constexpr int kCloseId = 104;
constexpr int kLabel1Id = 105;

// Fails the window's making: what could not be done ("ウィンドウを作成できません") and the
// system's reason, where it gave one.
[[noreturn]] void ThrowLastError(const char* what) {
    // Read before anything else, because building the text below may make system calls that
    // replace the thread's last error.
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) throw CheckError(std::string(what) + "。");
    throw CheckError(
        std::string(what) + "：" +
        DescribeOsError(std::error_code(static_cast<int>(error), std::system_category())));
}

// A width and height of 0 together with LR_DEFAULTSIZE give the system's standard icon size;
// without that flag, 0 would mean the size stored in the resource.
HICON ProgramIcon(HINSTANCE instance, int width, int height, UINT flags) {
    auto icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, width, height, flags));
    if (icon == nullptr) ThrowLastError("プログラムのアイコンを読み込めません");
    return icon;
}

// A class name can be registered only once per module, so a second Form1 in the same process finds
// the class here and returns before loading any icon.
void RegisterForm1Class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kForm1ClassName, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, 0, 0, LR_DEFAULTSIZE);
    windowClass.hIconSm =
        ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus 1, so that index 0 does not look
    // like a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kForm1ClassName;
    if (RegisterClassExW(&windowClass) == 0) ThrowLastError("ウィンドウクラスを登録できません");
}

// Each control starts at zero size in the corner, with no font of its own; LayOut supplies both.
// For a child window the menu argument of CreateWindowExW carries the control id.
HWND MakeControl(HWND parent, const wchar_t* windowClass, const char* text, DWORD style, int id,
                 DWORD extendedStyle = 0) {
    HWND control = CreateWindowExW(extendedStyle, windowClass, Utf16(text).c_str(),
                                   WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) ThrowLastError("ウィンドウのコントロールを作成できません");
    return control;
}

void Place(HWND control, const ControlPlace& place, UINT dpi) {
    MoveWindow(control, Scaled(place.left, dpi), Scaled(place.top, dpi), Scaled(place.width, dpi),
               Scaled(place.height, dpi), TRUE);
}

// The dropped files in their order; the drop is released.
std::vector<BoxText> DroppedFiles(HDROP drop) {
    std::vector<BoxText> files;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // With no buffer the call returns the name's length without its NUL. The copy below passes
        // length + 1, and the extra unit lands on the terminator that the string already has.
        UINT length = DragQueryFileW(drop, index, nullptr, 0);
        std::wstring name(length, L'\0');
        DragQueryFileW(drop, index, name.data(), length + 1);
        files.push_back(std::move(name));
    }
    DragFinish(drop);
    return files;
}

}  // namespace

// MulDiv rounds to the nearest pixel: 13 at 144 DPI is 13 * 144 / 96 = 19.5, which becomes 20. At
// 96 DPI lengths stay as they are.
int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// A point is 1/72 inch, so 9 points at 96 DPI would give 9 * 96 / 72 = 12, returned as -12.
LONG FontHeight(UINT dpi) {
    return -static_cast<LONG>(std::lround(kWindowFontPoints * dpi / 72.0));
}

// The logic gets this object as its view before any window exists, so it may call back only once
// the body below has made the controls. The handles' null initialisers also run before the body,
// so they cannot overwrite what WM_NCCREATE stores during CreateWindowExW.
Form1::Form1(Win32Environment& environment, Win32Desktop& desktop)
    : environment(environment), desktop(desktop), logic(*this, desktop) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterForm1Class(instance, WindowProcedure);
    // The window procedure takes its Form1 from the creation data and sets window.
    if (CreateWindowExW(0, kForm1ClassName, Utf16(kWindowCaption).c_str(), kForm1Style,
                        CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance,
                        this) == nullptr) {
        ThrowLastError("ウィンドウを作成できません");
    }
    // A constructor that throws gets no destructor call, so from here on the window has to be
    // destroyed by the catch block.
    try {
        // Created in tab order, which the dialog keys follow; the label takes no focus.
        txtPath = MakeControl(window, WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, kTxtPathId,
                              WS_EX_CLIENTEDGE);
        cmdBrowse =
            MakeControl(window, WC_BUTTONW, kBrowseCaption, WS_TABSTOP | BS_PUSHBUTTON, kBrowseId);
        cmdCheck =
            MakeControl(window, WC_BUTTONW, kCheckCaption, WS_TABSTOP | BS_PUSHBUTTON, kCheckId);
        cmdClose =
            MakeControl(window, WC_BUTTONW, kCloseCaption, WS_TABSTOP | BS_PUSHBUTTON, kCloseId);
        Label1 = MakeControl(window, WC_STATICW, kLabel1Caption, SS_LEFT | SS_NOPREFIX, kLabel1Id);
        // A path may be as long as the system allows.
        SendMessageW(txtPath, EM_SETLIMITTEXT, 0, 0);
        // Drops on the box come to txtPath_OLEDragDrop instead of the box's own handling.
        SetWindowSubclass(txtPath, PathBoxProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
        DragAcceptFiles(window, TRUE);
        // Both windows accept drops, and each gets its own WM_DROPFILES: the form's goes to
        // HandleMessage, the box's to PathBoxProcedure.
        DragAcceptFiles(txtPath, TRUE);
        // Comes last because it needs all five handles, and the DPI is known only once the window
        // stands on a monitor. Until then the window has no size.
        LayOut(GetDpiForWindow(window));
    } catch (...) {
        // A half-made window goes, and so does the end of the program that its destruction
        // asks for: the failure's message box is still to be shown.
        DestroyWindow(window);
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        throw;
    }
}

Form1::~Form1() {
    // WM_NCDESTROY sets window to null, so a window that the user has already closed is not
    // destroyed twice. The font goes after the controls that draw with it.
    if (window != nullptr) DestroyWindow(window);
    if (font != nullptr) DeleteObject(font);
}

void Form1::Show(int showCommand) {
    // Runs while the window is still hidden, so that whatever the logic sets or moves is in place
    // before the first paint.
    logic.Showing();
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(txtPath);
}

void Form1::Form_Load() { logic.Form_Load(); }
void Form1::cmdBrowse_Click() { logic.cmdBrowse_Click(); }
void Form1::cmdCheck_Click() { logic.cmdCheck_Click(); }
void Form1::cmdClose_Click() { logic.cmdClose_Click(); }
// The argument is evaluated first: the names are copied and the drop handle is released before the
// logic starts, however long its work takes.
void Form1::Form_OLEDragDrop(HDROP drop) { logic.Form_OLEDragDrop(DroppedFiles(drop)); }
void Form1::txtPath_OLEDragDrop(HDROP drop) { logic.txtPath_OLEDragDrop(DroppedFiles(drop)); }

void Form1::LayOut(UINT dpi) {
    // The constants describe the client area. AdjustWindowRectExForDpi widens this rectangle by
    // the frame and caption at the same DPI, which can make left and top negative, hence the
    // subtractions below.
    RECT outer{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
    AdjustWindowRectExForDpi(&outer, kForm1Style, FALSE, 0, dpi);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Place(txtPath, kTxtPathPlace, dpi);
    Place(cmdBrowse, kBrowsePlace, dpi);
    Place(cmdCheck, kCheckPlace, dpi);
    Place(cmdClose, kClosePlace, dpi);
    Place(Label1, kLabel1Place, dpi);

    LOGFONTW description{};
    description.lfHeight = FontHeight(dpi);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    std::wstring face = Utf16(kWindowFontFamily);
    // At most LF_FACESIZE - 1 units are copied into a zeroed array, so a longer name is cut but
    // still ends in NUL.
    wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // The old font must outlive the loop below, since the controls go on using it until each has
    // received the new one. On the first call it is null and nothing is deleted.
    HFONT previous = font;
    font = CreateFontIndirectW(&description);
    for (HWND control : {txtPath, cmdBrowse, cmdCheck, cmdClose, Label1}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (previous != nullptr) DeleteObject(previous);
}

LRESULT CALLBACK Form1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here and not from CreateWindowExW's result, because further messages reach
        // HandleMessage before that call returns, and they need the handle.
        form->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE has stored the pointer or after WM_NCDESTROY has
    // cleared it; they get the default handling.
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Form1::PathBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR formData) {
    auto* form = reinterpret_cast<Form1*>(formData);
    switch (message) {
        case WM_DROPFILES:
            form->txtPath_OLEDragDrop(reinterpret_cast<HDROP>(wParam));
            return 0;
        // Answered before the box's own handling, which would put its text cursor back during a
        // run.
        case WM_SETCURSOR:
            if (form->desktop.Busy()) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_NCDESTROY:
            // The subclass has to be removed before its window is gone. The message still goes on
            // to the box's own procedure below.
            RemoveWindowSubclass(box, PathBoxProcedure, 1);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

LRESULT Form1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // BN_CLICKED is 0, and so is the high word of the IDOK or IDCANCEL that the dialog
            // keys send; those match no case below and fall to the default handling. The box's
            // notifications, such as a change of its text, have other codes and stop here.
            if (HIWORD(wParam) == BN_CLICKED) {
                switch (LOWORD(wParam)) {
                    case kBrowseId:
                        cmdBrowse_Click();
                        return 0;
                    case kCheckId:
                        cmdCheck_Click();
                        return 0;
                    case kCloseId:
                        cmdClose_Click();
                        return 0;
                    default:
                        break;
                }
            }
            break;
        case WM_GETFONT:
            // The window's own font, which its controls have too.
            return reinterpret_cast<LRESULT>(font);
        case WM_DROPFILES:
            Form_OLEDragDrop(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SETCURSOR:
            // The run does not return to the message loop; the pointer stays busy over every
            // control until it ends.
            if (desktop.Busy()) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it, at first the path box.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // The child test keeps the window itself, or a control of another window, from
                // being remembered.
                if (focus != nullptr && IsChild(window, focus)) lastFocus = focus;
            } else {
                SetFocus(lastFocus != nullptr ? lastFocus : txtPath);
            }
            // Not passed on: DefWindowProcW would give the focus to the window itself, taking it
            // from the control just chosen.
            return 0;
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: everything is laid out again for it, in the
            // place the system suggests.
            LayOut(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // Only the position is taken from the suggestion, because LayOut has already set the
            // size for the new DPI.
            SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        // Closing runs as a chain: DestroyWindow sends WM_DESTROY, which posts the quit message
        // that ends RunMessageLoop, and then WM_NCDESTROY, which cuts the links between window and
        // object.
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // This is the last message of the window. Clearing both links sends any stray message
            // to the default procedure and tells the destructor that nothing is left to destroy.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window = nullptr;
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

BoxText Form1::PathBoxText() {
    // The reported length may be larger than the real one, so the text is cut to the number of
    // units copied. For four characters the buffer holds five, with room for the NUL, and is then
    // resized to four.
    int length = GetWindowTextLengthW(txtPath);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(txtPath, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void Form1::SetPathBoxText(const BoxText& text) { SetWindowTextW(txtPath, text.c_str()); }

void Form1::ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) {
    UINT iconType = icon == MessageIcon::Critical ? MB_ICONERROR : MB_ICONINFORMATION;
    // Passing the window as owner keeps it disabled until the box is answered.
    environment.ShowMessage(window, Utf16(text), Utf16(caption), MB_OK | iconType);
}

std::optional<BoxText> Form1::ChooseScenarioFile(const std::filesystem::path& startFolder) {
    // The filter is pairs of NUL-ended texts, ended by one more NUL (c_str's).
    std::wstring filter = Utf16(kDialogFilter) + L'\0' + Utf16(kDialogPattern) + L'\0';
    // OPENFILENAMEW holds only pointers, so these strings and the buffer must stay alive and
    // unchanged until ChooseFile returns.
    std::wstring title = Utf16(kDialogTitle);
    std::wstring folder = startFolder.wstring();
    // All zeros, so the dialog opens with no file name filled in.
    std::vector<wchar_t> file(kDialogBufferLength, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kDialogBufferLength;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The tool only reads: the dialog offers no "open as read-only".
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!environment.ChooseFile(dialog)) return std::nullopt;
    // Guarantees an end for the read below, even if the buffer was filled to its last unit. The
    // returned string stops at the first NUL and does not carry the whole buffer.
    file.back() = L'\0';
    return std::wstring(file.data());
}

ScreenRect Form1::ScreenArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    // The whole monitor, including the part under the taskbar. Left and top may be negative on a
    // monitor to the left of or above the primary one, so width and height are differences: 1920
    // to 3840 gives 1920.
    const RECT& area = monitor.rcMonitor;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// Screen coordinates with frame and caption included, the same terms in which MoveOuterTo takes
// its corner.
ScreenRect Form1::OuterPlace() {
    RECT outer{};
    GetWindowRect(window, &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void Form1::MoveOuterTo(int left, int top) {
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sent, not posted: the window is already destroyed and the handle null when this returns, so a
// caller must not touch the controls afterwards.
void Form1::CloseWindow() { SendMessageW(window, WM_CLOSE, 0, 0); }

bool SystemWin32Environment::ChooseFile(OPENFILENAMEW& dialog) {
    if (GetOpenFileNameW(&dialog)) return true;
    // A cancel leaves no error; any other fault is not reported, and the box takes the name.
    return CommDlgExtendedError() != 0;
}

void SystemWin32Environment::ShowMessage(HWND owner, const std::wstring& text,
                                         const std::wstring& caption, UINT type) {
    MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

void Win32Desktop::SetBusy(bool on) {
    busy = on;
    // Set at once, because WM_SETCURSOR comes only when the mouse moves. The flag then makes both
    // window procedures keep the wait cursor.
    SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

int RunProgram(Win32Environment& environment, Win32Desktop& desktop, int showCommand) {
    try {
        Form1 window(environment, desktop);
        window.Show(showCommand);
        return RunMessageLoop(window.Handle());
    } catch (const std::exception& error) {
        environment.ShowStartFailure(Utf16(StartFailureMessage(error.what())), Utf16(kToolTitle));
        return 1;
    }
}

void SystemWin32Environment::ShowStartFailure(const std::wstring& text,
                                              const std::wstring& caption) {
    // MessageBoxW returns 0 only when it fails; any button gives another value.
    if (MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR) != 0) return;
    // No box could be shown: standard error, where the program was started with one, gets it.
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    const std::wstring line = text + L"\n";
    DWORD mode = 0;
    DWORD written = 0;
    // Succeeds only for a real console, which takes UTF-16 directly. A file or pipe gets the same
    // line as UTF-8 bytes.
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
    } else {
        const std::string bytes = Utf8(line);
        WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

int RunMessageLoop(HWND window) {
    MSG message{};
    while (true) {
        // No window filter: the quit message belongs to the thread and not to a window, and the
        // window is already gone when it arrives.
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // The value given to PostQuitMessage, which is 0 after a normal close.
        if (got == 0) return static_cast<int>(message.wParam);
        // Despite its type, the result has a third value, -1 for an error. Treating it as true
        // would dispatch a message that was never filled in.
        if (got == -1) return 1;
        // A message taken here has already been translated and dispatched; letting it go on would
        // handle it twice.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

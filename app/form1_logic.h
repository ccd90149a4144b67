// Form1's behaviour apart from any toolkit: what each handler decides, over a small view that the
// Qt window and the Win32 window each implement with their own controls and dialogs, and the
// desktop that the run uses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/report.h"
#include "output/desktop.h"

// The window caption; the report's title has no space in it.
inline constexpr const char* kWindowCaption =
    "カザリオンシナリオ 整合性確認ツール「ほろみねチェッカー」";
// The caption of every message box.
inline constexpr const char* kToolTitle = "ほろみねチェッカー";
inline constexpr const char* kEmptyPathMessage = "カザリオンシナリオを選択してください";
inline constexpr const char* kMissingFileMessage = "指定されたファイルが存在しません";
inline constexpr const char* kDialogTitle = "カザリオンシナリオファイルを選択してください。";
// The dialog's one filter: its name and its pattern.
inline constexpr const char* kDialogFilter = "カザリオンシナリオファイル(*.snr)";
inline constexpr const char* kDialogPattern = "*.snr";
inline constexpr const char* kLabel1Caption = "カザリオンシナリオファイルを選択してください";
inline constexpr const char* kBrowseCaption = "参照";
inline constexpr const char* kCheckCaption = "確認";
inline constexpr const char* kCloseCaption = "閉じる";
// The first line of the message shown when the window cannot be made at the program's start.
inline constexpr const char* kStartFailureHeading = "ほろみねチェッカーのウィンドウを開けません。";

// Places in the window's client area, in device-independent pixels (96 per inch).
struct ControlPlace {
    int left;
    int top;
    int width;
    int height;
};
inline constexpr int kClientWidth = 646;
inline constexpr int kClientHeight = 126;
inline constexpr ControlPlace kTxtPathPlace{24, 40, 521, 25};
inline constexpr ControlPlace kBrowsePlace{560, 40, 65, 25};
inline constexpr ControlPlace kCheckPlace{232, 80, 65, 25};
inline constexpr ControlPlace kClosePlace{328, 80, 65, 25};
inline constexpr ControlPlace kLabel1Place{24, 16, 305, 17};
// The font of the window and its controls, in points.
inline constexpr const char* kWindowFontFamily = "ＭＳ Ｐゴシック";
inline constexpr double kWindowFontPoints = 11.25;

// The path box's text as the system takes a file name: UTF-16 on Windows, the locale's bytes
// elsewhere. It goes to the run unchanged.
using BoxText = std::filesystem::path::string_type;

enum class MessageIcon { Information, Critical };

// A rectangle in the toolkit's screen coordinates.
struct ScreenRect {
    int left;
    int top;
    int width;
    int height;
};

// The controls, dialogs and message boxes of one toolkit, and the window's place; each method is
// a line or two of it.
class Form1View {
public:
    virtual ~Form1View() = default;
    virtual BoxText PathBoxText() = 0;
    virtual void SetPathBoxText(const BoxText& text) = 0;
    // A modal message box with an OK button only; texts in UTF-8.
    virtual void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) = 0;
    // The modal open dialog with kDialogTitle, the one filter kDialogFilter / kDialogPattern and
    // the options that the file and its folder must exist, opened in startFolder unless it is
    // empty: the chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<BoxText> ChooseScenarioFile(const std::filesystem::path& startFolder) = 0;
    // The screen the window is on, and the window's outer size and place, frame included.
    virtual ScreenRect ScreenArea() = 0;
    virtual ScreenRect OuterPlace() = 0;
    virtual void MoveOuterTo(int left, int top) = 0;
    virtual void CloseWindow() = 0;
};

// Form1's handlers under their names; a view forwards its events to them.
class Form1Logic {
public:
    // The run checks through desktop and shows its failure in view.
    Form1Logic(Form1View& view, Desktop& desktop) : view(view), desktop(desktop) {}

    // The window is about to be shown: the first time, Form_Load runs and true is returned;
    // later shows leave the window where it is.
    bool Showing();
    // Centres the window's outer size on its screen.
    void Form_Load();
    void cmdBrowse_Click();
    void cmdCheck_Click();
    void cmdClose_Click();
    // files: the dropped data's file list, empty when it carries none.
    void Form_OLEDragDrop(const std::vector<BoxText>& files);
    void txtPath_OLEDragDrop(const std::vector<BoxText>& files);

    // The report of the last run, kept until the next run empties it.
    const ReportText& Report() const { return reportText; }

private:
    Form1View& view;
    Desktop& desktop;
    ReportText reportText;
    bool loaded = false;
};

// The message shown when the window cannot be made: kStartFailureHeading and, on a line of its
// own, what went wrong.
std::string StartFailureMessage(std::string_view description);

// The file that the path box's text names: the text itself, or, where no file name can hold a
// double quote, the text inside one pair of them that wraps it, spaces around them aside, as a
// pasted copy of Explorer's "Copy as path" gives it.
BoxText PathOfBoxText(const BoxText& text);

// Whether text names an existing ordinary file (a folder does not count, nor a symbolic link
// that leads nowhere). A text the system cannot look up counts as no file.
bool NamesOrdinaryFile(const BoxText& text);

// Form1's behaviour apart from any toolkit.
#include "app/form1_logic.h"

#include <cmath>
#include <string>
#include <system_error>

#include "app/file_names.h"
#include "output/run_check.h"

bool Form1Logic::Showing() {
    if (loaded) return false;
    loaded = true;
    Form_Load();
    return true;
}

void Form1Logic::Form_Load() {
    ScreenRect screen = view.ScreenArea();
    ScreenRect outer = view.OuterPlace();
    double left = (screen.width - outer.width) / 2.0;
    double top = (screen.height - outer.height) / 2.0;
    view.MoveOuterTo(screen.left + static_cast<int>(std::floor(left)),
                     screen.top + static_cast<int>(std::floor(top)));
}

void Form1Logic::cmdBrowse_Click() {
    // The dialog opens where the typed path's folder is, when it is one, the path taken from the
    // box as a check takes it.
    const BoxText typed = PathOfBoxText(view.PathBoxText());
    std::filesystem::path startFolder;
    if (!typed.empty() && typed.find(BoxText::value_type{}) == BoxText::npos) {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::absolute(typed, error).parent_path();
        if (!error && std::filesystem::is_directory(folder, error)) startFolder = folder;
    }
    if (std::optional<BoxText> chosen = view.ChooseScenarioFile(startFolder)) {
        view.SetPathBoxText(*chosen);
    }
}

void Form1Logic::cmdCheck_Click() {
    BoxText text = view.PathBoxText();
    // The text is taken as it is: spaces only are not empty, and nothing is trimmed.
    if (text.empty()) {
        view.ShowMessage(MessageIcon::Information, kToolTitle, kEmptyPathMessage);
        return;
    }
    const BoxText path = PathOfBoxText(text);
    if (!NamesOrdinaryFile(path)) {
        view.ShowMessage(MessageIcon::Information, kToolTitle, kMissingFileMessage);
        return;
    }
    RunCheck(std::filesystem::path(path), desktop, reportText, [this](const std::string& message) {
        view.ShowMessage(MessageIcon::Critical, kToolTitle, message);
    });
}

void Form1Logic::cmdClose_Click() { view.CloseWindow(); }

void Form1Logic::Form_OLEDragDrop(const std::vector<BoxText>& files) {
    // Only the first file counts; it is neither checked nor run.
    if (!files.empty()) view.SetPathBoxText(files.front());
}

void Form1Logic::txtPath_OLEDragDrop(const std::vector<BoxText>& files) {
    Form_OLEDragDrop(files);
}

std::string StartFailureMessage(std::string_view description) {
    return std::string(kStartFailureHeading) + "\n" + std::string(description);
}

BoxText PathOfBoxText(const BoxText& text) {
    if (kFileNamesHoldQuotes) return text;
    constexpr BoxText::value_type kSpace = ' ';
    constexpr BoxText::value_type kQuote = '"';
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == BoxText::npos) return text;
    const std::size_t last = text.find_last_not_of(kSpace);
    if (last == first || text[first] != kQuote || text[last] != kQuote) return text;
    BoxText inside = text.substr(first + 1, last - first - 1);
    // More quotes inside are no pair that wraps the path.
    if (inside.find(kQuote) != BoxText::npos) return text;
    return inside;
}

bool NamesOrdinaryFile(const BoxText& text) {
    // The system would read a name only up to a NUL and so look up another file.
    if (text.find(BoxText::value_type{}) != BoxText::npos) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(text), error);
}

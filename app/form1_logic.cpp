// Form1's behaviour apart from any toolkit.
#include "app/form1_logic.h"

#include <cmath>
#include <string>
#include <system_error>

#include "output/run_check.h"

namespace {

// The run's needs, met by the window's view.
class ViewRunHost : public RunHost {
public:
    explicit ViewRunHost(Form1View& view) : view(view) {}

    void SetBusy(bool busy) override { view.SetBusy(busy); }
    std::filesystem::path ProgramFolder() override { return view.ProgramFolder(); }
    void StartViewer(const std::filesystem::path& reportPath) override {
        view.StartViewer(reportPath);
    }
    void ShowFailure(const std::string& message) override {
        view.ShowMessage(MessageIcon::Critical, kToolTitle, message);
    }

private:
    Form1View& view;
};

}  // namespace

void Form1Logic::Form_Load() {
    ScreenRect screen = view.ScreenArea();
    ScreenRect outer = view.OuterPlace();
    double left = (screen.width - outer.width) / 2.0;
    double top = (screen.height - outer.height) / 2.0;
    view.MoveOuterTo(screen.left + static_cast<int>(std::floor(left)),
                     screen.top + static_cast<int>(std::floor(top)));
}

void Form1Logic::cmdBrowse_Click() {
    // The dialog opens where the typed path's folder is, when it is one.
    BoxText typed = view.PathBoxText();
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
    if (!NamesOrdinaryFile(text)) {
        view.ShowMessage(MessageIcon::Information, kToolTitle, kMissingFileMessage);
        return;
    }
    ViewRunHost host(view);
    RunCheck(std::filesystem::path(text), host, reportText);
}

void Form1Logic::cmdClose_Click() { view.CloseWindow(); }

void Form1Logic::Form_OLEDragDrop(const std::vector<BoxText>& files) {
    // Only the first file counts; it is neither checked nor run.
    if (!files.empty()) view.SetPathBoxText(files.front());
}

void Form1Logic::txtPath_OLEDragDrop(const std::vector<BoxText>& files) {
    Form_OLEDragDrop(files);
}

bool NamesOrdinaryFile(const BoxText& text) {
    // The system would read a name only up to a NUL and so look up another file.
    if (text.find(BoxText::value_type{}) != BoxText::npos) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(text), error);
}

// window-click: times the window's check from the click on 確認 to the start of the viewer, as
// Form1Logic runs it (read, check, write check.txt, start the viewer), with a view whose path box
// holds the scenario and a desktop whose viewer only notes the time it is started.
//
//   window-click SCENARIO [RUNS]      (default 50 runs after one warm-up run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/form1_logic.h"

namespace {

using Clock = std::chrono::steady_clock;

class PathOnlyView : public Form1View {
public:
    explicit PathOnlyView(BoxText path) : path(std::move(path)) {}
    BoxText PathBoxText() override { return path; }
    void SetPathBoxText(const BoxText& text) override { path = text; }
    void ShowMessage(MessageIcon, std::string_view, std::string_view text) override {
        std::fprintf(stderr, "window-click: %.*s\n", static_cast<int>(text.size()), text.data());
        std::exit(1);
    }
    std::optional<BoxText> ChooseScenarioFile(const std::filesystem::path&) override {
        return std::nullopt;
    }
    ScreenRect ScreenArea() override { return {0, 0, 1920, 1080}; }
    ScreenRect OuterPlace() override { return {0, 0, kClientWidth, kClientHeight}; }
    void MoveOuterTo(int, int) override {}
    void CloseWindow() override {}

private:
    BoxText path;
};

// check.txt goes into a folder of its own; the viewer's start is the end of the click.
class TimingDesktop : public Desktop {
public:
    explicit TimingDesktop(std::filesystem::path folder) : folder(std::move(folder)) {}
    void SetBusy(bool) override {}
    std::filesystem::path ProgramFolder() override { return folder; }
    void StartViewer(const std::filesystem::path&) override { viewerStarted = Clock::now(); }

    Clock::time_point viewerStarted;

private:
    std::filesystem::path folder;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: window-click SCENARIO [RUNS]\n", stderr);
        return 2;
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 50;
    if (runs < 1) return 2;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "horomine-window-click";
    std::filesystem::create_directories(folder);
    PathOnlyView view(std::filesystem::absolute(argv[1]).native());
    TimingDesktop desktop(folder);
    Form1Logic logic(view, desktop);
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        const Clock::time_point clicked = Clock::now();
        logic.cmdCheck_Click();
        if (run > 0) {
            times.push_back(
                std::chrono::duration<double, std::milli>(desktop.viewerStarted - clicked).count());
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("click to viewer ms (min / median / max of %d): %.3f / %.3f / %.3f\n", runs,
                times.front(), times[times.size() / 2], times.back());
    std::filesystem::remove_all(folder);
    return 0;
}

// A fake desktop for the check run, with a failure box: records what the run asked of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/desktop.h"
#include "scenario/check_error.h"

class FakeHost : public Desktop {
public:
    explicit FakeHost(std::filesystem::path folder) : folder(std::move(folder)) {}

    void SetBusy(bool busy) override { busyCalls.push_back(busy); }
    std::filesystem::path ProgramFolder() override { return folder; }
    void StartViewer(const std::filesystem::path& reportPath) override {
        viewerStarts.push_back(reportPath);
        if (viewerFails) throw CheckError("ビューアーを起動できません。");
    }
    // The run's way to show its failure message, which goes into failures.
    std::function<void(const std::string&)> FailureBox() {
        return [this](const std::string& message) {
            // The pointer is already back when the message shows.
            EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
            failures.push_back(message);
        };
    }

    std::filesystem::path folder;
    bool viewerFails = false;
    std::vector<bool> busyCalls;
    std::vector<std::filesystem::path> viewerStarts;
    std::vector<std::string> failures;
};

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

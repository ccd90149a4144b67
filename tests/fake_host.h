// A fake window for the check run: records what the run asked of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "output/run_check.h"
#include "scenario/check_error.h"

class FakeHost : public RunHost {
public:
    explicit FakeHost(std::filesystem::path folder) : folder(std::move(folder)) {}

    void SetBusy(bool busy) override { busyCalls.push_back(busy); }
    std::filesystem::path ProgramFolder() override { return folder; }
    void StartViewer(const std::filesystem::path& reportPath) override {
        viewerStarts.push_back(reportPath);
        if (viewerFails) throw CheckError("ビューアーを起動できません。");
    }
    void ShowFailure(const std::string& message) override {
        // The pointer is already back when the message shows.
        EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
        failures.push_back(message);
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

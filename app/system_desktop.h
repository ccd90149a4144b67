// The desktop that the window runs on, apart from its toolkit: the executable's folder and the
// platform's report viewer. Each toolkit adds its busy pointer.
#pragma once

#include <filesystem>

#include "output/desktop.h"

class SystemDesktop : public Desktop {
public:
    // The folder of the running executable, as the system names it.
    std::filesystem::path ProgramFolder() override;
    // The platform's viewer (output/viewer.h), the one beside the program where it has none.
    void StartViewer(const std::filesystem::path& reportPath) override;
};

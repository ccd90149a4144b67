// What a run needs from the desktop it runs on: the busy pointer, the program's folder and the
// report viewer. The programs implement it once per platform and toolkit; tests fake it.
#pragma once

#include <filesystem>

class Desktop {
public:
    virtual ~Desktop() = default;
    // The busy pointer for the whole application, on while a run lasts.
    virtual void SetBusy(bool busy) = 0;
    // The folder that holds the program's executable, where check.txt is written.
    virtual std::filesystem::path ProgramFolder() = 0;
    // Opens the report in the viewer without waiting for it; throws CheckError when it cannot.
    virtual void StartViewer(const std::filesystem::path& reportPath) = 0;
};

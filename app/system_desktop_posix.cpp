// The executable's folder on Linux.
#include "app/system_desktop.h"

std::filesystem::path SystemDesktop::ProgramFolder() {
    // The kernel's link to the running executable, whatever name or link it was started by.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The executable's folder on Windows.
#include <windows.h>

#include <string>
#include <system_error>

#include "app/system_desktop.h"

std::filesystem::path SystemDesktop::ProgramFolder() {
    // A name that fills the buffer may have been cut: the buffer grows until it is shorter.
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "GetModuleFileNameW");
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

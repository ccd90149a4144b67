// The report file on Windows: a temporary in the report's folder that the system deletes should
// the process end before it is complete, put in the report's place by ReplaceFileW (which keeps
// the replaced file's attributes and security) or, for a new report, by MoveFileExW.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "output/report_file.h"
#include "output/report_file_platform.h"
#include "scenario/os_error.h"

namespace {

std::error_code LastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// The path in the form that no length limit of the older calls applies to: "\\?\C:\…" or
// "\\?\UNC\server\…". That form takes the path as it is, so it is made absolute and plain first.
std::wstring WidePath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path.native();
    std::wstring wide = absolute.lexically_normal().make_preferred().native();
    if (wide.starts_with(L"\\\\?\\")) return wide;
    if (wide.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}

// Writes all of bytes to the open file; the error of the write that failed, if any.
std::error_code WriteAllTo(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
        bytes.remove_prefix(written);
    }
    return {};
}

// Marks the open file to be deleted when its last handle closes, or takes that mark away.
bool SetDeleteOnClose(HANDLE handle, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

struct ReplacementFile::State {
    std::filesystem::path target;
    std::wstring targetPath;
    std::wstring temporaryPath;
    bool replacesFile = false;  // an ordinary file is there, whose attributes the new one takes
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool named = false;  // the temporary is no longer marked for deletion
    bool renamed = false;

    State() = default;
    // Also when the constructor of ReplacementFile fails half-way.
    ~State() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        if (!temporaryPath.empty() && !renamed) DeleteFileW(temporaryPath.c_str());
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : state(std::make_unique<State>()) {
    State& s = *state;
    s.target = target;
    s.targetPath = WidePath(target);
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (!error) CheckReplaceable(target, status);
    s.replacesFile = !error && std::filesystem::is_regular_file(status);
}

ReplacementFile::~ReplacementFile() = default;

// The temporary always has a name here: the delete mark does what an unnamed file does on Linux.
void ReplacementFile::Create(TemporaryKind) {
    State& s = *state;
    std::filesystem::path folder = s.target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = WidePath(folder / std::filesystem::path(TemporaryName()));
        s.handle = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (s.handle != INVALID_HANDLE_VALUE) {
            s.temporaryPath = candidate;
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (s.handle == INVALID_HANDLE_VALUE) FailToWrite(s.target, LastError());
    // Until it is complete, the system deletes the file when its handle closes, however the
    // process ends. A file system without the mark still has the file deleted on failure below.
    SetDeleteOnClose(s.handle, true);
}

// ReplaceFileW gives the new file the replaced one's attributes and security in the rename.
std::error_code ReplacementFile::Mark() { return {}; }

std::error_code ReplacementFile::Keep(KeptAttribute) { return {}; }

void ReplacementFile::Write(std::string_view bytes) {
    if (std::error_code error = WriteAllTo(state->handle, bytes)) {
        FailToWrite(state->target, error);
    }
}

void ReplacementFile::Flush() {
    State& s = *state;
    if (!FlushFileBuffers(s.handle)) FailToWrite(s.target, LastError());
    // The mark comes off only now, when nothing is left but the rename.
    if (!SetDeleteOnClose(s.handle, false)) FailToWrite(s.target, LastError());
    BOOL closed = CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    if (!closed) FailToWrite(s.target, LastError());
}

bool ReplacementFile::Name() { return true; }

void ReplacementFile::Rename(const std::function<void()>& whileRenaming) {
    State& s = *state;
    if (whileRenaming) whileRenaming();
    // ReplaceFileW keeps the replaced file's attributes, security and creation time; a link or a
    // new name is replaced by the file itself, as on Linux.
    BOOL replaced =
        s.replacesFile
            ? ReplaceFileW(s.targetPath.c_str(), s.temporaryPath.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                           nullptr)
            : MoveFileExW(s.temporaryPath.c_str(), s.targetPath.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) FailToWrite(s.target, LastError());
    s.renamed = true;
}

// Windows has no call that flushes a folder; MoveFileExW writes its rename through.
std::error_code ReplacementFile::FlushFolder() { return {}; }

const std::filesystem::path& ReplacementFile::Target() const { return state->target; }

// Windows has no sticky folders, and the library sees no symbolic links there.
bool LinkProtectedFromThisUser(const std::filesystem::path&, const std::filesystem::path&) {
    return false;
}

std::error_code WriteAll(int descriptor, std::string_view bytes) {
    // A descriptor in text mode would write every LF as CR LF.
    _setmode(descriptor, _O_BINARY);
    while (!bytes.empty()) {
        unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30));
        int written = _write(descriptor, bytes.data(), chunk);
        if (written < 0) return LastOsError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

struct DeviceFile::State {
    std::filesystem::path path;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

DeviceFile::DeviceFile(const std::filesystem::path& path) : state(std::make_unique<State>()) {
    state->path = path;
    state->handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state->handle == INVALID_HANDLE_VALUE) FailToWrite(path, LastError());
}

DeviceFile::~DeviceFile() {
    if (state->handle != INVALID_HANDLE_VALUE) CloseHandle(state->handle);
}

void DeviceFile::Write(std::string_view bytes) {
    if (std::error_code error = WriteAllTo(state->handle, bytes)) FailToWrite(state->path, error);
}

void DeviceFile::Close() {
    const BOOL closed = CloseHandle(state->handle);
    state->handle = INVALID_HANDLE_VALUE;
    if (!closed) FailToWrite(state->path, LastError());
}

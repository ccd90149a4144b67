// File identities on Windows: the volume serial number and file index of an open handle.
#include <io.h>
#include <windows.h>

#include <cstring>

#include "output/file_identity.h"

namespace {

std::optional<FileIdentity> HandleIdentity(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    // No access asked for: a file that cannot be read still has its identity.
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileIdentity> identity = HandleIdentity(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOf(int descriptor) {
    intptr_t osHandle = _get_osfhandle(descriptor);
    if (osHandle == -1) return std::nullopt;
    HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    if (std::optional<FileIdentity> identity = HandleIdentity(handle)) return identity;
    // A standard handle that the parent opened on a file can refuse the question of its volume
    // (Wine's does) yet tell the file's ID, whose low half is the file index.
    FILE_ID_INFO information;
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &information, sizeof information)) {
        return std::nullopt;
    }
    std::uint64_t index = 0;
    std::memcpy(&index, information.FileId.Identifier, sizeof index);
    const bool volumeKnown = information.VolumeSerialNumber != 0;
    return FileIdentity{information.VolumeSerialNumber, index, volumeKnown};
}

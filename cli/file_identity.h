// Which file a path or a descriptor is, whatever names lead to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Two names of one file (a hard link, a symbolic link, /dev/stdout) give the same identity: the
// device and inode on POSIX, the volume and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, following symbolic links; none where there is no such file,
// and then errno says why on POSIX.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// The identity of the file open as descriptor (1 for standard output), or none.
std::optional<FileIdentity> IdentityOf(int descriptor);

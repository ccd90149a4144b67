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
    // False for a Windows handle that tells its file's index but not its volume, whose index is
    // then taken as the same file's wherever it is equal.
    bool volumeKnown = true;
    bool operator==(const FileIdentity& other) const {
        return index == other.index &&
               (volume == other.volume || !volumeKnown || !other.volumeKnown);
    }
};

// The identity of the file at path, following symbolic links; none where there is no such file,
// and then errno says why on POSIX.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// The identity of the file open as descriptor (1 for standard output), or none.
std::optional<FileIdentity> IdentityOf(int descriptor);

// Fails the run, before the scenario is read or anything written, where the report file at
// report is the scenario file under any name (another path, a hard link, a symbolic link): its
// report would replace the scenario. Throws CheckError
// "レポートファイル「R」はシナリオファイル「S」と同じファイルです。".
void RefuseReportOnScenario(const std::filesystem::path& report,
                            const std::filesystem::path& scenario);

// File identities on POSIX: the device and inode that stat gives.
#include <sys/stat.h>

#include "output/file_identity.h"

namespace {

// Pairs device with inode because inode numbers are unique only within one device; both lookups
// below build their identities here, so a path and a descriptor compare alike.
FileIdentity IdentityOfStatus(const struct stat& status) {
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat status;
    // lstat would give a symbolic link's own inode, and the link would not match its target.
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return IdentityOfStatus(status);
}

std::optional<FileIdentity> IdentityOf(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return std::nullopt;
    return IdentityOfStatus(status);
}

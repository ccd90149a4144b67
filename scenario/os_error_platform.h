// The phrases of system errors whose words differ between the platforms.
#pragma once

// A file system mounted read-only, as the platform's users call it: a drive on Windows.
extern const char kReadOnlyFileSystemPhrase[];

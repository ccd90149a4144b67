// What the platform's file names can hold, for the path box.
#pragma once

// Whether a file name can hold a double quote: not on Windows, where a path copied with
// Explorer's "Copy as path" comes in double quotes; any byte but "/" and NUL on POSIX.
extern const bool kFileNamesHoldQuotes;

// What file names can hold on POSIX systems.
#include "app/file_names.h"

extern const bool kFileNamesHoldQuotes = true;

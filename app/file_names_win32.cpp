// What file names can hold on Windows.
#include "app/file_names.h"

extern const bool kFileNamesHoldQuotes = false;

// Handing a buffer's pages back to the system on Windows: not done.
#include "scenario/move_to_larger.h"

// The C library's heap has no documented call that hands back pages inside a block it still
// holds; they go back when the buffer is freed.
void ReleasePages(char*, std::size_t) {}

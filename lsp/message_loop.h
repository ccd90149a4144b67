// The server's loop: the messages of the input, one after another, until exit or the end.
#pragma once

#include <ostream>

#include "lsp/message_framing.h"

// Serves the messages of input, writing to output and logging to log; the exit status.
// Documents are checked once the input holds no more messages, so that of several changes that
// wait there only the newest text is checked.
int Serve(ByteInput& input, ByteOutput& output, std::ostream& log);

// The server's loop over the framed messages of its input.
#include "lsp/message_loop.h"

#include <utility>

#include "lsp/server.h"

int Serve(ByteInput& input, ByteOutput& output, std::ostream& log) {
    Server server(output, log);
    MessageReader reader(input);
    while (!server.Ended()) {
        Frame frame = reader.Next();
        if (frame.kind == Frame::kEnd) {
            server.CheckWaiting();
            break;
        }
        if (frame.kind == Frame::kFault) {
            server.Fault(frame.fault);
        } else {
            server.Receive(std::move(frame.body));
        }
        if (!server.Ended() && !reader.FrameWaiting()) server.CheckWaiting();
    }
    return server.ExitStatus();
}

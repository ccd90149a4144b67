// The server's loop over the framed messages of its input.
#include "lsp/message_loop.h"

#include <exception>
#include <utility>

#include "lsp/server.h"
#include "output/failure_text.h"

int Serve(ByteInput& input, ByteOutput& output, std::ostream& log) {
    Server server(output, log);
    MessageReader reader(input);
    while (!server.Ended()) {
        Frame frame = reader.Next();
        try {
            if (frame.kind == Frame::kEnd) {
                server.CheckWaiting();
                break;
            }
            if (frame.kind == Frame::kFault) {
                server.Fault(frame.fault);
            } else {
                server.Receive(std::move(frame.body));
            }
            // Of the changes that come one after another, only the newest text is checked, and
            // the editor's requests are answered from an index made while nothing comes.
            if (!server.Ended() && !reader.MessageComing()) {
                server.CheckWaiting();
                server.IndexWhileIdle([&] { return reader.MessageComing(); });
            }
        } catch (const std::exception& error) {
            // What no message's own failure path took, memory that ran out while a message was
            // read or answered: the server says so and goes on with the next message.
            log << "horomine-lsp: " << DescribeFailure(error) << '\n';
        }
    }
    return server.ExitStatus();
}

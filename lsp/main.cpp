// horomine-lsp: the language server, over standard input and output.
#include <iostream>

#include "lsp/message_loop.h"
#include "lsp/standard_streams.h"

int main() {
    PrepareStandardStreams();
    StandardInput input;
    StandardOutput output;
    return Serve(input, output, std::cerr);
}

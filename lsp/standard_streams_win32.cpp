// Standard input and output on Windows: the C library's descriptors 0 and 1 in binary mode, and
// the input's handle to look at what waits in it.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "lsp/standard_streams.h"
#include "scenario/check_error.h"
#include "scenario/os_error.h"

void PrepareStandardStreams() {
    // Text mode would turn each CR LF of a message into LF and break its Content-Length.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::size_t StandardInput::Read(char* buffer, std::size_t size) {
    const int count = _read(0, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool StandardInput::Waiting() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    switch (GetFileType(input)) {
        case FILE_TYPE_PIPE: {
            DWORD available = 0;
            // Where the pipe cannot be looked into (its writer has gone, or it is no pipe of
            // Windows' own), nothing is taken to wait: the documents are checked, and the next
            // read finds what there is.
            return PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) && available > 0;
        }
        case FILE_TYPE_DISK:
            return true;
        default:
            // A console: whatever is typed comes line by line, and is read when it comes.
            return false;
    }
}

void StandardOutput::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const int count = _write(
            1, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (count <= 0) {
            throw CheckError("標準出力に書き込めません：" + DescribeOsError(LastOsError()));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// What every platform's viewer start shares: Notepad's command line and the start's error.
#include "output/viewer.h"

#include "scenario/os_error.h"
#include "scenario/text.h"

std::string NotepadCommandLine(std::string_view reportPath) {
    // Windows paths cannot hold a double quote, so quoting needs no escapes.
    std::string line(kNotepadProgram);
    line += " \"";
    line += reportPath;
    line += '"';
    return line;
}

CheckError ViewerStartError(const std::filesystem::path& program, const std::error_code& error) {
    return CheckError("レポートを表示するプログラム「" + PathText(program) +
                      "」を起動できません：" + DescribeOsError(error));
}

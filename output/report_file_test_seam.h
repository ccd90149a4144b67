// For tests only: faults and pauses put into the report writes, as a full disk, a failing drive,
// a file system without unnamed files or a signal in the middle of a write would meet them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <system_error>

// A failure that the report writes meet on purpose.
struct WriteFault {
    enum Step { kCreate, kWrite, kFlush, kRename };
    Step step = kWrite;
    std::size_t bytesBeforeFailure = 0;  // for kWrite: the bytes that reach the file first
    std::error_code error;
};

struct ReportWriteSeam {
    std::optional<WriteFault> fault;
    // The writes use a named temporary, as on a file system without unnamed files.
    bool withoutUnnamedFiles = false;
    // Called once the temporary file holds the first piece of the bytes, such as to pause there.
    std::function<void()> afterFirstPiece;
};

// While it lives, every report write meets the seam. One at a time.
class ScopedReportWriteSeam {
public:
    explicit ScopedReportWriteSeam(ReportWriteSeam seam);
    ~ScopedReportWriteSeam();
    ScopedReportWriteSeam(const ScopedReportWriteSeam&) = delete;
    ScopedReportWriteSeam& operator=(const ScopedReportWriteSeam&) = delete;
};

// The bytes of text that each piece of a report write holds at most.
std::size_t ReportPieceSize();

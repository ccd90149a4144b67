// The steps of replacing a file that a full disk, a failing drive or another program can make
// fail, behind one interface: every write takes the system's steps, and a test passes steps that
// fail or pause on purpose.
#pragma once

#include <cstddef>
#include <string_view>

class ReplacementFile;

// Each step is taken once per write, in this order, with Write once per piece of the bytes; a
// step that fails throws CheckError, and the file's destructor then removes what is left.
class ReplaceSteps {
public:
    virtual ~ReplaceSteps() = default;
    // Makes the temporary file in the target's folder.
    virtual void Create(ReplacementFile& file) = 0;
    // Writes the next piece of the bytes into the temporary file.
    virtual void Write(ReplacementFile& file, std::string_view bytes) = 0;
    // Flushes the complete temporary file to the drive and closes it.
    virtual void Flush(ReplacementFile& file) = 0;
    // Puts the temporary file in the target's place.
    virtual void Rename(ReplacementFile& file) = 0;
};

// The steps as the system takes them: the temporary has no name until it is complete where the
// file system has unnamed files.
ReplaceSteps& SystemReplaceSteps();

// The bytes of text that each piece of a report write holds at most.
std::size_t ReportPieceSize();

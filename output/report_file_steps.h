// The steps of replacing a file that a full disk, a failing drive, a file system without some
// call or another program can make fail, behind one interface: every write takes the system's
// steps, and a test passes steps that fail or pause on purpose.
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

class ReplacementFile;

// Whether the temporary may be a file without a name until it is complete (where the file system
// has such files) or has a name from the start.
enum class TemporaryKind { kUnnamedWherePossible, kNamed };

// The attributes of the replaced file that the new one is given, each by a call of its own.
enum class KeptAttribute { kOwnerAndGroup, kGroup, kMode };

// Each step is taken once per write, in this order, with Keep once for each attribute and Write
// once per piece of the bytes; a step that fails throws CheckError, and the file's destructor
// then removes what is left, except Mark, Keep and FlushFolder, which give the system's error for
// the writer to judge.
class ReplaceSteps {
public:
    virtual ~ReplaceSteps() = default;
    // Makes the temporary file in the target's folder.
    virtual void Create(ReplacementFile& file, TemporaryKind kind) = 0;
    // Marks the temporary as this program's, under the name it has or is to have, so that a later
    // write can tell it from every other file should this run end without removing it.
    virtual std::error_code Mark(ReplacementFile& file) = 0;
    // Gives the temporary one attribute of the replaced file.
    virtual std::error_code Keep(ReplacementFile& file, KeptAttribute attribute) = 0;
    // Writes the next piece of the bytes into the temporary file.
    virtual void Write(ReplacementFile& file, std::string_view bytes) = 0;
    // Flushes the complete temporary file to the drive.
    virtual void Flush(ReplacementFile& file) = 0;
    // Gives an unnamed temporary its name; false where the system refuses to name it.
    virtual bool Name(ReplacementFile& file) = 0;
    // Puts the temporary file in the target's place.
    virtual void Rename(ReplacementFile& file) = 0;
    // Flushes the folder, so that the rename outlives a power loss.
    virtual std::error_code FlushFolder(ReplacementFile& file) = 0;
};

// The steps as the system takes them.
ReplaceSteps& SystemReplaceSteps();

// The bytes of text that each piece of a report write holds at most.
std::size_t ReportPieceSize();

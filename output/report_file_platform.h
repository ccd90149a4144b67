// Between the shared part of the report file and each platform's part: the replacement file that
// each platform makes and renames in its own way, and the seam both parts meet.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "output/report_file.h"
#include "output/report_file_test_seam.h"

// A new file for target, written in the same folder and put in target's place only by Commit.
// Until then, and after any failure, target is as it was; the destructor removes what is left.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Write(std::string_view bytes);
    // Flushes the file and renames it over target, with target's attributes.
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state;
};

// Fails when a file of this status at target is one that a report does not replace.
void CheckReplaceable(const std::filesystem::path& target,
                      const std::filesystem::file_status& status);

// A short name for a temporary file that no other file is likely to have:
// ".hc-1a2b3c4d5e6f7a8b.tmp".
std::string TemporaryName();

// The seam of the tests, or none.
const ReportWriteSeam* ActiveSeam();

// Throws the seam's fault when it belongs to this step of writing target.
void MeetFault(WriteFault::Step step, const std::filesystem::path& target);

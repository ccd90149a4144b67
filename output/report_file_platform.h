// Between the shared part of the report file and each platform's part: the replacement file that
// each platform makes and renames in its own way, in the steps of report_file_steps.h.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "output/report_file.h"

// A new file for target, written in the same folder and put in target's place by Create, Write
// (any number of times), Flush and Rename, in that order. Until Rename, and after any failure,
// target is as it was; the destructor removes what is left.
class ReplacementFile {
public:
    // Fails when the file at target is one that a report does not replace.
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // kNamed gives the temporary its name from the start, as where the file system has no
    // unnamed files; on Windows it always has one.
    enum class Temporary { kUnnamedWherePossible, kNamed };
    void Create(Temporary temporary);
    void Write(std::string_view bytes);
    // Flushes the file to the drive and closes it.
    void Flush();
    // Renames the file over target, with target's attributes.
    void Rename();

    const std::filesystem::path& Target() const;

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

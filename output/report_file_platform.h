// Between the shared part of the report file and each platform's part: the replacement file that
// each platform makes and renames in its own way, in the steps of report_file_steps.h.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "output/report_file.h"

// A new file for target, written in the same folder and put in target's place by Create, Mark,
// Keep (for each attribute), Write (any number of times), Flush, Name, Rename and FlushFolder, in
// that order, each the step of ReplaceSteps of its name. Until Rename, and after any failure,
// target is as it was; the destructor removes what is left.
class ReplacementFile {
public:
    // Fails when the file at target is one that a report does not replace.
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // On Windows the temporary always has a name.
    void Create(TemporaryKind kind);
    // Nothing to do on Windows, whose temporaries do not outlive their process.
    std::error_code Mark();
    // Nothing to do where no ordinary file is replaced, or on Windows, whose rename keeps the
    // replaced file's attributes.
    std::error_code Keep(KeptAttribute attribute);
    void Write(std::string_view bytes);
    // Flushes the file to the drive and closes it.
    void Flush();
    bool Name();
    // Renames the file over target. A test may give whileRenaming, which is called where the
    // system's call is made, just before it and in its conditions: a pause there is a rename that
    // does not return, as on a file system that stopped answering.
    void Rename(const std::function<void()>& whileRenaming = nullptr);
    std::error_code FlushFolder();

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

// Whether name has the form of TemporaryName's names.
bool IsTemporaryName(std::string_view name);

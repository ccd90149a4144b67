// Replace steps that fail or pause where a test puts them, as a full disk, a failing drive, a
// file system without unnamed files, owners or user attributes, a system that refuses to name an
// unnamed file or a signal in the middle of a write would meet them; every other step is the
// system's own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "output/report_file_platform.h"
#include "output/report_file_steps.h"

// A failure that a write meets on purpose, with the system's reason error.
struct WriteFault {
    enum Step { kCreate, kMark, kKeepOwner, kKeepMode, kWrite, kFlush, kRename, kFlushFolder };
    Step step = kWrite;
    std::size_t bytesBeforeFailure = 0;  // for kWrite: the bytes that reach the file first
    std::error_code error;
};

// What the steps of one write meet.
struct StepFaults {
    std::optional<WriteFault> fault;
    // The temporary has a name from the start, as on a file system without unnamed files.
    bool withoutUnnamedFiles = false;
    // The unnamed temporary cannot be named, as where both ways of linking it are refused.
    bool namingRefused = false;
    // Called once the temporary file holds the first piece of the bytes, such as to pause there.
    std::function<void()> afterFirstPiece;
    // Called once the complete temporary has its name, in the rename where the system's call is
    // made, just before it: a pause there is a rename that does not return.
    std::function<void()> whileRenaming;
};

// The steps of one write, meeting faults.
class FaultySteps : public ReplaceSteps {
public:
    explicit FaultySteps(StepFaults faults) : faults(std::move(faults)) {}

    void Create(ReplacementFile& file, TemporaryKind kind) override {
        Meet(WriteFault::kCreate, file);
        if (faults.withoutUnnamedFiles) kind = TemporaryKind::kNamed;
        unnamed = kind == TemporaryKind::kUnnamedWherePossible;
        system.Create(file, kind);
    }
    std::error_code Mark(ReplacementFile& file) override {
        if (faults.fault && faults.fault->step == WriteFault::kMark) return faults.fault->error;
        return system.Mark(file);
    }
    std::error_code Keep(ReplacementFile& file, KeptAttribute attribute) override {
        const WriteFault::Step step =
            attribute == KeptAttribute::kMode ? WriteFault::kKeepMode : WriteFault::kKeepOwner;
        if (faults.fault && faults.fault->step == step) return faults.fault->error;
        return system.Keep(file, attribute);
    }
    void Write(ReplacementFile& file, std::string_view bytes) override {
        const std::optional<WriteFault>& fault = faults.fault;
        if (fault && fault->step == WriteFault::kWrite) {
            const std::size_t room =
                fault->bytesBeforeFailure - std::min(written, fault->bytesBeforeFailure);
            if (bytes.size() > room) {
                system.Write(file, bytes.substr(0, room));
                FailToWrite(file.Target(), fault->error);
            }
        }
        system.Write(file, bytes);
        written += bytes.size();
        if (!firstPieceDone && faults.afterFirstPiece) faults.afterFirstPiece();
        firstPieceDone = true;
    }
    void Flush(ReplacementFile& file) override {
        Meet(WriteFault::kFlush, file);
        system.Flush(file);
    }
    bool Name(ReplacementFile& file) override {
        if (faults.namingRefused && unnamed) return false;
        return system.Name(file);
    }
    void Rename(ReplacementFile& file) override {
        Meet(WriteFault::kRename, file);
        file.Rename(faults.whileRenaming);
    }
    std::error_code FlushFolder(ReplacementFile& file) override {
        const std::error_code error = system.FlushFolder(file);
        if (faults.fault && faults.fault->step == WriteFault::kFlushFolder) {
            return faults.fault->error;
        }
        return error;
    }

private:
    void Meet(WriteFault::Step step, const ReplacementFile& file) const {
        if (faults.fault && faults.fault->step == step) {
            FailToWrite(file.Target(), faults.fault->error);
        }
    }

    StepFaults faults;
    ReplaceSteps& system = SystemReplaceSteps();
    std::size_t written = 0;
    bool firstPieceDone = false;
    bool unnamed = false;
};

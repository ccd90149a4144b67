// The diagnostics of one document: the editor's text encoded as it would be saved, read past its
// unreadable lines, and checked as the command line checks the saved file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_index.h"
#include "output/located_baseline.h"

enum class Severity { kError = 1, kWarning = 2 };

struct Diagnostic {
    std::uint64_t line = 0;   // from 0, as the protocol counts
    std::uint32_t start = 0;  // UTF-16 code units from the line's start
    std::uint32_t end = 0;
    Severity severity = Severity::kError;
    std::optional<int> code;  // the section of a finding
    std::string message;
    bool operator==(const Diagnostic&) const = default;
};

// What leaves findings out: nothing, the baseline file's findings, or why that file cannot be
// read.
struct BaselineSetting {
    std::optional<Baseline> baseline;
    std::string failure;
};

// The most diagnostics of a document: beyond them an editor shows nothing useful, and the
// message that holds them would grow with every character of a text that is all faults.
inline constexpr std::size_t kMaxDiagnostics = 100000;

// The diagnostics of the text in the order of its checks: the baseline's failure, the
// characters that Shift_JIS cannot hold, the unreadable lines, a failure of the check, the
// findings. With index, the check also builds what the editor's requests answer from.
std::vector<Diagnostic> CheckDocument(std::string_view text, const BaselineSetting& baseline,
                                      DocumentIndex* index = nullptr);

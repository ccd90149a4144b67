// The diagnostics of one document: the editor's text encoded as it would be saved, read past its
// unreadable lines, and checked as the command line checks the saved file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/document_text.h"
#include "scenario/scenario_reader.h"
#include "output/located_baseline.h"

enum class Severity { kError = 1, kWarning = 2, kInformation = 3 };

// A place in the same document that a diagnostic is also about, and what it is there.
struct RelatedPlace {
    std::uint64_t line = 0;  // from 0
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::string message;
    bool operator==(const RelatedPlace&) const = default;
};

struct Diagnostic {
    std::uint64_t line = 0;   // from 0, as the protocol counts
    std::uint32_t start = 0;  // UTF-16 code units from the line's start
    std::uint32_t end = 0;
    Severity severity = Severity::kError;
    std::optional<int> code;  // the section of a finding
    std::string message;
    std::string_view codeName = {};  // the code of a check of ids' finding, which has no section
    std::vector<RelatedPlace> related = {};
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

// The check of a document in two steps, so that what a recorder makes of the read can be used
// before the checks run: its bytes read past their unreadable lines, then the checks.
class DocumentCheck {
public:
    // Reads the document's bytes, telling recorder (if any) of every line. document must
    // outlive the check.
    DocumentCheck(const DocumentText& document, ReadRecorder* recorder);
    // The diagnostics of the document in the order of its checks: the baseline's failure, the
    // characters that Shift_JIS cannot hold, the unreadable lines, a failure of the check, the
    // findings; with ids, the index that the reading built, then the findings of the checks of
    // ids (lsp/id_diagnostics.h), where the check did not fail, which the baseline does not
    // leave out.
    std::vector<Diagnostic> Diagnostics(const BaselineSetting& baseline,
                                        const DocumentIndex* ids = nullptr);

private:
    const DocumentText& document;
    std::string_view notRead;  // why the text was not read, if it was not
    std::optional<TolerantRead> read;
    std::exception_ptr failure;  // of the read
};

// Both steps at once, with the checks of ids; with index, the read builds into it what the
// editor's requests answer from, else into an index of the fields alone.
std::vector<Diagnostic> CheckDocument(const DocumentText& document,
                                      const BaselineSetting& baseline,
                                      DocumentIndex* index = nullptr);
std::vector<Diagnostic> CheckDocument(std::string_view text, const BaselineSetting& baseline,
                                      DocumentIndex* index = nullptr);

// The checks of one document and its diagnostics.
#include "lsp/diagnostics.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "checks/check_order.h"
#include "lsp/id_diagnostics.h"
#include "lsp/text_positions.h"
#include "output/failure_text.h"
#include "output/located_findings.h"
#include "scenario/cp932_table_encoder.h"
#include "scenario/line_reader.h"
#include "scenario/saved_as_utf8.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

namespace {

// The editor's text holds what it could not decode: the file is not in the encoding the editor
// opened it in, either way round, which the text alone does not tell.
constexpr std::string_view kWrongEncoding =
    "ファイルが、開いた文字コードでは読めません。Shift_JIS のファイルなら Shift_JIS（CP932）として"
    "開き直してください。UTF-8 で保存されたファイルなら、UTF-8 として開き直してから、文字コードを "
    "Shift_JIS にして保存し直してください。";

// The diagnostics being collected, kMaxDiagnostics at most.
class DiagnosticList {
public:
    explicit DiagnosticList(const LineIndex& lines) : lines(lines) {}

    // A diagnostic over the whole of a scenario line (counted from 1), or of the first line.
    void AddLine(std::optional<std::uint64_t> scenarioLine, Severity severity,
                 std::optional<int> code, std::string message) {
        const std::uint64_t line = scenarioLine.value_or(1) - 1;
        const std::size_t index =
            static_cast<std::size_t>(std::min<std::uint64_t>(line, lines.LineCount() - 1));
        Add({index, 0, Utf16Length(lines.Line(index)), severity, code, std::move(message)});
    }

    void Add(Diagnostic diagnostic) {
        if (all.size() == kMaxDiagnostics) {
            ++leftOut;
            return;
        }
        all.push_back(std::move(diagnostic));
    }

    std::vector<Diagnostic> Take() {
        if (leftOut != 0) {
            all.pop_back();
            AddLine(std::nullopt, Severity::kError, std::nullopt,
                    "診断が多すぎるため、あとの " + std::to_string(leftOut + 1) +
                        " 件は示していません。");
        }
        return std::move(all);
    }

private:
    const LineIndex& lines;
    std::vector<Diagnostic> all;
    std::size_t leftOut = 0;
};

std::string UnencodableMessage(std::string_view character) {
    return "「" + EscapeUnprintable(character) +
           "」は Shift_JIS にない文字です。保存すると「?」になります。";
}

// Each character that CP932 cannot hold, at its place on its line.
void AddUnencodable(std::string_view text, const LineIndex& lines,
                    const std::vector<UnencodableCharacter>& unencodable, DiagnosticList& list) {
    // The characters come in text order, so the column is carried on from one to the next.
    std::size_t line = 0;
    std::size_t counted = 0;
    std::uint32_t column = 0;
    for (const UnencodableCharacter& character : unencodable) {
        const std::size_t at = lines.LineOf(character.offset);
        if (at != line || counted > character.offset) {
            line = at;
            counted = lines.LineStart(at);
            column = 0;
        }
        column += Utf16Length(text.substr(counted, character.offset - counted));
        counted = character.offset;
        const std::string_view bytes = text.substr(character.offset, character.length);
        const std::uint32_t width = std::max<std::uint32_t>(1, Utf16Length(bytes));
        list.Add({line, column, column + width, Severity::kError, std::nullopt,
                  UnencodableMessage(bytes)});
    }
}

}  // namespace

DocumentCheck::DocumentCheck(const DocumentText& document, ReadRecorder* recorder)
    : document(document) {
    const std::string_view text = document.Text();
    const std::vector<UnencodableCharacter>& unencodable = document.Unencodable();
    // The editor put U+FFFD where it could not decode the file, or passed on the bytes it could
    // not decode as they were (as Neovim does): every line after them is another text than the
    // file's. Neither is a character of CP932.
    const bool wrongEncoding =
        std::any_of(unencodable.begin(), unencodable.end(), [&](const UnencodableCharacter& c) {
            const std::string_view character = text.substr(c.offset, c.length);
            return character == kReplacementCharacter || Utf8CharacterLength(character) == 0;
        });
    // An editor that decoded a file saved as UTF-8 with its BOM but kept the BOM as a character:
    // the one sign in the text itself of a file that the command line cannot read. (A file saved
    // as UTF-8 without one reads as the same text as a Shift_JIS file.)
    const bool savedAsUtf8 = text.starts_with("\xEF\xBB\xBF");
    if (wrongEncoding || savedAsUtf8) {
        // Nothing is read: the lines are not the file's, or not as it is saved.
        notRead = wrongEncoding ? kWrongEncoding : kSavedAsUtf8;
        return;
    }
    try {
        MemorySource source(document.Bytes());
        read = ReadScenarioTolerantly(source, {}, recorder);
    } catch (const std::exception&) {
        // Shown with the checks' failures, by the run's one failure path.
        failure = std::current_exception();
    }
}

std::vector<Diagnostic> DocumentCheck::Diagnostics(const BaselineSetting& baseline,
                                                   const DocumentIndex* ids) {
    const LineIndex& lines = document.Lines();
    DiagnosticList list(lines);
    if (!baseline.failure.empty()) {
        list.AddLine(std::nullopt, Severity::kError, std::nullopt, baseline.failure);
    }
    if (!notRead.empty()) {
        list.AddLine(std::nullopt, Severity::kError, std::nullopt, std::string(notRead));
        return list.Take();
    }
    AddUnencodable(document.Text(), lines, document.Unencodable(), list);
    bool checked = false;
    try {
        if (failure) std::rethrow_exception(failure);
        for (const LineFailure& lineFailure : read->failures) {
            list.AddLine(lineFailure.line, Severity::kError, std::nullopt,
                         std::string(WithoutLinePrefix(lineFailure.description, lineFailure.line)));
        }
        ReportText report;
        LocatedFindings located(report.text);
        report.located = &located;
        BuildReport(read->tables, report);
        if (baseline.baseline) located = LeaveOutBaseline(located, *baseline.baseline);
        for (const LocatedFinding& finding : located.All()) {
            list.AddLine(finding.line, Severity::kWarning, finding.section,
                         FindingMessage(finding.section, located.Text(finding)));
        }
        checked = true;
    } catch (const std::exception& error) {
        // The run's one failure path: what the command line would show as its failure.
        const RunFailure runFailure = DescribeRunFailure(error);
        std::string message(runFailure.line
                                ? WithoutLinePrefix(runFailure.message, *runFailure.line)
                                : std::string_view(runFailure.message));
        list.AddLine(runFailure.line, Severity::kError, std::nullopt, std::move(message));
    }
    // With the twenty, as the command line's --ids: where the check fails, neither is shown.
    if (ids != nullptr && checked) {
        for (Diagnostic& diagnostic : IdDiagnostics(*ids)) list.Add(std::move(diagnostic));
    }
    return list.Take();
}

std::vector<Diagnostic> CheckDocument(const DocumentText& document,
                                      const BaselineSetting& baseline, DocumentIndex* index) {
    DocumentIndex fields;
    DocumentIndex& built = index != nullptr ? *index : fields;
    DocumentCheck check(document, &built.Record(document.Lines(), index != nullptr));
    built.Finish();
    return check.Diagnostics(baseline, &built);
}

std::vector<Diagnostic> CheckDocument(std::string_view text, const BaselineSetting& baseline,
                                      DocumentIndex* index) {
    return CheckDocument(DocumentText(std::string(text)), baseline, index);
}

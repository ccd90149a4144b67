// The two formats that show the located findings to editors and scripts, and how a run that
// found nothing because it failed is told in them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/findings.h"
#include "checks/id_checks.h"
#include "output/failure_text.h"

// Receives an output piece by piece, in order; a piece is valid only during the call.
using OutputPieces = std::function<void(std::string_view piece)>;

// The JSON document of a run that succeeded: the scenario, "findings" or "clean", and the
// twenty sections with their findings. UTF-8 without a BOM, ending in a line break. The
// scenario is shown as failure messages show paths (PathText). Handed to write in pieces of
// about a MiB as it is made, so that a run with a great many findings never holds the document
// whole; the JSON library escapes each string, and the document is the library's own layout of
// the whole (two spaces of indent per level) byte for byte. With ids, the findings of the checks
// of ids follow the sections as the member "ids", each check with its code, heading and
// findings, a repeated definition's with "firstLine" too; they count for "findings".
void WriteFindingsJson(const std::filesystem::path& scenario, const LocatedFindings& findings,
                       const OutputPieces& write,
                       const std::vector<LocatedIdFinding>* ids = nullptr);
// The same document whole.
std::string FindingsJson(const std::filesystem::path& scenario, const LocatedFindings& findings,
                         const std::vector<LocatedIdFinding>* ids = nullptr);
// The JSON document of a failed run: the scenario, "failed" and the failure, no sections.
std::string FailureJson(const std::filesystem::path& scenario, const RunFailure& failure);

// "[N] TITLE: ENTRY": what the editor line of a finding of section N says; the entry's TAB is
// written as a space, so that the line reads as one message.
std::string FindingMessage(int section, std::string_view text);

// The two kinds of editor lines, which write a finding's place differently.
enum class EditorLines {
    kGnu,  // "SCENARIO:LINE: ", as VS Code, Vim and Emacs read them
    kTagJump,  // "FULLPATH(LINE): ", as the tag jump of サクラエディタ and 秀丸エディタ reads them
};

// One line per finding, its place and its FindingMessage, each ending in a line feed; handed to
// write in pieces as WriteFindingsJson does, each piece whole lines. The scenario is shown as
// failure messages show paths (PathText), as the caller gives it: its absolute path for a tag
// jump. UTF-8, to be encoded at the edge. With ids, a line for each of their findings follows,
// saying its IdFindingMessage.
void WriteFindingsEditorLines(EditorLines kind, const std::filesystem::path& scenario,
                              const LocatedFindings& findings, const OutputPieces& write,
                              const std::vector<LocatedIdFinding>* ids = nullptr);
// The same lines whole.
std::string FindingsEditorLines(EditorLines kind, const std::filesystem::path& scenario,
                                const LocatedFindings& findings,
                                const std::vector<LocatedIdFinding>* ids = nullptr);
// The line of a failure: "SCENARIO:LINE: エラー: DESCRIPTION" or "FULLPATH(LINE): エラー:
// DESCRIPTION", without the line's part ("LINE:", "(LINE)") where no line is concerned, ending in
// a line feed. The description leaves out its own "12行目：", which LINE already says.
std::string FailureEditorLine(EditorLines kind, const std::filesystem::path& scenario,
                              const RunFailure& failure);

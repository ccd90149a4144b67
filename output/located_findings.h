// Located findings: every entry line of the report with the scenario line it reports, and the
// two formats that show them to editors and scripts.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int kSectionCount = 20;

// A check section as the located formats name it.
struct SectionName {
    std::string_view heading;  // the heading line exactly as the report writes it
    std::string_view title;    // the short title of the README's list of the checks
};

// The twenty sections in report order: section n is kSectionNames[n - 1].
extern const std::array<SectionName, kSectionCount> kSectionNames;

// The number of the section with the heading; throws CheckError for a heading of no section.
int SectionOfHeading(std::string_view heading);

// One entry line of the report. The fixed lines of a section (the "（該当なし）" line, the note
// under the variable-use heading, the line after the route-group finding) are no findings.
struct LocatedFinding {
    int section = 0;         // 1 to kSectionCount
    std::uint64_t line = 0;  // the scenario line of the row it reports, counted from 1
    std::string text;        // the entry line exactly as in the report, its TAB kept
    bool operator==(const LocatedFinding&) const = default;
};

// The findings of one run in report order: by section, and within a section in the order its
// check found them, whatever order they are added in.
class LocatedFindings {
public:
    // Throws CheckError when section is not a section number.
    void Add(int section, std::uint64_t line, std::string text);
    const std::vector<LocatedFinding>& All() const { return findings; }
    std::span<const LocatedFinding> InSection(int section) const;
    bool HasFindings() const { return !findings.empty(); }
    // Hands the findings over, in report order, and is left empty.
    std::vector<LocatedFinding> Release() { return std::move(findings); }

private:
    std::vector<LocatedFinding> findings;
};

// How a run ended that found nothing because it failed.
struct RunFailure {
    std::string message;                // the one-line description, as the failure message has it
    std::optional<std::uint64_t> line;  // the scenario line it concerns, where there is one
};

// The failure of any exception that reaches the top of a run: DescribeFailure's text, and the
// line of a CheckError raised at a line.
RunFailure DescribeRunFailure(const std::exception& error);

// The JSON document of a run that succeeded: the scenario, "findings" or "clean", and the
// twenty sections with their findings. UTF-8 without a BOM, ending in a line break. The
// scenario is shown as failure messages show paths (PathText). The findings' texts move into
// the document, which a run with a great many findings then holds once, not twice.
std::string FindingsJson(const std::filesystem::path& scenario, LocatedFindings findings);
// The JSON document of a failed run: the scenario, "failed" and the failure, no sections.
std::string FailureJson(const std::filesystem::path& scenario, const RunFailure& failure);

// "[N] TITLE: ENTRY", the finding as one message for an editor; the entry's TAB is written as a
// space, so that it reads as one line.
std::string FindingMessage(const LocatedFinding& finding);

// A failure's description without its own "12行目：", for the formats that show the line apart.
std::string_view WithoutLinePrefix(std::string_view description, std::uint64_t line);

// One line per finding, "SCENARIO:LINE: [N] TITLE: ENTRY", each ending in a line feed; the
// entry's TAB is written as a space, so that the line reads as one message.
std::string FindingsGnuLines(const std::filesystem::path& scenario,
                             const LocatedFindings& findings);
// "SCENARIO:LINE: エラー: DESCRIPTION", or without "LINE:" when no line is concerned, ending in a
// line feed. The description leaves out its own "12行目：", which LINE already says.
std::string FailureGnuLine(const std::filesystem::path& scenario, const RunFailure& failure);

// The JSON and editor formats of located findings and of failures.
#include "output/located_findings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "output/run_check.h"
#include "scenario/check_error.h"
#include "scenario/text.h"

namespace {

// Keys in the order the document is read, not sorted.
using Json = nlohmann::ordered_json;

// A document that names the scenario and says how the run ended.
Json Document(const std::filesystem::path& scenario, std::string_view status) {
    Json document = Json::object();
    document["scenario"] = PathText(scenario);
    document["status"] = status;
    return document;
}

std::string Dump(const Json& document) {
    // Every text in it is UTF-8 by now; a byte that is not would become U+FFFD rather than
    // leave a document that no reader takes.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string WithoutTabs(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\t', ' ');
    return result;
}

}  // namespace

RunFailure DescribeRunFailure(const std::exception& error) {
    RunFailure failure{DescribeFailure(error), std::nullopt};
    if (const auto* checkError = dynamic_cast<const CheckError*>(&error)) {
        failure.line = checkError->LineNumber();
    }
    return failure;
}

std::string FindingsJson(const std::filesystem::path& scenario, LocatedFindings findings) {
    Json document = Document(scenario, findings.HasFindings() ? "findings" : "clean");
    std::vector<LocatedFinding> all = findings.Release();
    auto next = all.begin();
    Json sections = Json::array();
    for (const SectionRow& section : kSections) {
        Json entries = Json::array();
        for (; next != all.end() && next->section == section.number; ++next) {
            entries.push_back(Json{{"line", next->line}, {"text", std::move(next->text)}});
        }
        sections.push_back(Json{{"number", section.number},
                                {"heading", section.heading},
                                {"findings", std::move(entries)}});
    }
    document["sections"] = std::move(sections);
    return Dump(document);
}

std::string FailureJson(const std::filesystem::path& scenario, const RunFailure& failure) {
    Json document = Document(scenario, "failed");
    document["failure"] = Json{{"message", failure.message}, {"line", nullptr}};
    if (failure.line) document["failure"]["line"] = *failure.line;
    return Dump(document);
}

std::string FindingMessage(const LocatedFinding& finding) {
    std::string message = "[" + std::to_string(finding.section) + "] ";
    message += kSections[static_cast<std::size_t>(finding.section - 1)].title;
    message += ": ";
    message += WithoutTabs(finding.text);
    return message;
}

std::string_view WithoutLinePrefix(std::string_view description, std::uint64_t line) {
    const std::string prefix = LinePrefix(line);
    if (description.starts_with(prefix)) description.remove_prefix(prefix.size());
    return description;
}

std::string FindingsGnuLines(const std::filesystem::path& scenario,
                             const LocatedFindings& findings) {
    const std::string name = PathText(scenario);
    std::string lines;
    for (const LocatedFinding& finding : findings.All()) {
        lines += name;
        lines += ':';
        lines += std::to_string(finding.line);
        lines += ": ";
        lines += FindingMessage(finding);
        lines += '\n';
    }
    return lines;
}

std::string FailureGnuLine(const std::filesystem::path& scenario, const RunFailure& failure) {
    std::string line = PathText(scenario) + ":";
    std::string_view description = failure.message;
    if (failure.line) {
        line += std::to_string(*failure.line) + ":";
        description = WithoutLinePrefix(description, *failure.line);
    }
    line += " エラー: ";
    line += description;
    line += '\n';
    return line;
}

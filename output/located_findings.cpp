// The JSON and editor formats of located findings and of failures.
#include "output/located_findings.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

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

// Text as a JSON string, quoted and escaped by the JSON library as its dump of a whole document
// writes it (a byte that is not UTF-8 becomes U+FFFD, as in Dump).
std::string Quoted(std::string_view text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Hands an output on in pieces of about kPieceBytes, gathered from the small pieces it is made
// of; a piece larger than that is handed on as it is.
class PieceWriter {
public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    explicit PieceWriter(const OutputPieces& write) : write(write) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    void Put(std::string_view bytes) {
        if (gathered.size() + bytes.size() > kPieceBytes) Flush();
        if (bytes.size() >= kPieceBytes) {
            write(bytes);
        } else {
            gathered += bytes;
        }
    }
    // Hands on what is gathered; called once the output is complete.
    void Flush() {
        if (!gathered.empty()) write(gathered);
        gathered.clear();
    }

private:
    const OutputPieces& write;
    std::string gathered;
};

// The whole of what a writer of pieces writes.
std::string Whole(const std::function<void(const OutputPieces&)>& writeAll) {
    std::string whole;
    writeAll([&](std::string_view piece) { whole += piece; });
    return whole;
}

// Where an editor line points: "NAME:LINE:" or "NAME(LINE):", and "NAME:" without a line.
std::string EditorPlace(EditorLines kind, std::string_view name,
                        std::optional<std::uint64_t> line) {
    std::string place(name);
    if (line) {
        const std::string number = std::to_string(*line);
        place += kind == EditorLines::kGnu ? ":" + number : "(" + number + ")";
    }
    place += ':';
    return place;
}

}  // namespace

void WriteFindingsJson(const std::filesystem::path& scenario, const LocatedFindings& findings,
                       const OutputPieces& write, const std::vector<LocatedIdFinding>* ids) {
    // The punctuation and the indent of the library's dump(2) of the whole document; the keys,
    // the texts and the numbers are the library's own.
    const std::string keyLine = "\n          " + Quoted("line") + ": ";
    const std::string keyText = ",\n          " + Quoted("text") + ": ";
    PieceWriter out(write);
    out.Put("{\n  " + Quoted("scenario") + ": " + Quoted(PathText(scenario)) + ",\n  " +
            Quoted("status") + ": " +
            Quoted(findings.HasFindings() || (ids != nullptr && !ids->empty()) ? "findings"
                                                                                : "clean") +
            ",\n  " + Quoted("sections") + ": [");
    auto next = findings.All().begin();
    const auto end = findings.All().end();
    for (const SectionRow& section : kSections) {
        out.Put(&section == &kSections.front() ? "\n    {" : ",\n    {");
        out.Put("\n      " + Quoted("number") + ": " + Json(section.number).dump() + ",\n      " +
                Quoted("heading") + ": " + Quoted(section.heading) + ",\n      " +
                Quoted("findings") + ": [");
        const bool any = next != end && next->section == section.number;
        for (bool first = true; next != end && next->section == section.number; ++next) {
            out.Put(first ? "\n        {" : ",\n        {");
            first = false;
            out.Put(keyLine);
            out.Put(Json(next->line).dump());
            out.Put(keyText);
            out.Put(Quoted(findings.Text(*next)));
            out.Put("\n        }");
        }
        out.Put(any ? "\n      ]\n    }" : "]\n    }");
    }
    out.Put("\n  ]");
    if (ids != nullptr) {
        out.Put(",\n  " + Quoted("ids") + ": [");
        for (const IdCheckRow& check : kIdChecks) {
            out.Put(&check == &kIdChecks.front() ? "\n    {" : ",\n    {");
            out.Put("\n      " + Quoted("code") + ": " + Quoted(check.code) + ",\n      " +
                    Quoted("heading") + ": " + Quoted(check.heading) + ",\n      " +
                    Quoted("findings") + ": [");
            bool first = true;
            for (const LocatedIdFinding& finding : *ids) {
                if (finding.check != check.id) continue;
                out.Put(first ? "\n        {" : ",\n        {");
                first = false;
                out.Put(keyLine + Json(finding.line).dump() + keyText + Quoted(finding.text));
                if (finding.check == IdCheckId::kDuplicateId) {
                    out.Put(",\n          " + Quoted("firstLine") + ": " +
                            Json(finding.firstLine).dump());
                }
                out.Put("\n        }");
            }
            out.Put(first ? "]\n    }" : "\n      ]\n    }");
        }
        out.Put("\n  ]");
    }
    out.Put("\n}\n");
    out.Flush();
}

std::string FindingsJson(const std::filesystem::path& scenario, const LocatedFindings& findings,
                         const std::vector<LocatedIdFinding>* ids) {
    return Whole(
        [&](const OutputPieces& write) { WriteFindingsJson(scenario, findings, write, ids); });
}

std::string FailureJson(const std::filesystem::path& scenario, const RunFailure& failure) {
    Json document = Document(scenario, "failed");
    document["failure"] = Json{{"message", failure.message}, {"line", nullptr}};
    if (failure.line) document["failure"]["line"] = *failure.line;
    return Dump(document);
}

std::string FindingMessage(int section, std::string_view text) {
    std::string message = "[";
    message += std::to_string(section);
    message += "] ";
    message += kSections[static_cast<std::size_t>(section - 1)].title;
    message += ": ";
    const std::size_t entry = message.size();
    message += text;
    std::replace(message.begin() + static_cast<std::ptrdiff_t>(entry), message.end(), '\t', ' ');
    return message;
}

void WriteFindingsEditorLines(EditorLines kind, const std::filesystem::path& scenario,
                              const LocatedFindings& findings, const OutputPieces& write,
                              const std::vector<LocatedIdFinding>* ids) {
    const std::string name = PathText(scenario);
    PieceWriter out(write);
    for (const LocatedFinding& finding : findings.All()) {
        out.Put(EditorPlace(kind, name, finding.line) + " ");
        out.Put(FindingMessage(finding.section, findings.Text(finding)));
        out.Put("\n");
    }
    if (ids != nullptr) {
        for (const LocatedIdFinding& finding : *ids) {
            out.Put(EditorPlace(kind, name, finding.line) + " " +
                    IdFindingMessage(finding.check, finding.text, finding.firstLine) + "\n");
        }
    }
    out.Flush();
}

std::string FindingsEditorLines(EditorLines kind, const std::filesystem::path& scenario,
                                const LocatedFindings& findings,
                                const std::vector<LocatedIdFinding>* ids) {
    return Whole([&](const OutputPieces& write) {
        WriteFindingsEditorLines(kind, scenario, findings, write, ids);
    });
}

std::string FailureEditorLine(EditorLines kind, const std::filesystem::path& scenario,
                              const RunFailure& failure) {
    std::string_view description = failure.message;
    if (failure.line) description = WithoutLinePrefix(description, *failure.line);
    std::string line = EditorPlace(kind, PathText(scenario), failure.line);
    line += " エラー: ";
    line += description;
    line += '\n';
    return line;
}

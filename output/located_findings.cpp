// Located findings and their JSON and editor formats.
#include "output/located_findings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "output/run_check.h"
#include "scenario/check_error.h"
#include "scenario/text.h"

// The headings are those the checks write; a test holds each against the report.
const std::array<SectionName, kSectionCount> kSectionNames = {{
    {"■城がない大名は次のとおりです。", "城がない大名"},
    {"■複数の大名に従属または臣従している大名は次のとおりです。",
     "複数の大名に従属または臣従している大名"},
    {"■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりです。",
     "従属または臣従しているが、他の大名と不戦同盟関係にある大名"},
    {"■従属または臣従しているが、他の大名の主家になっている大名は次のとおりです。",
     "従属または臣従しているが、他の大名の主家になっている大名"},
    {"■交易先が設定されていない貿易港は次のとおりです｡ ", "交易先が設定されていない貿易港"},
    {"■貿易港ではないが交易船が設定されている城は次のとおりです｡ ",
     "貿易港ではないが交易船が設定されている城"},
    {"■経路が設定されていない城は次のとおりです｡ ", "経路が設定されていない城"},
    {"■経路グループが接続されていない内容は次のとおりです｡ ", "経路グループが接続されていない内容"},
    {"■水路がないが海上拠点とされている城は次のとおりです｡ ", "水路がないが海上拠点とされている城"},
    {"■水路がないが軍船が設定されている城は次のとおりです｡ ", "水路がないが軍船が設定されている城"},
    {"■初期規模が最大規模より大きい城は次のとおりです｡ ", "初期規模が最大規模より大きい城"},
    {"■初期石高が最大石高より大きい城は次のとおりです｡ ", "初期石高が最大石高より大きい城"},
    {"■初期経済が最大経済より大きい城は次のとおりです｡ ", "初期経済が最大経済より大きい城"},
    {"■初期鉱山が最大鉱山より大きい城は次のとおりです｡ ", "初期鉱山が最大鉱山より大きい城"},
    {"■鉄砲数が足軽数より多い武将は次のとおりです｡", "鉄砲数が足軽数より多い武将"},
    {"■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
     "シナリオ開始年に年齢がマイナスの武将"},
    {"■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
     "没年が生年より前の武将（没年タイプ「不詳」は除く）"},
    {"■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないものは次のとおりで"
     "す｡ ",
     "代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないもの"},
    {"■条件イベントで、値がセットされているが使用されていない変数は次のとおりです｡ ",
     "条件イベントで、値がセットされているが使用されていない変数"},
    {"■BGM設定の不具合は次のとおりです｡ ", "BGM の重複設定"},
}};

namespace {

// Keys in the order the document is read, not sorted.
using Json = nlohmann::ordered_json;

bool Before(const LocatedFinding& finding, int section) { return finding.section < section; }
bool After(int section, const LocatedFinding& finding) { return section < finding.section; }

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

int SectionOfHeading(std::string_view heading) {
    for (std::size_t index = 0; index < kSectionNames.size(); ++index) {
        if (kSectionNames[index].heading == heading) return static_cast<int>(index) + 1;
    }
    throw CheckError("見出し「" + std::string(heading) + "」の項目がありません。");
}

void LocatedFindings::Add(int section, std::uint64_t line, std::string text) {
    if (section < 1 || section > kSectionCount) {
        throw CheckError("指摘の項目番号" + std::to_string(section) + "は1から" +
                         std::to_string(kSectionCount) + "の範囲にありません。");
    }
    // The checks add in report order, so this is the end nearly always.
    auto at = std::upper_bound(findings.begin(), findings.end(), section, After);
    findings.insert(at, LocatedFinding{section, line, std::move(text)});
}

std::span<const LocatedFinding> LocatedFindings::InSection(int section) const {
    auto first = std::lower_bound(findings.begin(), findings.end(), section, Before);
    auto last = std::upper_bound(first, findings.end(), section, After);
    return {first, last};
}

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
    for (int number = 1; number <= kSectionCount; ++number) {
        Json entries = Json::array();
        for (; next != all.end() && next->section == number; ++next) {
            entries.push_back(Json{{"line", next->line}, {"text", std::move(next->text)}});
        }
        sections.push_back(
            Json{{"number", number},
                 {"heading", kSectionNames[static_cast<std::size_t>(number - 1)].heading},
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
    message += kSectionNames[static_cast<std::size_t>(finding.section - 1)].title;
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

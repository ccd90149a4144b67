// A baseline read from an earlier run's JSON document, and the findings it excuses.
#include "output/located_baseline.h"

#include <nlohmann/json.hpp>

#include "scenario/check_error.h"
#include "scenario/file_reading.h"
#include "scenario/text.h"

namespace {

using Json = nlohmann::json;

// Reads a document through without building it, only to find where it stops being JSON: the
// parser's own error is an English text without a place that a user could look at.
class SyntaxCheck : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const Json::exception&) override {
        errorByte = position;
        return false;
    }

    std::size_t errorByte = 0;
};

std::size_t Slot(int section) { return static_cast<std::size_t>(section - 1); }

// Ends the run: the baseline named by file is no document of findings, and what says why.
[[noreturn]] void Reject(const std::filesystem::path& file, std::string_view what) {
    throw CheckError("ベースライン「" + PathText(file) +
                     "」は --format json の出力として読めません：" + std::string(what));
}

// "sections の3番目" for the element at index of the array named by where.
std::string Element(std::string_view where, std::size_t index) {
    return std::string(where) + "の" + std::to_string(index + 1) + "番目";
}

int SectionNumber(const Json& section, const std::filesystem::path& file,
                  const std::string& where) {
    const auto number = section.find("number");
    if (number == section.end() || !number->is_number_integer() ||
        number->get<std::int64_t>() < 1 || number->get<std::int64_t>() > kSectionCount) {
        Reject(file, where + "に1から" + std::to_string(kSectionCount) +
                         "の整数の \"number\" がありません。");
    }
    return number->get<int>();
}

void AddSection(Baseline& baseline, const Json& section, const std::filesystem::path& file,
                const std::string& where) {
    if (!section.is_object()) Reject(file, where + "がオブジェクトではありません。");
    const int number = SectionNumber(section, file, where);
    const auto findings = section.find("findings");
    if (findings == section.end() || !findings->is_array()) {
        Reject(file, where + "に \"findings\" の配列がありません。");
    }
    for (std::size_t index = 0; index < findings->size(); ++index) {
        const Json& finding = (*findings)[index];
        const std::string at = Element(where + "の findings ", index);
        if (!finding.is_object()) Reject(file, at + "がオブジェクトではありません。");
        const auto text = finding.find("text");
        if (text == finding.end() || !text->is_string()) {
            Reject(file, at + "に文字列の \"text\" がありません。");
        }
        baseline.Add(number, text->get<std::string>());
    }
}

}  // namespace

void Baseline::Add(int section, std::string text) { ++counts[Slot(section)][std::move(text)]; }

std::size_t Baseline::Count(int section, std::string_view text) const {
    const auto& texts = counts[Slot(section)];
    const auto found = texts.find(text);
    return found == texts.end() ? 0 : found->second;
}

Baseline ParseBaseline(std::string_view bytes, const std::filesystem::path& file) {
    if (bytes.empty()) Reject(file, "ファイルが空です。");
    SyntaxCheck check;
    if (!Json::sax_parse(bytes, &check)) {
        Reject(file, std::to_string(check.errorByte) + "バイト目で JSON として読めなくなります。");
    }
    // The text is JSON, so this parse meets no syntax error.
    const Json document = Json::parse(bytes);
    if (!document.is_object()) Reject(file, "JSON のオブジェクトではありません。");
    const auto sections = document.find("sections");
    if (sections == document.end() || !sections->is_array()) {
        if (document.contains("failure")) {
            Reject(file, "失敗したチェックの出力で、指摘の一覧（\"sections\"）がありません。");
        }
        Reject(file, "\"sections\" の配列がありません。");
    }
    Baseline baseline;
    for (std::size_t index = 0; index < sections->size(); ++index) {
        AddSection(baseline, (*sections)[index], file, Element("sections ", index));
    }
    return baseline;
}

Baseline ReadBaseline(const std::filesystem::path& file) {
    return ParseBaseline(ReadWholeFile(file, "ベースライン"), file);
}

LocatedFindings LeaveOutBaseline(const LocatedFindings& findings, const Baseline& baseline) {
    // How many of each section's texts have been excused so far.
    std::array<std::map<std::string_view, std::size_t, std::less<>>, kSectionCount> excused;
    LocatedFindings shown;
    for (const LocatedFinding& finding : findings.All()) {
        std::size_t& used = excused[Slot(finding.section)][finding.text];
        if (used < baseline.Count(finding.section, finding.text)) {
            ++used;
        } else {
            shown.Add(finding.section, finding.line, finding.text);
        }
    }
    return shown;
}
